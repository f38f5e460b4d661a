#include "Tasks/TaskManager.h"

#include "Agent/ModuleDatabase.h"

namespace Tasks {

TaskManager::TaskManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(OpenModuleDatabase(agent, QStringLiteral("tasks")))
{
}

} // namespace Tasks
