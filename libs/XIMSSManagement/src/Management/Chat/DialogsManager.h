#pragma once

// Stand-in of the account's DialogsManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"

class DialogsManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit DialogsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Chats, QStringLiteral("dialogs"), parent)
    {
    }
    QSqlDatabase dbEngine() const { return moduleDatabase(); }
};
