/*
 * Answers from the current agent's state at each call; no agent at all counts as not signed in.
 */
#include "Forms/TalkTab/TalkPresence.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"

namespace TalkPresence {

bool known()
{
    const Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent && agent->state() == Kestrune::Environment::XIMSSAgent::Authorized;
}

} // namespace TalkPresence
