#include "ChatV2/ChatManager.h"

#include "Agent/ModuleDatabase.h"

namespace ChatV2 {

ChatManager::ChatManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("chats")))
{
}

} // namespace ChatV2
