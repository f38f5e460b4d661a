#pragma once

#include "Calendar/CalendarEvent.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Database/UpdateWhenChanged.h"
#include "Folders/FolderReader.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QTimeZone>
#include <QVector>

#include <functional>

class Transaction;

namespace Kestrune::Calendars {

/// The reader of one server calendar folder (class "IPF.Appointment"): it turns the folder
/// reports that the folder framework hands it into events, reads each event's message with
/// one folder read, and keeps the "Events" rows of the account's calendar database in step.
///
/// Reconciliation: an event made here (object state 1) waits in localEvents, by its
/// iCalendar UID, until its server copy is read, which then takes its row (same IID); an
/// item that a folder synchronisation reports as removed is deleted only when that
/// synchronisation completes, and not at all when the same run adds an item with the same
/// ORIGUID (the server stored it again under a new UID: the row keeps its IID and takes the
/// new UID); a stored event read again from the server is updated in its row.
///
/// Threads: the reports and the request completions arrive on the account's worker; every
/// step that touches the database runs on the reader's own thread (the calendars manager's),
/// queued in arrival order, so the connection is used by that thread only. One recursive
/// mutex (the framework's) guards the members. The signals come from the reader's thread.
class CalendarReader : public FolderReader
{
    Q_OBJECT

public:
    CalendarReader(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database,
        QSharedPointer<Kestrune::Mail::Mailbox> folder, QObject* parent);
    ~CalendarReader() override;

    /// Counts the folder's stored events and takes the events made here whose publish is still
    /// queued into localEvents. Only the first call does anything.
    void initFromDb() override;
    QString folderClass() const override { return QStringLiteral("IPF.Appointment"); }

