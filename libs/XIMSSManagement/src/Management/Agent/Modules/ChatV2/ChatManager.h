#pragma once

// Stand-in of the account's ChatManager plug-in: it serves its module's slot in the agent and
// owns its module database; the chat module (second generation) replaces it.

#include "Agent/ModulePluginStandIn.h"

namespace ChatV2 {

class ChatManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit ChatManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::ChatsV2, QStringLiteral("chats"), parent)
    {
    }
    QSqlDatabase database() const { return moduleDatabase(); }
    void setTaskName(const QString& name) { m_taskName = name; }
    QString taskName() const { return m_taskName; }

private:
    QString m_taskName;
};

} // namespace ChatV2
