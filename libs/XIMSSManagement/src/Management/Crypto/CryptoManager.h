#pragma once

// Stand-in of the account's CryptoManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/IBasePlugin.h"

#include <QObject>
#include <QSqlDatabase>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class CryptoManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    explicit CryptoManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    bool processInMessage(QSharedPointer<InMessageBase> message) override
    {
        Q_UNUSED(message)
        return false;
    }
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return AgentModules::Module::Crypto; }
    QSqlDatabase getDbEngine() const { return m_database; }

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
};
