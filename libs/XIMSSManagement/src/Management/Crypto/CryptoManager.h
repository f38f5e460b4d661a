#pragma once

// Stand-in of the account's CryptoManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"

class CryptoManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit CryptoManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Crypto, QStringLiteral("crypto"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }
};
