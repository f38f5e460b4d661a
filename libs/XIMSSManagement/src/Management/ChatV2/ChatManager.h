#pragma once

// Stand-in of the account's ChatManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/IBasePlugin.h"

#include <QObject>
#include <QSqlDatabase>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace ChatV2 {

class ChatManager : public QObject, public IBasePlugin
{
    Q_OBJECT

public:
    explicit ChatManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    bool processInMessage(QSharedPointer<InMessageBase> message) override
    {
        Q_UNUSED(message)
        return false;
    }
    void processConnected() override { }
    void processRestored() override { }
    void processDisconnected() override { }
    AgentModules::Module module() const override { return AgentModules::Module::ChatsV2; }
    QSqlDatabase database() const { return m_database; }
    void setTaskName(const QString& name) { m_taskName = name; }
    QString taskName() const { return m_taskName; }

private:
    Kestrune::Environment::XIMSSAgent* m_agent;
    QSqlDatabase m_database;
    QString m_taskName;
};

} // namespace ChatV2
