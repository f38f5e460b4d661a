#include "Calendar/CalendarReader.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Database/UpdateWhenChanged.h"
#include "Folders/MailboxDbProvider.h"
#include "Logging/LogFormat.h"
#include "Mail/MailboxReader.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/FolderViewRequests.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/ObjectState.h"

#include <LibAssertion/Assert.h>
#include <QHash>
#include <QMutexLocker>
#include <QSqlError>
#include <QThread>
#include <QUuid>

#include <algorithm>

#include <utility>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace Kestrune::Calendars {

namespace {

using EventRead = tran_FolderRead<CalendarEvent>;

/// The most read events stored in one database transaction.
constexpr int StoreBatch = 500;
/// Browse windows asked for beyond the one on its way: four windows' reads (some 200) go
/// out back to back before the next browse answers are needed, so the wait for them comes
/// once every four windows.
constexpr int BrowseAhead = 3;
using EventBrowse = tran_FolderBrowseByItem<CalendarEvent>;

/// Whether an event in @p state has a change of its own queued here (or refused) that has not
/// reached the server.
bool isQueuedState(int state)
{
    return state == ObjectState::osNew || state == ObjectState::osChanged || state == ObjectState::osError;
}

/// An event's version in a notice: its summary and its times.
QString describe(const CalendarEvent& event)
{
    return QStringLiteral("%1, %2 - %3")
        .arg(event.summary(), event.dateStart().toString(Qt::ISODate), event.dateEnd().toString(Qt::ISODate));
}

/// The notice of a change queued here for an event that another device removed.
QString removedElsewhereText(const CalendarEvent& event)
{
    return CalendarReader::tr("%1: this change was not sent (%2); the event was removed on another device.")
        .arg(event.summary(), describe(event));
}

} // namespace

CalendarReader::CalendarReader(
    XIMSSAgent* agent, const QSqlDatabase& database, QSharedPointer<Mailbox> folder, QObject* parent)
    : FolderReader(agent, std::move(folder), parent)
    , m_database(database)
{
    connect(this, &FolderReader::browsePackageFinished, this, &CalendarReader::savePackage, Qt::DirectConnection);
    connect(this, &FolderReader::syncFinished, this, &CalendarReader::savePackage, Qt::DirectConnection);
    connect(this, &FolderReader::browseFinished, this, &CalendarReader::checkCompletion);
}

CalendarReader::~CalendarReader()
{
    closeGate();
}

int CalendarReader::browseAhead() const
{
    return BrowseAhead;
}

bool CalendarReader::isConnected() const
{
    return agent() && agent()->state() == XIMSSAgent::Authorized;
}

QTimeZone CalendarReader::serverZone() const
{
    auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr;
    if (!prefs) {
        return QTimeZone::utc();
    }
    // Asked for every report: the zone is made again only when its preference changes (making
    // one reads the zone files).
    const QString name = prefs->value(QStringLiteral("TimeZone"));
    QMutexLocker locker(&m_zoneMutex);
    if (!m_zoneKnown || name != m_zoneName) {
        m_zone = prefs->serverTimeZone();
        m_zoneName = name;
        m_zoneKnown = true;
    }
    return m_zone;
}

void CalendarReader::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    qCritical("%s", qPrintable(info.toQString()));
    Q_EMIT error(createNotificationError(info));
}

void CalendarReader::initFromDb()
{
    QMutexLocker locker(&mutex());
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    const QString name = folder()->fullName();
    CalendarEventDbProvider events(m_database);
    const int count = events.countByCalendar(name);
    if (count < 0) {
        emitDbError(events.lastError());
        return;
    }
    setFilesCount(count);
    CalendarEventOffilneDbProvider journal(m_database);
    const auto changes = journal.selectByCalendar(name);
    if (journal.isError()) {
        emitDbError(journal.lastError());
    }
    // An event made here whose publish succeeded just before the client ended has no journal
    // row left but no server copy yet either: it waits for that copy like a queued one, so
    // that the copy takes its row instead of adding a second one.
    const auto unpublished = events.selectWithoutServerCopy(name);
    if (events.isError()) {
        emitDbError(events.lastError());
    }
    for (const auto& event : unpublished) {
        if (!event->eventUid().isEmpty()) {
            m_localEvents.insert(event->eventUid(), event);
        }
    }
    for (const auto& change : changes) {
        if (change->command() != QLatin1String("publish")) {
            continue;
        }
        const auto event = events.select(QList<QVariant> { change->iid() });
        if (events.isError()) {
            emitDbError(events.lastError());
            continue;
        }
        if (event && !m_localEvents.contains(event->eventUid())) {
            m_localEvents.insert(event->eventUid(), event);
        }
    }
}

