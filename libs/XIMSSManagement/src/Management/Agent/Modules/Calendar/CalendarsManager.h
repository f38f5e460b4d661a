#pragma once

// Stand-in of the account's CalendarsManager plug-in: it serves its module's slot in the agent and
// owns its module database; the calendar core replaces it.

#include "Agent/ModulePluginStandIn.h"
#include "Agent/Modules/Calendar/CalendarEvent.h"

#include <QSharedPointer>
#include <QVector>

class CalendarsManager : public ModulePluginStandIn
{
    Q_OBJECT

public:
    explicit CalendarsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr)
        : ModulePluginStandIn(agent, AgentModules::Module::Calendars, QStringLiteral("calendars"), parent)
    {
    }
    QSqlDatabase getDbEngine() const { return moduleDatabase(); }

Q_SIGNALS:
    /// Events whose reminder is due, in the order they are to be announced.
    void showNotificationUpcommingEvents(const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events);
};
