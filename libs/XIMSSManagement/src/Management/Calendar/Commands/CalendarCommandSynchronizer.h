#pragma once

#include "Calendar/CalendarEvent.h"
#include "Calendar/Commands/EventCommands.h"
#include "Database/OfflineChange.h"
#include "Database/OfflineChangeReplay.h"

#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>

class CalendarsManager;

namespace Kestrune::Mail {
class Mailbox;
}

namespace Kestrune::Calendars {

/// Replays the queued event commands of a calendar once the calendar has been read again,
/// through the calendar's journal engine: one factory per stored command name.
///
/// A row the server refused (its error is not a broken connection) stays in the journal with
/// its error and is not sent again; a row whose replay is still under way is not started a
/// second time; a row leaves the journal when its command succeeds (the command's own
/// bookkeeping), so a restart in the middle of a replay sends the remaining rows again.
///
/// The rows of one event go one after the other: a row waits while an earlier row of its event
/// is queued or a command of its event is under way, and runs once that one has succeeded,
/// rebuilt from the event as that one left it. A publish replaces the event's server copy, and
/// its new item number comes later, with the calendar's report: a cancel that follows a
/// replayed publish or update names the event by its uid instead of the number the publish
/// replaced.
class CalendarCommandSynchronizer : public QObject
{
    Q_OBJECT

public:
    CalendarCommandSynchronizer(const QSqlDatabase& db, CalendarsManager* manager, QObject* parent = nullptr);

    void syncEventCommands(QSharedPointer<Kestrune::Mail::Mailbox> calendar);
    /// The command that replays @p change for @p event; null for a row that cannot be replayed.
    EventCommand* createEventCommandForChange(
        QSharedPointer<CalendarEvent> event, QSharedPointer<OfflineChange> change);

private:
    void registerCommands();
    /// Replays the calendar again once @p command has succeeded, when rows of it wait.
    void follow(EventCommand* command, const QString& calendarName);

    QSqlDatabase m_db;
    CalendarsManager* m_manager;
    OfflineChangeReplay<CalendarEvent, EventCommand> m_replay;
    /// Calendars with rows that wait for an earlier row of their event.
    QSet<QString> m_waiting;
    /// Events (local keys) whose server copy a replayed publish or update has replaced.
    QSet<qint64> m_replaced;
};

} // namespace Kestrune::Calendars
