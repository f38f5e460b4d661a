#pragma once

// The event tables of the account's "calendar" database: "Events", one row per stored event
// (server events and events made here, also while offline), and its journal of queued event
// commands, "CalendarEvent_OfflineChanges". A provider is a short-lived value used on the
// thread of its connection; nothing here opens a transaction of its own.

#include "Calendar/CalendarEvent.h"
#include "Database/DbProvider.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Types/Agent/ObjectState.h"

#include <QDateTime>
#include <QSqlDatabase>

/// "Events": 28 columns (the event's identity, times, texts, its XML form as "Details", its
/// synchronisation state, alarm and recurrence end), indexed by calendar and by calendar
/// with UID, event UID and ORIGUID. A row read back is refilled from its "Details" text,
/// with the columns after it applied on top.
class CalendarEventDbProvider : public DbProvider<Kestrune::Calendars::CalendarEvent>
{
public:
    explicit CalendarEventDbProvider(const QSqlDatabase& database);
    ~CalendarEventDbProvider() override = default;

    /// Gives the calendar's events in state 5 or 4 the state @p state (the others, changes
    /// still waiting for the server among them, keep theirs).
    bool updateObjectStateForSync(const QString& calendar, Kestrune::Environment::ObjectState state) const;
    /// Writes only the event's server UID, on its row found by IID.
    bool updateOnlyUid(const Pointer& event) const;
    /// Moves every event of the calendar @p from to the calendar @p to.
    bool updateMailbox(const QString& from, const QString& to) const;
    Pointer selectByUid(const QString& calendar, int uid) const;
    /// The rows of @p calendar stored under any of the server UIDs @p uids.
    Vector selectByUids(const QString& calendar, const QVector<int>& uids) const;
    /// The row of @p calendar whose server item has the original UID @p origUid.
    Pointer selectByOrigUid(const QString& calendar, int origUid) const;
    Pointer eventBy(const QString& eventUid) const;
    Vector selectObjectState(const QString& calendar, int state) const;
    /// The local key, UID and original UID of a stored event, read without its details.
    struct Keys
    {
        qint64 iid = -1;
        int uid = -1;
        int origUid = -1;
    };
    /// The keys of @p calendar's events in state @p state; empty also on a failure (isError()).
    QVector<Keys> selectKeysByState(const QString& calendar, int state) const;
    /// The keys of the stored events of those local keys, in no particular order (keys
    /// without a row give nothing), read without their details; empty also on a failure
    /// (isError()).
    QVector<Keys> selectKeysByIids(const QVector<qint64>& iids) const;
    /// The keys and the object state of a stored event.
    struct KeysAndState
    {
        Keys keys;
        int state = 0;
    };
    /// The keys and states of the rows of @p calendar stored under any of the server UIDs
    /// @p uids, in no particular order, read without their details; empty also on a failure
    /// (isError()).
    QVector<KeysAndState> selectStatesByUids(const QString& calendar, const QVector<int>& uids) const;
    /// Gives the events of those local keys the state @p state.
    bool updateObjectState(const QVector<qint64>& iids, Kestrune::Environment::ObjectState state) const;
    /// The events of @p calendar made here whose server copy has not been stored yet (UID -1).
    Vector selectWithoutServerCopy(const QString& calendar) const;
    /// The events (not recurring, with an alarm, not of another user's calendar) whose alarm
    /// is the nearest one not before @p now (the current time when invalid); several when
    /// they share that moment.
    Vector selectUpcommingEvents(const QDateTime& now = QDateTime()) const;
    /// The events whose alarm has passed and whose end has not, at @p now (the current time
    /// when invalid).
    Vector selectCurrentEvents(const QDateTime& now = QDateTime()) const;
    /// Recurring events with an alarm whose first alarm is not after @p end and whose rule
    /// does not end before @p begin.
    Vector selectRecurrentEventsInRange(const QDateTime& begin, const QDateTime& end) const;
    /// What the calendar views need to know of a stored event before its whole row is read:
    /// its key, its calendar and the days of its stored times (the dates of "DateStart" and
    /// "DateEnd" as written, in the offset each moment was stored with, and "Until"). A date
    /// that the column does not hold as a date is null.
    struct Reach
    {
        qint64 iid = -1;
        QString calendar;
        QDate start;
        QDate end;
        bool recurrent = false;
        QDate until;
    };
    /// The reach of every stored event, in the order select() gives the rows; empty also on a
    /// failure (isError()). Reads neither the details nor the texts.
    QVector<Reach> selectReaches() const;
    /// The number of the calendar's events, -1 on a failure.
    int countByCalendar(const QString& calendar) const;
    bool removeByCalendar(const QString& calendar) const;
};

/// "CalendarEvent_OfflineChanges": the event commands still to reach the server, by IID.
class CalendarEventOffilneDbProvider : public OfflineChangesDbProvider
{
public:
    explicit CalendarEventOffilneDbProvider(const QSqlDatabase& database);

    /// The journal rows of the calendar's events.
    QVector<QSharedPointer<OfflineChange>> selectByCalendar(const QString& calendar) const;
    /// Deletes the journal rows of the calendar's events (rows of events already gone stay).
    bool deleteByCalendar(const QString& calendar) const;
    bool deleteByEvent(int iid) const;
    /// Deletes the event's rows that send a new version of it (carriesVersion()).
    bool deleteVersionsOf(qint64 iid) const;
    /// The event's rows that send a new version of it; empty also on a failure (isError()).
    QVector<QSharedPointer<OfflineChange>> selectVersionsOf(qint64 iid) const;
    /// The event's queued cancels; empty also on a failure (isError()).
    QVector<QSharedPointer<OfflineChange>> selectCancelsOf(qint64 iid) const;
    /// Deletes the event's queued cancels.
    bool deleteCancelsOf(qint64 iid) const;

    /// Whether the command stored under @p command sends the event's new version (and with it
    /// invitations or a reply): publish, update and the answers; not a cancel, forward or import.
    static bool carriesVersion(const QString& command);
};