void CalendarReader::checkCompletion()
{
    QMutexLocker locker(&mutex());
    const auto mailbox = folder();
    if (mailbox->getUidNext() >= mailbox->getUidNextServer() && mailbox->getLoadingIndex() < 0
        && m_pendingReads.isEmpty()) {
        KLOG_DEBUG(logger(), "Details read finished");
        Q_EMIT readFinished();
    }
}

void CalendarReader::readDetails(QSharedPointer<InMsg_FolderReport> report)
{
    // The new event is nobody else's yet: it is made before the lock is taken, so that the
    // reports of a window are not held up while the last window's events are being stored.
    auto event = QSharedPointer<CalendarEvent>::create();
    event->fromFolderReport(report, serverZone());
    event->setCalendarName(folder()->fullName());
    event->setUid(report->uid());
    event->setOrigUid(report->origUid());
    event->setObjectState(ObjectState::osSynced);
    QMutexLocker locker(&mutex());
    m_package.append(event);
}

void CalendarReader::savePackage()
{
    QMutexLocker locker(&mutex());
    if (m_package.isEmpty()) {
        return;
    }
    if (!isConnected()) {
        return;
    }
    const QString view = folder()->getFetchViewName();
    for (const auto& event : qAsConst(m_package)) {
        auto* read = new EventRead(
            view, event, event->size(),
            [event](QSharedPointer<InMsg_FolderMessage> message) {
                // The row's text of the message is made here, on the account's worker, rather
                // than by the store on the reader's thread; the store lets it go.
                if (event->update(message)) {
                    event->keepDetailsText();
                }
            },
            this, gated([this](Transaction* transaction) { onDetailsRead(transaction); }));
        m_pendingReads.append(read);
        {
            QMutexLocker queued(&m_readMutex);
            ++m_readsInFlight;
        }
        agent()->startTransaction(read);
    }
    m_package.clear();
}

void CalendarReader::onDetailsRead(Transaction* transaction)
{
    auto* read = dynamic_cast<EventRead*>(transaction);
    const QSharedPointer<CalendarEvent> event = read ? read->item() : QSharedPointer<CalendarEvent>();
    const bool success = transaction && transaction->isSuccess();
    // Only a failure has anything to tell (and the error record of a success warns that its
    // response text is empty: a line for every event of a big calendar).
    const TransactionErrorInfo info = success ? TransactionErrorInfo() : TransactionErrorInfo(transaction);
    if (!read) {
        LIB_ASSERT(false, "false");
        return;
    }
    if (!event) {
        LIB_ASSERT(false, "event");
        return;
    }
    // The read counts as pending until its event is stored, so that the calendar is not
    // announced as read before its last event is in the table. The events are stored together,
    // in one database transaction, when no other read is on its way (the last of a window, or
    // of the sync) or when enough of them wait.
    {
        QMutexLocker queued(&m_readMutex);
        m_readEvents.append({ transaction, event, success, info });
        m_readsInFlight = std::max(0, m_readsInFlight - 1);
        if (m_storeQueued || (m_readsInFlight > 0 && m_readEvents.size() < StoreBatch)) {
            return;
        }
        m_storeQueued = true;
    }
    laterOnOwnThread(this, [this]() { storeReadEvents(); });
}

