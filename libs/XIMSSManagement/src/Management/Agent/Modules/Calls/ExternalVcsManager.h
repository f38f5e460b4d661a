#pragma once

// Stand-in of the account's external conference Manager plug-in: it serves no module slot
// and owns no module database; the conferences module replaces it.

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
