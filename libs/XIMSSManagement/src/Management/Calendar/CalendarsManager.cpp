#include "Calendar/CalendarsManager.h"

#include "Agent/ModuleDatabase.h"

CalendarsManager::CalendarsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("calendars")))
{
}