void CalendarReader::storeReadEvents()
{
    QVector<ReadEvent> reads;
    {
        QMutexLocker queued(&m_readMutex);
        reads = std::exchange(m_readEvents, {});
        m_storeQueued = false;
    }
    // The reader's lock is held while its own state is read or changed, not over the database
    // work: the reports of the next window (on the agent's worker) go on meanwhile. The rows
    // are written only here, on the reader's thread, and the reads stay pending until their
    // rows are in, so the calendar is not announced read before.
    QString name;
    QVector<std::pair<QSharedPointer<CalendarEvent>, QSharedPointer<CalendarEvent>>> localCopies;
    QVector<QSharedPointer<CalendarEvent>> serverEvents;
    Announcements announcements;
    bool browseAgain = false;
    bool readAgain = false;
    {
        QMutexLocker locker(&mutex());
        name = folder()->fullName();
        for (const ReadEvent& read : qAsConst(reads)) {
            const QSharedPointer<CalendarEvent> event = read.event;
            if (!read.success) {
                const TransactionErrorInfo info = read.info;
                if (info.responseCode() == 404 && !info.isCutByTheConnection()) {
                    // The server's own "not found": removed after it was listed (a cancel of
                    // this client's own may follow its edit at once); the folder's next report
                    // or listing takes it away; nothing failed. Told apart by the answer, not
                    // by the connection when the read is stored: a server killed just after it
                    // answered left the connection down by then, and the user was told "Failed
                    // to load event" of an event he had cancelled.
                    continue;
                }
                if (info.isStopped()) {
                    // Stopped by this client itself (the account going off line or quitting
                    // under a sync, the session gone under the read's package, a read
                    // withdrawn): nothing failed on the server, and nothing is told.
                    KLOG_INFO(logger(), "The read of an event of '{}' was stopped.", name);
                    if (event->uid() > 0 && folder()->isOpened() && isConnected()) {
                        // The folder is open (still, or again in a new session): read now.
                        m_package.append(event);
                        readAgain = true;
                        continue;
                    }
                }
                if (info.isCutByTheConnection() && event->uid() > 0) {
                    // Cut by a broken connection (the server gone under the read) or stopped
                    // here: the folder's next open browses again from this event, which is then
                    // read. The folder's mark had moved past it with its window or its report;
                    // before, the user was told "Failed to load event" of a cut one, and a
                    // stopped one (a session ended, or a restarted server that no longer knew
                    // it, with the package on its way) left the mark past an event never
                    // stored, so that the next session browsed on beyond it and the event
                    // stayed missing here (one made here lost its row at the next listing).
                    if (!info.isStopped()) {
                        KLOG_INFO(logger(), "The read of event {} of '{}' was cut; it is read at the next open.",
                            event->uid(), name);
                    }
                    const auto mailbox = folder();
                    if (mailbox->getUidNext() > event->uid()) {
                        mailbox->setUidNext(event->uid());
                        browseAgain = true;
                    }
                    continue;
                }
                if (info.isStopped()) {
                    continue;
                }
                announcements.append([this, event, info]() {
                    Q_EMIT error(NotificationError(tr("Failed to load event"), event->summary(), info));
                });
                continue;
            }
            if (m_goneUids.contains(event->uid())) {
                // Answered before the item went, stored after its removal was taken (the
                // removal found no row yet): stored now, it stayed here, gone from the server.
                KLOG_DEBUG(logger(), "The read of event {} of '{}' came after its removal.", event->uid(), name);
                continue;
            }
            event->setCalendarName(name);
            event->setObjectState(ObjectState::osSynced);
            const QSharedPointer<CalendarEvent> local = m_localEvents.take(event->eventUid());
            if (local) {
                localCopies.append({ local, event });
            } else {
                serverEvents.append(event);
            }
        }
        if (browseAgain) {
            updateFolderDB();
        }
        if (readAgain) {
            savePackage();
        }
    }
    EventTable events(m_database);
    // One database transaction for all of them; the announcements follow its commit.
    const bool batch = m_database.transaction();
    for (const auto& copy : qAsConst(localCopies)) {
        // The server copy of an event made here, or of one whose publish is queued: it takes
        // the local event's row. A new event's first copy is its own publish's.
        takeServerCopy(events, copy.first, copy.second, copy.first->uid() > 0, announcements);
    }
    const int added = storeServerEvents(events, serverEvents, announcements);
    const bool committed = !batch || m_database.commit();
    QMutexLocker locker(&mutex());
    for (const ReadEvent& read : qAsConst(reads)) {
        m_pendingReads.removeOne(read.transaction);
    }
    if (m_pendingReads.isEmpty() && m_package.isEmpty()) {
        m_goneUids.clear();
    }
    if (!committed) {
        const QSqlError failure = m_database.lastError();
        m_database.rollback();
        emitDbError(failure);
        checkCompletion();
        return;
    }
    setFilesCount(filesCount() + added);
    for (const auto& announce : qAsConst(announcements)) {
        announce();
    }
    checkCompletion();
}

