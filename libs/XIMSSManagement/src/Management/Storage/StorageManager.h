#pragma once

// Stand-in of the account's StorageManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"

class StorageManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit StorageManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Files, QStringLiteral("storage"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }
};
