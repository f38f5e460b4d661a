#include "Agent/AgentManager.h"

#include "Agent/XIMSSAgent.h"

AgentManager* AgentManager::instance()
{
    static AgentManager* const manager = new AgentManager();
    return manager;
}

Kestrune::Environment::XIMSSAgent* AgentManager::getCurrentAgent() const
{
    return m_current.data();
}

void AgentManager::setCurrentAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_current = agent;
}