bool CalendarReader::takeServerCopy(EventTable& events, const QSharedPointer<CalendarEvent>& row,
    const QSharedPointer<CalendarEvent>& copy, bool mayConflict, Announcements& announcements)
{
    // A change still queued for the event, whose server copy is another version than the
    // change made: another device changed the event meanwhile (this client's own change comes
    // back as the version it sent). The server's version is kept, the change is not sent over
    // it, and the user hears of both. A cancel queued here is not carried out over it either:
    // sent, it removed the other device's version without a word.
    const bool queued = isQueuedState(row->getObjectState());
    const bool conflict = mayConflict && queued && row->versionText() != copy->versionText();
    const QString mine = conflict ? describe(*row) : QString();
    const qint64 iid = row->iid();
    *row = *copy;
    row->setSize(copy->size());
    row->setIid(iid);
    row->setObjectState(ObjectState::osSynced);
    // The copy of a version the row holds already (read again) writes nothing.
    const bool written = events.updateChanged(row);
    row->dropDetailsText();
    if (!written) {
        emitDbError(events.lastError());
        return false;
    }
    if (conflict) {
        CalendarEventOffilneDbProvider journal(m_database);
        const bool cancelled = !journal.selectCancelsOf(iid).isEmpty();
        if (journal.isError() || !journal.deleteVersionsOf(iid) || (cancelled && !journal.deleteCancelsOf(iid))) {
            emitDbError(journal.lastError());
            return false;
        }
        const QString text = cancelled
            ? tr("%1: this cancel was not carried out; the version of another device is kept (%2).")
                  .arg(row->summary(), describe(*row))
            : tr("%1: this change was not sent (%2); the version of another device is kept (%3).")
                  .arg(row->summary(), mine, describe(*row));
        announcements.append(
            [this, text]() { Q_EMIT error(NotificationError::lasting(tr("Changed on another device"), text)); });
    }
    announcements.append([this, row]() { Q_EMIT fileUpdated(row); });
    return true;
}

void CalendarReader::addEvent(QSharedPointer<CalendarEvent> event)
{
    QMutexLocker locker(&mutex());
    EventTable events(m_database);
    Announcements announcements;
    setFilesCount(filesCount() + storeServerEvents(events, { event }, announcements));
    for (const auto& announce : qAsConst(announcements)) {
        announce();
    }
}

int CalendarReader::storeServerEvents(
    EventTable& events, const QVector<QSharedPointer<CalendarEvent>>& serverEvents, Announcements& announcements)
{
    if (serverEvents.isEmpty()) {
        return 0;
    }
    const QString name = folder()->fullName();
    // The rows already stored under the events' UIDs, looked up together.
    QVector<int> uids;
    uids.reserve(serverEvents.size());
    for (const auto& event : serverEvents) {
        uids.append(event->uid());
    }
    // Their keys and states alone: the server's copy replaces every field of a stored event
    // (takeServerCopy()), so a row is read whole, its details parsed, only when a change of it
    // is queued here, whose version the copy is compared with.
    QHash<int, CalendarEventDbProvider::KeysAndState> keys;
    for (const auto& row : events.selectStatesByUids(name, uids)) {
        keys.insert(row.keys.uid, row);
    }
    if (events.isError()) {
        emitDbError(events.lastError());
        return 0;
    }
    QHash<int, QSharedPointer<CalendarEvent>> rows;
    const auto rowOf = [&](int uid) -> QSharedPointer<CalendarEvent> {
        if (const auto known = rows.constFind(uid); known != rows.cend()) {
            return *known;
        }
        const auto key = keys.constFind(uid);
        if (key == keys.cend()) {
            return {};
        }
        QSharedPointer<CalendarEvent> row;
        if (isQueuedState(key->state)) {
            row = events.select(QList<QVariant> { key->keys.iid });
            if (events.isError()) {
                emitDbError(events.lastError());
                return {};
            }
        }
        if (!row) {
            row = QSharedPointer<CalendarEvent>::create();
            row->setIid(int(key->keys.iid));
            row->setUid(key->keys.uid);
            row->setOrigUid(key->keys.origUid);
            row->setCalendarName(name);
            row->setObjectState(ObjectState(key->state));
        }
        rows.insert(uid, row);
        return row;
    };
    QVector<QSharedPointer<CalendarEvent>> fresh;
    QHash<int, int> freshAt;
    for (const auto& event : serverEvents) {
        auto stored = rowOf(event->uid());
        if (!stored && event->origUid() > 0 && event->origUid() != event->uid()) {
            // The server stored the item again under a new UID, and the removal of the old one
            // was never reported here (it happened while this client was not running, or in an
            // earlier session): the event keeps its row.
            stored = events.selectByOrigUid(name, event->origUid());
            if (events.isError()) {
                emitDbError(events.lastError());
                continue;
            }
        }
        event->setObjectState(ObjectState::osSynced);
        if (!stored) {
            // The same item read twice in one go is stored once, as read last.
            const auto at = freshAt.constFind(event->uid());
            if (at != freshAt.constEnd()) {
                fresh[*at] = event;
            } else {
                freshAt.insert(event->uid(), fresh.size());
                fresh.append(event);
            }
            continue;
        }
        takeServerCopy(events, stored, event, true, announcements);
    }
    if (fresh.isEmpty()) {
        return 0;
    }
    // One prepared statement for the new rows.
    if (!events.insert(fresh)) {
        emitDbError(events.lastError());
        return 0;
    }
    for (const auto& event : qAsConst(fresh)) {
        event->dropDetailsText();
        for (const auto& instance : event->exceptions()) {
            instance->setIid(event->iid());
        }
        announcements.append([this, event]() { Q_EMIT fileAdded(event); });
    }
    // One line for the batch rather than one per event (thousands in a big calendar's sync).
    KLOG_DEBUG(
        logger(), "Details read for {} events (iid {} to {})", fresh.size(), fresh.first()->iid(), fresh.last()->iid());
    return fresh.size();
}