    /// Re-reads one event marked for re-reading (state 6): a single-item browse tells whether
    /// the server still has it.
    void fetchHeadersFor(QSharedPointer<CalendarEvent> event);
    /// Confirms the events that wait for a listing (state 6, as every stored event does after
    /// the calendar is opened again) with one listing of the whole calendar: an event the server
    /// lists is in step again (5), one it no longer lists goes with its journal rows, so that no
    /// stale version waits for a view to show it. An event with a server copy whose new version
    /// is queued here and that the server no longer lists was removed on another device: it
    /// goes too, with its queued changes, and the user is told. @p then runs on the reader's
    /// thread once that is done (at once when nothing waits, or offline); the calendars manager
    /// replays the calendar's journal there, so that no queued version brings back an event
    /// removed elsewhere.
    void confirmWaiting(std::function<void()> then = {});
    /// Stores an event composed here: it gets a new iCalendar UID and state 1.
    bool localStore(QSharedPointer<CalendarEvent> event);
    /// The two halves of localStore(): the row alone, which a caller may write in a
    /// transaction of its own (with the event's journal row), and, once that is committed, the
    /// announcement of the new event.
    bool insertLocal(QSharedPointer<CalendarEvent> event);
    void announceLocal(QSharedPointer<CalendarEvent> event);
    /// The row of an event that the server does not have in this calendar yet and that keeps
    /// its iCalendar UID (an invitation answered here): state 1, no server UID. Announced with
    /// announceLocal(), it waits for its server copy as an event made here does.
    bool insertAnswered(QSharedPointer<CalendarEvent> event);
    /// The event of iCalendar UID @p eventUid that waits here for its server copy (the object
    /// the copy is stored into when it is read), or null.
    QSharedPointer<CalendarEvent> waitingCopy(const QString& eventUid) const;
    /// Deletes the event's row and its journal rows in one transaction.
    bool localRemove(QSharedPointer<CalendarEvent> event);
    /// Stores one fully read server event (a new row, or the row of the same UID updated).
    void addEvent(QSharedPointer<CalendarEvent> event);

Q_SIGNALS:
    void fileAdded(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void fileUpdated(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void fileUpdatedUid(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void fileRemoved(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);

public Q_SLOTS:
    /// Requests the message of every packaged event; keeps the package while disconnected.
    void savePackage();

protected Q_SLOTS:
    void folderSync() override;

protected:
    bool updateFolderDB() override;
    void readDetails(QSharedPointer<InMsg_FolderReport> report) override;
    void removeItem(QSharedPointer<InMsg_FolderReport> report) override;
    bool updateAllToLoadingServer() override;
    /// Every event of a window costs a read of its own, so the next windows are asked for
    /// while a window's reads are on their way: their reads are then waiting when the last
    /// reads of a window go out, instead of the next browse being asked for only then.
    int browseAhead() const override;

private:
    bool isConnected() const;
    QTimeZone serverZone() const;
    void emitDbError(const QSqlError& error);
    void checkCompletion();
    /// Notes that the item of @p uid went, for the reads still on their way (see m_goneUids).
    void noteGone(int uid);
    void syncDetails(QSharedPointer<InMsg_FolderReport> report);
    void processEventFolderReport(QSharedPointer<InMsg_FolderReport> report);
    void onDetailsRead(Transaction* transaction);
    /// Stores the events whose reads have completed since the last call, in one database
    /// transaction, and announces them after its commit.
    void storeReadEvents();
    using Announcements = QVector<std::function<void()>>;
    /// The events table as the store writes it: a row only where it changes.
    using EventTable = UpdateWhenChanged<CalendarEventDbProvider>;
    /// Inserts the new ones of @p serverEvents with one statement and updates the stored ones
    /// in their rows (inside the caller's transaction, if any); the signals go to
    /// @p announcements. Returns how many rows were added.
    int storeServerEvents(
        EventTable& events, const QVector<QSharedPointer<CalendarEvent>>& serverEvents, Announcements& announcements);
    /// Stores the server's @p copy in the event's @p row (its IID stays), inside the caller's
    /// transaction; with @p mayConflict, a queued change of another version than the copy is
    /// dropped and told (another device changed the event). False on a database failure
    /// (reported).
    bool takeServerCopy(EventTable& events, const QSharedPointer<CalendarEvent>& row,
        const QSharedPointer<CalendarEvent>& copy, bool mayConflict, Announcements& announcements);
    void onEventFolderBrowse(Transaction* transaction);
    /// The end of confirmWaiting()'s listing, on the reader's thread.
    void finishConfirming(bool listed);
    /// The keys of the events in state 6, and in @p queued the keys of those with a server
    /// copy and a queued new version (in the order of their first queued row); @p failed is
    /// set on a database failure (reported). Reads no event whole.
    QVector<CalendarEventDbProvider::Keys> selectToConfirm(
        QVector<CalendarEventDbProvider::Keys>* queued, bool* failed);
    void onSyncFinished(Transaction* transaction);

    bool m_initialized = false;
    QSqlDatabase m_database;
    QVector<QSharedPointer<CalendarEvent>> m_package;
    QMap<QString, QSharedPointer<CalendarEvent>> m_localEvents;
    QList<Transaction*> m_pendingReads;
    QList<QSharedPointer<CalendarEvent>> m_removedBySync;
    /// The local keys of m_removedBySync's events, kept with it: a synchronisation reports
    /// each removal, and looking through the list for every report took the square of them.
    QSet<qint64> m_removedBySyncIids;
    QList<int> m_browsedUids;
    /// The UIDs of the items that went (the server reported them removed, or their row was
    /// removed here) while reads were on their way or waited to be stored: a read answered
    /// before the removal and stored after it would bring the item back. Emptied when no read
    /// is left.
    QSet<int> m_goneUids;
    /// The UIDs that confirmWaiting()'s listing reported so far, while it runs.
    QSet<int> m_listedUids;
    /// The original UIDs of the items that listing reported.
    QSet<int> m_listedOrigUids;
    bool m_confirming = false;
    /// What runs once the listing under way has ended.
    QVector<std::function<void()>> m_afterConfirming;

    /// A completed read of an event, waiting for storeReadEvents().
    struct ReadEvent
    {
        Transaction* transaction;
        QSharedPointer<CalendarEvent> event;
        bool success;
        TransactionErrorInfo info;
    };
    /// Guards the completed reads alone: the completions come from the account's worker, which
    /// does not wait for the reader's own lock.
    QMutex m_readMutex;
    QVector<ReadEvent> m_readEvents;
    /// The server's zone and the preference text it was made from (see serverZone()).
    mutable QMutex m_zoneMutex;
    mutable QString m_zoneName;
    mutable QTimeZone m_zone;
    mutable bool m_zoneKnown = false;
    /// Reads sent and not completed.
    int m_readsInFlight = 0;
    bool m_storeQueued = false;
};

} // namespace Kestrune::Calendars
