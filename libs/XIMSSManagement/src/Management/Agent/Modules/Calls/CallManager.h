#pragma once

// Stand-in of the account's CallManager plug-in: it serves its module's slot in the agent and
// owns its module database; the calls module replaces it.

#include "Agent/ModulePluginStandIn.h"

class CallManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit CallManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Calls, QStringLiteral("calls"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }
};