void CalendarReader::folderSync()
{
    QMutexLocker locker(&mutex());
    if (!isConnected()) {
        return;
    }
    agent()->startTransaction(
        new tran_FolderSync(folder()->getFetchViewName(), gated([this](QSharedPointer<InMsg_FolderReport> report) {
            onOwnThread(this, [this, report]() { syncDetails(report); });
        }),
            this, gated([this](Transaction* transaction) { onSyncFinished(transaction); })));
}

void CalendarReader::syncDetails(QSharedPointer<InMsg_FolderReport> report)
{
    QMutexLocker locker(&mutex());
    const auto mailbox = folder();
    const int uid = report->uid();
    if (report->mode() == InMsg_FolderReport::notify) {
        folderSync();
        return;
    }
    if (report->mode() == InMsg_FolderReport::removed && uid != 0) {
        noteGone(uid);
        mailbox->setMessages(mailbox->getMessages() - 1);
        CalendarEventDbProvider events(m_database);
        const auto stored = events.selectByUid(mailbox->fullName(), uid);
        if (events.isError()) {
            emitDbError(events.lastError());
        } else if (stored && !m_removedBySyncIids.contains(stored->iid())) {
            // A synchronisation that failed reports the same removal again.
            m_removedBySync.append(stored);
            m_removedBySyncIids.insert(stored->iid());
        }
        return;
    }
    if (report->mode() != InMsg_FolderReport::added || uid == 0) {
        return;
    }
    if (mailbox->getUidNextServer() == mailbox->getUidNext()) {
        if (uid < mailbox->getUidNext()) {
            return;
        }
        mailbox->setUidNextServer(uid + 1);
        mailbox->setUidNext(uid + 1);
        mailbox->setMessages(mailbox->getMessages() + 1);
    }
    const auto match = std::find_if(m_removedBySync.begin(), m_removedBySync.end(),
        [&](const QSharedPointer<CalendarEvent>& event) { return event->origUid() == report->origUid(); });
    if (match == m_removedBySync.end()) {
        readDetails(report);
        return;
    }
    // The server stored the item again under a new UID: its row stays and takes the new UID.
    const QSharedPointer<CalendarEvent> event = *match;
    m_removedBySync.erase(match);
    m_removedBySyncIids.remove(event->iid());
    event->fromFolderReport(report, serverZone());
    event->setCalendarName(mailbox->fullName());
    event->setUid(uid);
    event->setOrigUid(report->origUid());
    event->setObjectState(ObjectState::osSynced);
    CalendarEventDbProvider events(m_database);
    if (!events.updateOnlyUid(event)) {
        emitDbError(events.lastError());
        return;
    }
    m_package.append(event);
    Q_EMIT browsePackageFinished();
    Q_EMIT fileUpdatedUid(event);
}

void CalendarReader::onSyncFinished(Transaction* transaction)
{
    const bool success = transaction->isSuccess();
    if (!success) {
        onTransactionError(transaction);
        return;
    }
    // After the reports of this synchronisation, which were queued before.
    onOwnThread(this, [this]() {
        QMutexLocker locker(&mutex());
        const auto removed = m_removedBySync;
        m_removedBySync.clear();
        m_removedBySyncIids.clear();
        for (const auto& event : removed) {
            // A new version still queued here goes with the event; the user hears of it.
            CalendarEventOffilneDbProvider journal(m_database);
            const bool queued = !journal.selectVersionsOf(event->iid()).isEmpty();
            if (localRemove(event) && queued) {
                Q_EMIT error(NotificationError::lasting(tr("Removed on another device"), removedElsewhereText(*event)));
            }
        }
        Q_EMIT syncFinished();
    });
}

