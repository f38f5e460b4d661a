#pragma once

// Stand-in of the account's Manager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"

namespace ExternalVcs {

class Manager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit Manager(Kestrune::Environment::XIMSSAgent* agent)
        : ModulePluginStandIn(agent, AgentModules::Module::None, QString(), nullptr)
    {
    }
};

} // namespace ExternalVcs
