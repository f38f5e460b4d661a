#include "Agent/AgentManager.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/MailManager.h"

AgentManager* AgentManager::instance()
{
    static AgentManager* manager = new AgentManager();
    return manager;
}

MailManager* AgentManager::getMailManager() const
{
    return m_current ? MailManager::of(m_current) : nullptr;
}