void CalendarReader::removeItem(QSharedPointer<InMsg_FolderReport> report)
{
    onOwnThread(this, [this, report]() {
        QMutexLocker locker(&mutex());
        noteGone(report->uid());
        CalendarEventDbProvider events(m_database);
        const auto stored = events.selectByUid(folder()->fullName(), report->uid());
        if (events.isError()) {
            emitDbError(events.lastError());
            return;
        }
        if (stored) {
            localRemove(stored);
        }
    });
}

bool CalendarReader::localRemove(QSharedPointer<CalendarEvent> event)
{
    QMutexLocker locker(&mutex());
    event->setCalendarName(folder()->fullName());
    setFilesCount(filesCount() - 1);
    CalendarEventDbProvider events(m_database);
    CalendarEventOffilneDbProvider journal(m_database);
    if (!m_database.transaction()) {
        emitDbError(m_database.lastError());
        return false;
    }
    if (!events.remove(event) || !journal.deleteByEvent(event->iid())) {
        const QSqlError failure = events.isError() ? events.lastError() : journal.lastError();
        m_database.rollback();
        emitDbError(failure);
        return false;
    }
    if (!m_database.commit()) {
        const QSqlError failure = m_database.lastError();
        m_database.rollback();
        emitDbError(failure);
        return false;
    }
    noteGone(event->uid());
    Q_EMIT fileRemoved(event);
    return true;
}

void CalendarReader::noteGone(int uid)
{
    QMutexLocker locker(&mutex());
    if (uid > 0 && !(m_pendingReads.isEmpty() && m_package.isEmpty())) {
        m_goneUids.insert(uid);
    }
}

bool CalendarReader::localStore(QSharedPointer<CalendarEvent> event)
{
    QMutexLocker locker(&mutex());
    if (!insertLocal(event)) {
        return false;
    }
    announceLocal(event);
    return true;
}

