#pragma once

// Stand-in of the account's TaskManager plug-in: it serves its module's slot in the agent and
// owns its module database; the tasks core replaces it.

#include "Agent/ModulePluginStandIn.h"

namespace Tasks {

class TaskManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit TaskManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Tasks, QStringLiteral("tasks"), parent)
    {
    }
    QSqlDatabase database() const { return moduleDatabase(); }
};

} // namespace Tasks
