#pragma once

// Stand-in of the account's ContactsManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"

class ContactsManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Contacts, QStringLiteral("contacts"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }
};