bool CalendarReader::insertLocal(QSharedPointer<CalendarEvent> event)
{
    QMutexLocker locker(&mutex());
    const QString server
        = agent() && agent()->getConnectionInfo() ? agent()->getConnectionInfo()->getServer() : QString();
    event->setEventUid(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@') + server);
    return insertAnswered(event);
}

bool CalendarReader::insertAnswered(QSharedPointer<CalendarEvent> event)
{
    QMutexLocker locker(&mutex());
    event->setUid(-1);
    event->setCalendarName(folder()->fullName());
    event->setObjectState(ObjectState::osNew);
    CalendarEventDbProvider events(m_database);
    if (!events.insert(event)) {
        emitDbError(events.lastError());
        return false;
    }
    for (const auto& instance : event->exceptions()) {
        instance->setIid(event->iid());
    }
    return true;
}

QSharedPointer<CalendarEvent> CalendarReader::waitingCopy(const QString& eventUid) const
{
    QMutexLocker locker(&mutex());
    return m_localEvents.value(eventUid);
}

void CalendarReader::announceLocal(QSharedPointer<CalendarEvent> event)
{
    QMutexLocker locker(&mutex());
    setFilesCount(filesCount() + 1);
    m_localEvents.insert(event->eventUid(), event);
    Q_EMIT fileAdded(event);
}

void CalendarReader::fetchHeadersFor(QSharedPointer<CalendarEvent> event)
{
    QMutexLocker locker(&mutex());
    if (!event || !folder()->isOpened() || !isConnected() || event->getObjectState() != ObjectState::osNeedSyncServer
        || m_browsedUids.contains(event->uid())) {
        return;
    }
    event->setObjectState(ObjectState::osWaitServer);
    m_browsedUids.append(event->uid());
    agent()->startTransaction(new EventBrowse(Transaction::Low, folder(), event,
        gated([this](QSharedPointer<InMsg_FolderReport> report) { processEventFolderReport(report); }), this,
        gated([this](Transaction* transaction) { onEventFolderBrowse(transaction); })));
}

QVector<CalendarEventDbProvider::Keys> CalendarReader::selectToConfirm(
    QVector<CalendarEventDbProvider::Keys>* queued, bool* failed)
{
    const QString name = folder()->fullName();
    CalendarEventDbProvider events(m_database);
    // Their keys alone: after a start every stored event waits, and reading thousands of
    // events whole would hold this thread for seconds.
    const auto waiting = events.selectKeysByState(name, ObjectState::osNeedSyncServer);
    if (events.isError()) {
        emitDbError(events.lastError());
        *failed = true;
        return {};
    }
    // The events with a server copy whose new version is still queued here.
    CalendarEventOffilneDbProvider journal(m_database);
    const auto changes = journal.selectByCalendar(name);
    if (journal.isError()) {
        emitDbError(journal.lastError());
        *failed = true;
        return {};
    }
    // Their keys alone, in one read: the listing needs no more, and an event goes whole only
    // when it is to be removed.
    QSet<qint64> seen;
    QVector<qint64> iids;
    for (const auto& change : changes) {
        if (!CalendarEventOffilneDbProvider::carriesVersion(change->command()) || seen.contains(change->iid())) {
            continue;
        }
        seen.insert(change->iid());
        iids.append(change->iid());
    }
    const auto stored = iids.isEmpty() ? QVector<CalendarEventDbProvider::Keys>() : events.selectKeysByIids(iids);
    if (events.isError()) {
        emitDbError(events.lastError());
        *failed = true;
        return {};
    }
    QHash<qint64, CalendarEventDbProvider::Keys> byIid;
    for (const auto& keys : stored) {
        byIid.insert(keys.iid, keys);
    }
    for (const qint64 iid : qAsConst(iids)) {
        const auto keys = byIid.constFind(iid);
        if (keys != byIid.cend() && keys->uid > 0) {
            queued->append(*keys);
        }
    }
    return waiting;
}

void CalendarReader::confirmWaiting(std::function<void()> then)
{
    QMutexLocker locker(&mutex());
    const auto mailbox = folder();
    if (then) {
        m_afterConfirming.append(std::move(then));
    }
    if (m_confirming) {
        return;
    }
    bool failed = false;
    QVector<CalendarEventDbProvider::Keys> queued;
    const bool listable = mailbox->isOpened() && isConnected();
    const auto waiting = listable ? selectToConfirm(&queued, &failed) : QVector<CalendarEventDbProvider::Keys>();
    if (!listable || failed || (waiting.isEmpty() && queued.isEmpty())) {
        const auto after = std::exchange(m_afterConfirming, {});
        locker.unlock();
        for (const auto& step : after) {
            step();
        }
        return;
    }
    m_confirming = true;
    m_listedUids.clear();
    m_listedOrigUids.clear();
    // The reports and the end are taken on the reader's thread, in the order they came.
    agent()->startTransaction(
        new tran_FolderBrowse(Transaction::High, mailbox, 1, std::max(1, mailbox->getUidNextServer()),
            tran_FolderBrowse::ByUID, gated([this](QSharedPointer<InMsg_FolderReport> report) {
                const int uid = report->uid();
                const int origUid = report->origUid();
                onOwnThread(this, [this, uid, origUid]() {
                    QMutexLocker locker(&mutex());
                    m_listedUids.insert(uid);
                    m_listedOrigUids.insert(origUid);
                });
            }),
            this, gated([this](Transaction* transaction) {
                const bool success = transaction->isSuccess();
                if (!success) {
                    onTransactionError(transaction);
                }
                onOwnThread(this, [this, success]() { finishConfirming(success); });
            })));
}

void CalendarReader::finishConfirming(bool listed)
{
    QVector<QSharedPointer<CalendarEvent>> gone;
    QStringList removedElsewhere;
    QVector<std::function<void()>> after;
    {
        QMutexLocker locker(&mutex());
        m_confirming = false;
        after = std::exchange(m_afterConfirming, {});
        const QSet<int> uids = std::exchange(m_listedUids, {});
        const QSet<int> origUids = std::exchange(m_listedOrigUids, {});
        // An item stored again under a new UID (a change of its that the folder's reports have
        // not brought yet) is still there: its event is left for those reports.
        const auto replaced = [&origUids](int origUid) { return origUid > 0 && origUids.contains(origUid); };
        // The rows as they are now: one the user changed meanwhile waits for its own change.
        bool failed = !listed;
        QVector<CalendarEventDbProvider::Keys> queued;
        const auto waiting = listed ? selectToConfirm(&queued, &failed) : QVector<CalendarEventDbProvider::Keys>();
        if (!failed) {
            CalendarEventDbProvider events(m_database);
            QVector<qint64> confirmed;
            for (const auto& keys : waiting) {
                if (uids.contains(keys.uid)) {
                    confirmed.append(keys.iid);
                } else if (!replaced(keys.origUid)) {
                    const auto event = events.select(QList<QVariant> { keys.iid });
                    if (event) {
                        gone.append(event);
                    }
                }
            }
            // A new version queued here of an event another device removed meanwhile: the
            // server's word stands (the event is gone), the change is not sent to bring it
            // back, and the user hears of it.
            for (const auto& keys : qAsConst(queued)) {
                if (uids.contains(keys.uid) || replaced(keys.origUid)) {
                    continue;
                }
                const auto event = events.select(QList<QVariant> { keys.iid });
                if (events.isError()) {
                    emitDbError(events.lastError());
                } else if (event) {
                    gone.append(event);
                    removedElsewhere << removedElsewhereText(*event);
                }
            }
            // The views' copies need no news: the state they hold is not shown.
            const bool batch = m_database.transaction();
            if (!events.updateObjectState(confirmed, ObjectState::osSynced)) {
                const QSqlError failure = events.lastError();
                if (batch) {
                    m_database.rollback();
                }
                emitDbError(failure);
            } else if (batch && !m_database.commit()) {
                const QSqlError failure = m_database.lastError();
                m_database.rollback();
                emitDbError(failure);
            }
        }
    }
    for (const auto& event : qAsConst(gone)) {
        localRemove(event);
    }
    for (const QString& text : qAsConst(removedElsewhere)) {
        Q_EMIT error(NotificationError::lasting(tr("Removed on another device"), text));
    }
    for (const auto& step : qAsConst(after)) {
        step();
    }
}

void CalendarReader::processEventFolderReport(QSharedPointer<InMsg_FolderReport> report)
{
    QMutexLocker locker(&mutex());
    m_browsedUids.removeOne(report->uid());
}

void CalendarReader::onEventFolderBrowse(Transaction* transaction)
{
    auto* browse = dynamic_cast<EventBrowse*>(transaction);
    if (!browse) {
        LIB_ASSERT(false, "tranFolderBrowse");
        return;
    }
    const QSharedPointer<CalendarEvent> event = browse->item();
    if (!event) {
        LIB_ASSERT(false, "item");
        return;
    }
    const bool success = transaction->isSuccess();
    if (!success) {
        onTransactionError(transaction);
    }
    onOwnThread(this, [this, event, success]() {
        QMutexLocker locker(&mutex());
        CalendarEventDbProvider events(m_database);
        if (success && !m_browsedUids.contains(event->uid())) {
            event->setObjectState(ObjectState::osSynced);
            if (!events.update(event)) {
                emitDbError(events.lastError());
                return;
            }
            Q_EMIT fileUpdated(event);
            return;
        }
        if (success) {
            // No report came for the UID: the server no longer has the event.
            localRemove(event);
            m_browsedUids.removeOne(event->uid());
            return;
        }
        event->setObjectState(ObjectState::osNeedSyncServer);
        if (!events.update(event)) {
            emitDbError(events.lastError());
        }
        Q_EMIT fileUpdated(event);
        m_browsedUids.removeOne(event->uid());
    });
}

bool CalendarReader::updateAllToLoadingServer()
{
    const auto mark = [this]() {
        QMutexLocker locker(&mutex());
        CalendarEventDbProvider events(m_database);
        if (!events.updateObjectStateForSync(folder()->fullName(), ObjectState::osNeedSyncServer)) {
            emitDbError(events.lastError());
            return false;
        }
        return true;
    };
    if (QThread::currentThread() == thread()) {
        return mark();
    }
    // The announcement follows the change on the reader's thread.
    onOwnThread(this, [this, mark]() {
        if (mark()) {
            Q_EMIT updatedAllToLoadingServer(folder()->fullName());
        }
    });
    return false;
}

bool CalendarReader::updateFolderDB()
{
    // The counters as they are now, written on the reader's thread.
    auto row = QSharedPointer<Mailbox>::create(*folder());
    const auto write = [this, row]() {
        MailboxDbProvider table(QStringLiteral("Calendars"), m_database);
        if (!table.update(row)) {
            emitDbError(table.lastError());
            return false;
        }
        return true;
    };
    if (QThread::currentThread() == thread()) {
        return write();
    }
    onOwnThread(this, [write]() { write(); });
    return true;
}

} // namespace Kestrune::Calendars
