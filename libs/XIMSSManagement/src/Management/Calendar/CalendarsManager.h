#pragma once

// Stand-in of the account's CalendarsManager plug-in: it serves its module's slot in the agent and
// owns its module database; the module's own subsystem replaces it.

#include "Agent/ModulePluginStandIn.h"

class CalendarsManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit CalendarsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Calendars, QStringLiteral("calendars"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }
};
