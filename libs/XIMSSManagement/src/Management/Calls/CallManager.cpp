/*
 * Remembers the agent and opens its "calls" module database as it is constructed.
 */
#include "Calls/CallManager.h"

#include "Agent/ModuleDatabase.h"

CallManager::CallManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("calls")))
{
}
