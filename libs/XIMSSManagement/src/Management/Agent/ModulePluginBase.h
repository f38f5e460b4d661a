#pragma once

// The common form of a module plug-in that keeps a module database and takes no server
// messages of its own (the contacts plug-in): a slot in the agent for one module and the
// module database of the account.

#include "Agent/IBasePlugin.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class ModulePluginBase : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    /// Opens the module database "<user name>_<databaseName>.db" of @p agent's account; an
    /// empty @p databaseName opens none.
    ModulePluginBase(Kestrune::Environment::XIMSSAgent* agent, AgentModules::Module module, const QString& databaseName,
        QObject* parent);

    bool processInMessage(QSharedPointer<InMessageBase> message) override
    {
        Q_UNUSED(message)
        return false;
    }
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return m_module; }
    QSqlDatabase moduleDatabase() const override { return m_database; }
    /// The account the plug-in was created for.
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    AgentModules::Module m_module;
    QSqlDatabase m_database;
};
