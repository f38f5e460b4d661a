/*
 * Keeps a reader for each known folder of one folder class and brings that set in line with the
 * server's folder list. Folders come from the local database at start, and from list replies,
 * subscriptions and commands later; a new one is announced with mailboxAdded, and the slot
 * connected to that signal creates its reader. Transaction callbacks copy their results and pass
 * them through post() to steps that take m_lock; these steps call each other with the lock held,
 * so it has to be recursive. createDb() must have run before initialize() and processConnected().
 * Changes to folders run as commands, and those queued in the journal are replayed through
 * m_replay.
 */
#include "Folders/FolderManager.h"

#include "Agent/XIMSSAgent.h"
#include "Database/DbForeignKey.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Folders/IAccessNoticeSender.h"
#include "Folders/MailboxDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/AclRequests.h"
#include "Transactions/FolderMessages.h"
#include "Transactions/MailboxMessages.h"
#include "Transactions/OwnThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>

#include <algorithm>
#include <cstdlib>

using Kestrune::Environment::ACLData;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

Kestrune::Logger defaultLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

// A nested folder's full name is longer than its parent's, so sorting by length puts children
// ahead of parents: "Work/A/B" (8) comes before "Work/A" (6), and that before "Work" (4).
bool longerNameFirst(const QSharedPointer<Mailbox>& left, const QSharedPointer<Mailbox>& right)
{
    return left->fullName().size() > right->fullName().size();
}

/// True for @p name itself and the names below it; "Workshop" is not below "Work".
bool isThisOrBelow(const QString& candidate, const QString& name)
{
    return candidate == name || candidate.startsWith(name + QLatin1Char('/'));
}

} // namespace

// What a finished listing leaves behind, copied out of the transaction inside its finish callback,
// so that the step posted for later works on values and not on the transaction pointer.
struct FolderManager::ReadResult
{
    enum Kind { List, SubscriptionList };
    // The entry this read added to m_pendingReads; handling the result removes exactly that entry.
    int token = 0;
    Kind kind = List;
    bool success = false;
    TransactionErrorInfo info;
    // Filled for a SubscriptionList only; it stays empty for a List.
    QSet<QString> users;
};

FolderManager::FolderManager(XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
    // Without an agent the errors and notices are still emitted, just not forwarded.
    if (m_agent) {
        connect(this, &FolderManager::error, m_agent, &XIMSSAgent::error);
        connect(this, &FolderManager::genericInfo, m_agent, &XIMSSAgent::genericInfo);
    }
    // The manager listens to its own signals: emitting mailboxAdded is what creates a reader, and
    // emitting mailboxRemoved with a folder is what deletes its rows. The overload is spelled out
    // because mailboxRemoved is also emitted with a plain name.
    connect(this, &FolderManager::mailboxAdded, this, &FolderManager::onMailboxAdded);
    connect(this, qOverload<QSharedPointer<Mailbox>>(&FolderManager::mailboxRemoved), this,
        &FolderManager::onMailboxRemoved);
    connect(this, &FolderManager::mailboxRenamed, this, &FolderManager::onMailboxRenamed);
    registerCommands();
}

// Maps each command name stored in the journal to a function that builds the matching command for
// a folder. The names must stay equal to those written to the journal, since a replayed row is
// matched by this text.
void FolderManager::registerCommands()
{
    m_replay.add(QStringLiteral("create"), [this](const auto&, const auto& folder) -> MailboxCommand* {
        return createFolderCommand<MailboxCreate>(folder);
    });
    // The row's parameter holds the access list as XML, which is parsed for this manager's domain
    // before the command is built. createFolderCommand() may give null, and that null is passed
    // on.
    m_replay.add(QStringLiteral("acl"), [this](const auto& change, const auto& folder) -> MailboxCommand* {
        ACLData acl;
        acl.fromXml(domainType(), change->param());
        auto* built = createFolderCommand<MailboxACL>(folder);
        if (built) {
            built->setAcl(acl);
        }
        return built;
    });
    // The row's parameter is the new name, while the folder still carries the old one. The readers
    // of the folder and of everything below it are closed before the command is built.
    m_replay.add(QStringLiteral("rename"), [this](const auto& change, const auto& folder) -> MailboxCommand* {
        closeThisAndNestedFolder(folder->fullName());
        return createFolderCommand<MailboxRename>(folder, folder->fullName(), change->param());
    });
    m_replay.add(QStringLiteral("remove"), [this](const auto&, const auto& folder) -> MailboxCommand* {
        closeThisAndNestedFolder(folder->fullName());
        return createFolderCommand<MailboxRemove>(folder);
    });
    m_replay.add(QStringLiteral("markSeen"), [this](const auto&, const auto& folder) -> MailboxCommand* {
        return createFolderCommand<MailboxMarkSeen>(folder);
    });
}

// The providers were built on m_db, so they go before the connection is closed.
FolderManager::~FolderManager()
{
    _mailboxDbProvider.reset();
    m_journal.reset();
    if (m_db.isOpen()) {
        m_db.close();
    }
}

// Has to come before createDb(), which builds both providers on this handle. Copies of a
// QSqlDatabase share one connection, so the close in the destructor closes it for the other copies
// too.
void FolderManager::setDbEngine(const QSqlDatabase& db)
{
    m_db = db;
}

void FolderManager::post(std::function<void()> step)
{
    laterOnOwnThread(this, std::move(step));
}

void FolderManager::logDebug(const QString& text) const
{
    KLOG_DEBUG(defaultLog(), "{}", text);
}

// Logs and announces the failure but does not stop the caller: each caller decides itself whether
// to return, go on or roll back.
void FolderManager::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    KLOG_CRITICAL(defaultLog(), "{}", info.toQString());
    Q_EMIT error(createDefaultNotifycationDbError(info));
}

void FolderManager::emitRequestError(const QString& header, const QString& text, const TransactionErrorInfo& info)
{
    KLOG_TRANSACTION_FAILURE(defaultLog(), info);
    Q_EMIT error(NotificationError(header, text, info));
}

// Gives the translated noun that the error texts insert for %1, as in "Failed to create calendar".
// A class other than the two tested, an empty one included, counts as a mailbox.
QString FolderManager::objectTypeByFolderClass(const QString& folderClass)
{
    if (folderClass == QLatin1String("IPF.Appointment")) {
        return QCoreApplication::translate("FolderManager", "calendar");
    }
    if (folderClass == QLatin1String("IPF.Contact")) {
        return QCoreApplication::translate("FolderManager", "address book");
    }
    return QCoreApplication::translate("FolderManager", "mailbox");
}

NotificationError FolderManager::createDefaultNotifycationDbError(const DBErrorInfo& error) const
{
    return NotificationError(
        tr("Failed db operation in %1").arg(objectTypeByFolderClass(folderClass())), error.error().driverText(), error);
}

// Builds the folder table and the journal on m_db. The journal is prepared only if the folder
// table was, so a single error is reported; after it the process ends with exit code 1, and no
// caller goes on without a database.
void FolderManager::createDb()
{
    _mailboxDbProvider = std::make_unique<MailboxDbProvider>(dbTableName(), m_db);
    m_journal = std::make_unique<OfflineChangesDbProvider>(dbTableName(), m_db, DbForeignKey());
    QSqlError failure;
    if (!_mailboxDbProvider->prepare()) {
        failure = _mailboxDbProvider->lastError();
    } else if (!m_journal->prepare()) {
        failure = m_journal->lastError();
    } else {
        return;
    }
    emitDbError(failure);
    std::exit(1);
}

void FolderManager::initialize()
{
    QMutexLocker locker(&m_lock);
    if (!_mailboxDbProvider) {
        ::LibAssertion::Assert(false, "_mailboxDbProvider", "Method FolderManager::createDb() has not been called!",
            LIBASSERTION_LOCATION);
        return;
    }
    // The mark is set before the rows are read, so the folders are loaded with it.
    // onMailboxAdded() opens only osSynced folders, so a folder marked this way gets a reader
    // filled from the database that stays unopened until the server's list has been read.
    if (!_mailboxDbProvider->updateAllObjectState(ObjectState::osNeedSyncServer)) {
        emitDbError(_mailboxDbProvider->lastError());
        return;
    }
    const auto rows = _mailboxDbProvider->select();
    if (_mailboxDbProvider->isError()) {
        emitDbError(_mailboxDbProvider->lastError());
        return;
    }
    for (const auto& folder : rows) {
        Q_EMIT mailboxAdded(folder);
    }
}

// Marks the stored folders as waiting for the server and then starts the two reads. A folder the
// server lists loses the mark in onMailboxInHandler(); one that still has it when the last read
// has finished is removed by onFinishFoldersReading().
void FolderManager::processConnected()
{
    if (!_mailboxDbProvider) {
        ::LibAssertion::Assert(false, "_mailboxDbProvider", "Method FolderManager::createDb() has not been called!",
            LIBASSERTION_LOCATION);
        return;
    }
    if (m_agent) {
        KLOG_INFO(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(m_agent->getConnectionInfo()),
            "{} module connected.", dbTableName());
    }
    // Held until both reads have entered their tokens. Otherwise the first read could finish while
    // it was the only pending one, and the cleanup would run before the subscriptions were known.
    // With tokens 1 and 2 pending, the end of 1 leaves [2], so the cleanup waits.
    QMutexLocker locker(&m_lock);
    if (!_mailboxDbProvider->updateAllObjectState(ObjectState::osWaitServer)) {
        emitDbError(_mailboxDbProvider->lastError());
    }
    readMailboxList();
    const int token = ++m_nextRead;
    m_pendingReads.append(token);
    // Each subscribed name leads through onSubMailboxInHandler() to a listing of its own, with its
    // own token, so the cleanup waits for those listings as well. The callbacks only copy and
    // post; they touch no state of the manager.
    m_agent->startTransaction(new tran_MailboxSubList(
        [this](const QString& name) { post([this, name]() { onSubMailboxInHandler(name); }); }, this,
        [this, token](Transaction* t) {
            ReadResult result;
            result.token = token;
            result.kind = ReadResult::SubscriptionList;
            result.success = t->isSuccess();
            result.info = TransactionErrorInfo(t);
            if (const auto* list = dynamic_cast<tran_MailboxSubList*>(t)) {
                result.users = list->users();
            }
            post([this, result]() { onInternalTransactionFinished(result); });
        }));
    syncMailboxCreateCommands();
}

// Closes the readers from a snapshot, so neither m_lock nor the reader map's lock is held by this
// method while close() runs.
void FolderManager::processDisconnected()
{
    const auto readers = readerSnapshot();
    for (const auto& entry : readers) {
        entry.first->close();
    }
}

// Stays true until the posted result of the last read has been handled, so a transaction that is
// done but whose result still waits its turn counts as reading.
bool FolderManager::isReadingFolders() const
{
    QMutexLocker locker(&m_lock);
    return !m_pendingReads.isEmpty();
}

void FolderManager::readMailboxList()
{
    readMailboxList(QStringLiteral("*"));
}

void FolderManager::readMailboxList(const QString& filter)
{
    startList(filter, false);
}

// Starts one listing. The token is entered before the transaction starts and under the lock, so
// its end cannot be handled before the entry exists. pureFolder is passed on to the request; it is
// true only for the refresh after a change message.
void FolderManager::startList(const QString& filter, bool pureFolder)
{
    QMutexLocker locker(&m_lock);
    const int token = ++m_nextRead;
    m_pendingReads.append(token);
    m_agent->startTransaction(new tran_MailboxList(
        filter, folderClass(), pureFolder,
        [this](QSharedPointer<InMsg_Mailbox> message) { post([this, message]() { onMailboxInHandler(message); }); },
        this,
        [this, token](Transaction* t) {
            // The kind keeps its default, List, which decides how the end of this read is
            // reported.
            ReadResult result;
            result.token = token;
            result.success = t->isSuccess();
            result.info = TransactionErrorInfo(t);
            post([this, result]() { onInternalTransactionFinished(result); });
        }));
}

// Handles one folder of a listing. Encrypted folders and folders of another class are passed over
// without an error, since the server may list more than this manager keeps.
void FolderManager::onMailboxInHandler(QSharedPointer<InMsg_Mailbox> message)
{
    QMutexLocker locker(&m_lock);
    if (!message || message->hasEncrypt() || message->getMailboxClass() != folderClass()) {
        return;
    }
    const QString name = message->getMailbox();
    const ACLTypes rights(message->getMailboxRights());
    QSharedPointer<Mailbox> folder;
    // A known folder is updated through its reader's own object, so holders of that pointer see
    // the new rights. A new one is stored first and announced second: if the insert fails, no
    // reader appears for a folder without a row.
    if (FolderReaderInterface* reader = m_readers.value(name)) {
        folder = reader->folder();
    } else {
        folder = QSharedPointer<Mailbox>::create(name);
        folder->setSharedRights(rights);
        folder->setObjectState(ObjectState::osSynced);
        if (!_mailboxDbProvider->insert(folder)) {
            emitDbError(_mailboxDbProvider->lastError());
            return;
        }
        Q_EMIT mailboxAdded(folder);
    }
    // A folder with a change still queued keeps its state, so that opening its view
    // replays the change.
    const ObjectState state = folder->getObjectState();
    // For a listed folder this replaces the osWaitServer mark set at sign-in, and that is what
    // saves it from the removal after the last read.
    if (state != ObjectState::osChanged && state != ObjectState::osRemoved) {
        folder->setObjectState(ObjectState::osSynced);
    }
    folder->setSharedRights(rights);
    // The full access list is asked for only if the listing gave no rights at all or they include
    // Admin. A folder with other rights but without Admin keeps the access list it has.
    if (rights == ACLTypes() || rights.testFlag(ACLType::Admin)) {
        m_agent->startTransaction(new tran_MailboxACLList(name, this, [this](Transaction* t) {
            const auto* list = dynamic_cast<tran_MailboxACLList*>(t);
            if (!list) {
                KLOG_CRITICAL(defaultLog(), "Dynamica cast failed!");
                return;
            }
            const bool success = t->isSuccess();
            const QString folderName = list->mailboxName();
            const ACLData acl = list->getAcl();
            const TransactionErrorInfo info(t);
            post([this, success, folderName, acl, info]() { onMailboxAclList(success, folderName, acl, info); });
        }));
    }
    // The list's own columns only: the counters are its reader's, which writes them no further
    // than the items it has stored (before, the whole row went, with counters that had passed
    // items still on their way, and a start after a kill then never read those items).
    if (!_mailboxDbProvider->updateColumns(folder, { QStringLiteral("SharedRights"), QStringLiteral("ObjectState") })) {
        emitDbError(_mailboxDbProvider->lastError());
    }
}

// Stores the access list that answers the request made for a listed folder. The folder is looked
// up again by name, because it may have been removed or renamed while the request was under way;
// the answer is then dropped.
void FolderManager::onMailboxAclList(
    bool success, const QString& folderName, const ACLData& acl, const TransactionErrorInfo& info)
{
    QMutexLocker locker(&m_lock);
    if (!success && info.isCutByTheConnection()) {
        // The access list is read again with the folders after the next sign-in.
        KLOG_TRANSACTION_FAILURE(defaultLog(), info);
        return;
    }
    if (!success) {
        emitRequestError(
            tr("Failed to read %1 acl rights").arg(objectTypeByFolderClass(folderClass())), folderName, info);
        return;
    }
    FolderReaderInterface* reader = m_readers.value(folderName);
    if (!reader || !reader->folder()) {
        return;
    }
    reader->folder()->setACL(acl);
    // The access list alone, for the reason above.
    if (!_mailboxDbProvider->updateColumns(reader->folder(), { QStringLiteral("ACL") })) {
        emitDbError(_mailboxDbProvider->lastError());
    }
}

// Takes the waiting mark off both the folder objects and the stored rows. The cleanup selects by
// the stored state, so changing the objects alone would not protect a folder.
bool FolderManager::markAllSynced()
{
    for (FolderReaderInterface* reader : qAsConst(m_readers)) {
        if (reader->folder()) {
            reader->folder()->setObjectState(ObjectState::osSynced);
        }
    }
    if (!_mailboxDbProvider->updateAllObjectState(ObjectState::osSynced)) {
        emitDbError(_mailboxDbProvider->lastError());
        return false;
    }
    return true;
}

void FolderManager::onInternalTransactionFinished(const ReadResult& result)
{
    QMutexLocker locker(&m_lock);
    // This has to come before the check for the last read. Say reads 1 and 2 are pending and 1
    // fails: the marks go now, so when 2 succeeds and empties the list, the cleanup finds no
    // waiting rows and removes no folder that read 1 failed to report.
    if (!result.success) {
        // An incomplete listing removes nothing.
        markAllSynced();
    }
    m_pendingReads.removeAll(result.token);
    // Only the read that empties the list triggers the cleanup and the signal, whether it
    // succeeded or not and whatever its kind.
    if (m_pendingReads.isEmpty()) {
        onFinishFoldersReading();
        Q_EMIT finishedReadingMailboxes();
    }
    const QString type = objectTypeByFolderClass(folderClass());
    // Both reads are made at every sign-in: one a broken connection cut (the server gone
    // under it) is logged only, and made again after the next. Before, it was told.
    const bool cut = !result.success && result.info.isCutByTheConnection();
    if (cut) {
        KLOG_TRANSACTION_FAILURE(defaultLog(), result.info);
    }
    // A plain listing needs nothing more, as its folders arrived one by one through
    // onMailboxInHandler(). Only a subscription read goes on to the accounts it collected.
    if (result.kind == ReadResult::List) {
        if (!result.success && !cut) {
            emitRequestError(tr("Failed to get %1 list").arg(type), QString(), result.info);
        }
        return;
    }
    if (result.success) {
        requestAccountRights(result.users);
    } else if (!cut) {
        emitRequestError(tr("Failed to read %1 subscriptions").arg(type), QString(), result.info);
    }
}

// Ends a round of reads: folders the server no longer lists are removed, then the remaining
// readers are opened.
void FolderManager::onFinishFoldersReading()
{
    QMutexLocker locker(&m_lock);
    MailboxDbProvider provider(dbTableName(), m_db);
    auto gone = provider.selectByObjectState(ObjectState::osWaitServer);
    // If the query failed, its result cannot be relied on, so nothing is removed in this round.
    if (provider.isError()) {
        emitDbError(provider.lastError());
        gone.clear();
    }
    // Removing a folder takes its nested folders along, and these may have waiting rows of their
    // own. If "Work" and "Work/A" are both selected, handling "Work" removes both, and the set
    // makes the loop skip "Work/A" when its turn comes.
    QSet<QString> removed;
    for (const auto& row : qAsConst(gone)) {
        const QString name = row->fullName();
        if (removed.contains(name)) {
            continue;
        }
        FolderReaderInterface* reader = m_readers.value(name);
        // The reader's object is preferred to the freshly selected row, so that the signals carry
        // the pointer the rest of the program already holds. The row serves for a folder without a
        // reader.
        const QSharedPointer<Mailbox> folder = reader && reader->folder() ? reader->folder() : row;
        // The nested names are noted before the removal, which takes their readers out of the map
        // that nestedMailboxes() searches.
        for (const auto& nested : nestedMailboxes(name)) {
            removed.insert(nested->fullName());
        }
        removed.insert(name);
        autoRemoveMailbox(folder);
    }
    // Loops over a copy, so a change to m_readers while open() runs does not disturb the
    // iteration.
    const auto readers = m_readers;
    for (FolderReaderInterface* reader : readers) {
        reader->open();
    }
}

// Returns true only if a message was taken. A report goes to the first reader whose folder has the
// named view; with no such reader it is left to others.
bool FolderManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    QMutexLocker locker(&m_lock);
    if (const auto report = message.dynamicCast<InMsg_FolderReport>()) {
        for (FolderReaderInterface* reader : qAsConst(m_readers)) {
            if (reader->folder() && reader->folder()->getFetchViewName() == report->folder()) {
                reader->processFolderReport(report);
                return true;
            }
        }
        return false;
    }
    if (const auto modified = message.dynamicCast<InMsg_MailboxModified>()) {
        FolderReaderInterface* found = nullptr;
        for (FolderReaderInterface* reader : qAsConst(m_readers)) {
            if (reader->folder() && reader->folder()->getFetchViewName() == modified->mailbox()) {
                found = reader;
                break;
            }
        }
        if (!found) {
            // The server names the changed folder itself.
            found = m_readers.value(modified->mailbox());
        }
        if (!found || !found->folder()) {
            return false;
        }
        const Mailbox::State state = found->folder()->getState();
        // Only a folder that is closed or closing is listed again. For any other state the message
        // is not taken, and false tells the caller so.
        if (state != Mailbox::Closed && state != Mailbox::TryClose) {
            return false;
        }
        startList(found->folder()->fullName(), true);
        return true;
    }
    return false;
}

// The lookups take only the reader map's leaf lock (see the class comment).

QVector<QPair<FolderReaderInterface*, QSharedPointer<Mailbox>>> FolderManager::readerSnapshot() const
{
    // Copies the map's entries under its own lock, so callers can loop and call the readers with
    // that lock released. The folder pointers share ownership of the folders, while the reader
    // pointers are plain and keep nothing alive.
    QVector<QPair<FolderReaderInterface*, QSharedPointer<Mailbox>>> result;
    QMutexLocker readers(&m_readersLock);
    result.reserve(m_readers.size());
    for (FolderReaderInterface* reader : qAsConst(m_readers)) {
        result.append(qMakePair(reader, reader->folder()));
    }
    return result;
}

QVector<QSharedPointer<Mailbox>> FolderManager::mailboxes() const
{
    // Holds one entry for each reader, and a null pointer where a reader has no folder.
    QVector<QSharedPointer<Mailbox>> result;
    for (const auto& entry : readerSnapshot()) {
        result.append(entry.second);
    }
    return result;
}

QSharedPointer<Mailbox> FolderManager::getMailbox(const QString& name) const
{
    QMutexLocker readers(&m_readersLock);
    FolderReaderInterface* reader = m_readers.value(name);
    // Null stands both for an unknown name and for a reader that has no folder.
    return reader ? reader->folder() : QSharedPointer<Mailbox>();
}

bool FolderManager::hasMailbox(const QString& name) const
{
    QMutexLocker readers(&m_readersLock);
    return m_readers.contains(name);
}

// An empty name asks for the sum over all readers; an unknown name counts as 0.
int FolderManager::mailboxCount(const QString& name) const
{
    // The counts are read outside the leaf lock: a reader's count takes the reader's lock.
    if (!name.isEmpty()) {
        FolderReaderInterface* reader = nullptr;
        {
            QMutexLocker readers(&m_readersLock);
            reader = m_readers.value(name);
        }
        return reader ? reader->filesCount() : 0;
    }
    int sum = 0;
    for (const auto& entry : readerSnapshot()) {
        sum += entry.first->filesCount();
    }
    return sum;
}

QVector<QSharedPointer<Mailbox>> FolderManager::nestedMailboxes(const QString& name) const
{
    // Collects all deeper levels but not the folder itself: for "Work" both "Work/A" and
    // "Work/A/B" are found. The order is that of the map; callers that need parents or children
    // first sort the result.
    QVector<QSharedPointer<Mailbox>> result;
    const QString prefix = name + QLatin1Char('/');
    for (const auto& entry : readerSnapshot()) {
        if (entry.second && entry.second->fullName().startsWith(prefix)) {
            result.append(entry.second);
        }
    }
    return result;
}

QList<FolderReaderInterface*> FolderManager::thisAndNestedMailboxReaders(const QString& name) const
{
    QList<FolderReaderInterface*> result;
    for (const auto& entry : readerSnapshot()) {
        if (entry.second && isThisOrBelow(entry.second->fullName(), name)) {
            result.append(entry.first);
        }
    }
    // Longest names first, so the nested readers come before the reader of the folder named:
    // "Work/A" (6) before "Work" (4). Entries without a folder were left out above, so the
    // comparison can use folder() directly.
    std::stable_sort(result.begin(), result.end(), [](FolderReaderInterface* left, FolderReaderInterface* right) {
        return left->folder()->fullName().size() > right->folder()->fullName().size();
    });
    return result;
}

void FolderManager::openThisAndNestedFolder(const QString& name)
{
    const auto readers = thisAndNestedMailboxReaders(name);
    for (FolderReaderInterface* reader : readers) {
        reader->open();
    }
}

void FolderManager::closeThisAndNestedFolder(const QString& name)
{
    const auto readers = thisAndNestedMailboxReaders(name);
    for (FolderReaderInterface* reader : readers) {
        reader->close();
    }
}

// Creates the reader for an announced folder. A name that already has a reader is ignored, so
// announcing a folder twice is harmless, and if createReader() gives null the folder gets no entry
// in the map.
void FolderManager::onMailboxAdded(QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&m_lock);
    if (!folder || m_readers.contains(folder->fullName())) {
        return;
    }
    FolderReaderInterface* reader = createReader(folder);
    if (!reader) {
        return;
    }
    {
        // Writers of m_readers hold both m_lock and m_readersLock, here and in the rename and
        // removal. Readers therefore need just one of the two; a new write under a single lock
        // would break that.
        QMutexLocker readers(&m_readersLock);
        m_readers.insert(folder->fullName(), reader);
    }
    reader->initFromDb();
    // A folder in another state is not opened here. One loaded at start is opened after the
    // server's list has been read, and one still being created is opened by commonSuccessStep().
    if (folder->getObjectState() == ObjectState::osSynced) {
        reader->open();
    }
}

// Deletes the stored traces of a removed folder: its queued changes and its own row. The reader
// has been dealt with by autoRemoveMailbox() before it emits the signal.
void FolderManager::onMailboxRemoved(QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&m_lock);
    if (!folder || !_mailboxDbProvider) {
        return;
    }
    const QString journal = m_journal->composer().escapedTableName();
    const int iid = folder->getIID();
    // Both deletes form one database transaction, so a failure cannot leave queued changes without
    // their folder row, or the row without its changes.
    m_db.transaction();
    // Folders not stored yet share the key 0: only this folder's own queued creation goes.
    const bool journalOk = iid != 0
        ? m_journal->execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"IID\" = ?;").arg(journal), { iid })
        : m_journal->execManipulationQuery(
            QStringLiteral("DELETE FROM %1 WHERE \"IID\" = 0 AND \"Command\" = ? AND \"Param\" = ?;").arg(journal),
            { QStringLiteral("create"), folder->fullName() });
    // The row is deleted only if the journal delete went through; after a first failure the second
    // statement is not tried.
    const bool rowOk = journalOk
        && _mailboxDbProvider->execManipulationQuery(
            QStringLiteral("DELETE FROM %1 WHERE \"IID\" = ?;").arg(_mailboxDbProvider->composer().escapedTableName()),
            { iid });
    if (journalOk && rowOk) {
        m_db.commit();
        return;
    }
    // The error comes from the provider whose statement failed, and it is copied before the
    // rollback.
    const QSqlError failure = journalOk ? _mailboxDbProvider->lastError() : m_journal->lastError();
    m_db.rollback();
    emitDbError(failure);
}

// Expects the folder to carry its new name already; oldName is only the key under which its reader
// is still stored.
void FolderManager::onMailboxRenamed(QSharedPointer<Mailbox> folder, const QString& oldName)
{
    QMutexLocker locker(&m_lock);
    if (!folder || !m_readers.contains(oldName)) {
        return;
    }
    // If the row cannot be written, the folder gets its old name back and the map is left alone,
    // so object, row and key agree again.
    if (!_mailboxDbProvider->update(folder)) {
        KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(_mailboxDbProvider->lastError()).toQString());
        folder->setFullName(oldName);
        return;
    }
    const QString newName = folder->fullName();
    FolderReaderInterface* reader = nullptr;
    {
        // The same reader moves from the old key to the new one under a single lock, so a lookup
        // on another thread finds it under one name or the other and never finds it missing
        // between the two.
        QMutexLocker readers(&m_readersLock);
        reader = m_readers.take(oldName);
        m_readers.insert(newName, reader);
    }
    reader->open();
}

// Removes a folder with all that lies below it. A folder without a reader still gets both signals,
// so its stored row is deleted as well.
void FolderManager::autoRemoveMailbox(QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&m_lock);
    if (!folder) {
        return;
    }
    // The nested folders are collected before any reader leaves the map, since the search goes
    // through it. For "Work" with "Work/A" and "Work/A/B" the order is "Work/A/B", "Work/A",
    // "Work".
    auto doomed = nestedMailboxes(folder->fullName());
    std::stable_sort(doomed.begin(), doomed.end(), longerNameFirst);
    doomed.append(folder);
    for (const auto& mailbox : qAsConst(doomed)) {
        const QString name = mailbox->fullName();
        FolderReaderInterface* reader = nullptr;
        {
            QMutexLocker readers(&m_readersLock);
            reader = m_readers.take(name);
        }
        // Out of the map first: a lookup on any thread no longer finds it when it goes. It
        // goes once no completion of its requests runs in it on the worker.
        if (reader) {
            reader->retire();
        }
        // The signal with the folder deletes the rows in onMailboxRemoved(); the second gives just
        // the name. Both come after the reader has left the map, so listeners that look the folder
        // up no longer find it.
        Q_EMIT mailboxRemoved(mailbox);
        Q_EMIT mailboxRemoved(name);
    }
}

void FolderManager::autoRenameMailbox(const QString& oldName, const QString& newName)
{
    QMutexLocker locker(&m_lock);
    FolderReaderInterface* reader = m_readers.value(oldName);
    if (!reader) {
        return;
    }
    const QSharedPointer<Mailbox> root = reader->folder();
    if (!root) {
        ::LibAssertion::Assert(false, "rootMailbox", LIBASSERTION_LOCATION);
        return;
    }
    auto nested = nestedMailboxes(oldName);
    // The name is set before the signal, because onMailboxRenamed() takes the new name from the
    // folder when it writes the row and moves the reader.
    root->setFullName(newName);
    Q_EMIT mailboxRenamed(root, oldName);
    // Shorter names first, so a parent is announced under its new name before the folders inside
    // it.
    std::stable_sort(
        nested.begin(), nested.end(), [](const QSharedPointer<Mailbox>& left, const QSharedPointer<Mailbox>& right) {
            return left->fullName().size() < right->fullName().size();
        });
    for (const auto& child : qAsConst(nested)) {
        const QString old = child->fullName();
        // Keeps the part after the old name. Renaming "Work" to "Jobs" turns "Work/A/B" into
        // "Jobs" plus the last 8 - 4 = 4 characters, "/A/B", which gives "Jobs/A/B".
        child->setFullName(newName + old.right(old.size() - oldName.size()));
        Q_EMIT mailboxRenamed(child, old);
    }
}

// Subscriptions and shared folders.

void FolderManager::addSubscription(const QVector<QString>& names)
{
    QMutexLocker locker(&m_lock);
    // Local folders change only after the server has answered. Mode and names are read back from
    // the finished transaction; if the cast gave null, the name list is empty and a successful
    // answer changes nothing.
    m_agent->startTransaction(new tran_MailboxSubUpdate(names, true, this, [this](Transaction* t) {
        const auto* update = dynamic_cast<tran_MailboxSubUpdate*>(t);
        const bool success = t->isSuccess();
        const bool add = update && update->isAddMode();
        const QVector<QString> names = update ? update->mailboxes() : QVector<QString>();
        const TransactionErrorInfo info(t);
        post([this, success, add, names, info]() { onSubscriptionUpdated(success, add, names, info); });
    }));
}

void FolderManager::removeSubscription(const QVector<QString>& names)
{
    QMutexLocker locker(&m_lock);
    m_agent->startTransaction(new tran_MailboxSubUpdate(names, false, this, [this](Transaction* t) {
        const auto* update = dynamic_cast<tran_MailboxSubUpdate*>(t);
        const bool success = t->isSuccess();
        const QVector<QString> names = update ? update->mailboxes() : QVector<QString>();
        const TransactionErrorInfo info(t);
        post([this, success, names, info]() { onSubscriptionUpdated(success, false, names, info); });
    }));
}

void FolderManager::removeSubscription(const QString& name)
{
    removeSubscription(QVector<QString> { name });
}

// Brings the folders in line with a subscription change the server accepted. When adding, names
// that already have a reader are skipped; when removing, names without one are, and the folders
// nested below a removed folder go with it.
void FolderManager::onSubscriptionUpdated(
    bool success, bool add, const QVector<QString>& names, const TransactionErrorInfo& info)
{
    QMutexLocker locker(&m_lock);
    if (!success) {
        emitRequestError(
            tr("Failed to update %1 subscriptions").arg(objectTypeByFolderClass(folderClass())), QString(), info);
        return;
    }
    for (const QString& name : names) {
        if (add) {
            if (m_readers.contains(name)) {
                continue;
            }
            auto folder = QSharedPointer<Mailbox>::create(name);
            // With this state onMailboxAdded() opens the reader at once and does not wait for the
            // next listing.
            folder->setObjectState(ObjectState::osSynced);
            if (!_mailboxDbProvider->insert(folder)) {
                emitDbError(_mailboxDbProvider->lastError());
                // A failed insert ends the loop: the names before it stay added, and those after
                // it are not tried.
                return;
            }
            Q_EMIT mailboxAdded(folder);
        } else if (FolderReaderInterface* reader = m_readers.value(name)) {
            if (reader->folder()) {
                autoRemoveMailbox(reader->folder());
            }
        }
    }
}

// Answers from the readers at hand, without asking the server. The prefix is compared as plain
// text: "~team" also matches "~teamwork/Plans", while "~team/" does not. An empty prefix matches
// all names.
QVector<QString> FolderManager::subscriptionsFor(const QString& prefix) const
{
    QVector<QString> result;
    for (const auto& entry : readerSnapshot()) {
        const QString name = entry.second ? entry.second->fullName() : QString();
        if (name.startsWith(prefix)) {
            result.append(name);
        }
    }
    return result;
}

void FolderManager::resolveSharedFolders(const QString& peer)
{
    QMutexLocker locker(&m_lock);
    const QString filter = QStringLiteral("~%1/*").arg(peer);
    m_agent->startTransaction(new tran_FilteredMailboxList(filter, folderClass(), this, [this](Transaction* t) {
        const auto* list = dynamic_cast<tran_FilteredMailboxList*>(t);
        if (!list) {
            KLOG_CRITICAL(defaultLog(), "Dynamic cast failed!");
            return;
        }
        const bool success = t->isSuccess();
        const QString sent = list->filter();
        const QVector<QString> folders = list->folders();
        const TransactionErrorInfo info(t);
        post([this, success, sent, folders, info]() { onFilteredMailboxList(success, sent, folders, info); });
    }));
}

void FolderManager::onFilteredMailboxList(
    bool success, const QString& filter, const QVector<QString>& folders, const TransactionErrorInfo& info)
{
    QMutexLocker locker(&m_lock);
    if (!success) {
        emitRequestError(
            tr("Failed to get %1 subscriptions list").arg(objectTypeByFolderClass(folderClass())), filter, info);
        return;
    }
    // The filter goes out with the names so that a receiver can tell which request is answered.
    // The folders are only reported here; they get no row and no reader.
    Q_EMIT sharedReceived(filter, QStringList(folders.cbegin(), folders.cend()));
}

// The subscribed name serves as the filter of a listing, so the folder comes in through
// onMailboxInHandler() like any other, with its rights and class checked there.
void FolderManager::onSubMailboxInHandler(const QString& name)
{
    readMailboxList(name);
}

void FolderManager::requestAccountRights(const QSet<QString>& accounts)
{
    Q_UNUSED(accounts)
}

void FolderManager::sendAccessNotice(const QString& folderName, const QStringList& receivers)
{
    if (!m_agent) {
        return;
    }
    // The cast gives null both when there is no plugin and when the plugin does not offer this
    // interface; in either case no notice is sent.
    if (auto* sender = dynamic_cast<IAccessNoticeSender*>(m_agent->pluginOfModule(AgentModules::Module::Mail))) {
        sender->sendACLMail(domainType(), folderName, receivers);
    }
}

// Folder commands.

void FolderManager::wireCommand(MailboxCommand* command)
{
    // Passing folderAdded on as mailboxAdded also runs onMailboxAdded(), so a folder announced by
    // a command gets its reader the same way as one from the server's list.
    connect(command, &MailboxCommand::folderAdded, this, &FolderManager::mailboxAdded);
    connect(command, &MailboxCommand::folderUpdated, this, &FolderManager::mailboxUpdated);
    connect(command, &AbstractCommand::error, this, &FolderManager::error);
}

// Relies on the folder having been announced before, so that its reader exists. Without a reader
// it only logs a warning, and the subscription below is skipped too.
void FolderManager::commonSuccessStep(const QSharedPointer<Mailbox>& folder)
{
    QMutexLocker locker(&m_lock);
    const QString folderName = folder->fullName();
    FolderReaderInterface* reader = m_readers.value(folderName);
    if (!reader) {
        KLOG_WARNING(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(
                         m_agent ? m_agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>()),
            "'MailboxCreate' command finished successfuly, but 'FolderReaderInterface' doesn't exist!");
        return;
    }
    reader->open();
    // Names beginning with "~" are folders of another account, in the same form that
    // resolveSharedFolders() asks for, and these are also subscribed to.
    if (folderName.startsWith(QLatin1Char('~'))) {
        addSubscription(QVector<QString> { folderName });
    }
}

// The name check covers the folders known here, not those on the server. A new folder starts as
// osNew and gets neither row nor reader in this method; that is left to the command and the
// signals it sends.
void FolderManager::createMailbox(const QString& name)
{
    QMutexLocker locker(&m_lock);
    if (m_readers.contains(name)) {
        const NotificationError notification(tr("Failed to create %1").arg(objectTypeByFolderClass(folderClass())),
            tr("This name '%1' already exists.").arg(name));
        KLOG_CRITICAL(
            defaultLog(), "{} {} {}", notification.header(), notification.text(), notification.detailsToString());
        Q_EMIT error(notification);
        return;
    }
    auto folder = QSharedPointer<Mailbox>::create(name);
    folder->setObjectState(ObjectState::osNew);
    if (auto* command = createFolderCommand<MailboxCreate>(folder)) {
        command->exec();
    }
}

void FolderManager::renameMailbox(QSharedPointer<Mailbox> folder, const QString& newName)
{
    if (!folder) {
        return;
    }
    const QString name = folder->fullName();
    if (name == QLatin1String("INBOX")) {
        // The inbox keeps its name on the server; only the name shown changes.
        if (auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
            prefs->setValue(QStringLiteral("InboxDisplay"), newName, true);
        }
        // The folder keeps its name, so onMailboxRenamed() writes the row, puts the reader back
        // under the same key "INBOX" and opens it, while other listeners learn that the shown name
        // may have changed.
        Q_EMIT mailboxRenamed(folder, name);
        return;
    }
    if (newName == name) {
        KLOG_WARNING(defaultLog(), "Trying to rename yourself {}", newName);
        return;
    }
    // The folder object keeps its old name at this point; the command gets both names.
    if (auto* command = createFolderCommand<MailboxRename>(folder, name, newName)) {
        command->exec();
    }
}

void FolderManager::removeMailbox(QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&m_lock);
    if (auto* command = createFolderCommand<MailboxRemove>(folder)) {
        command->exec();
    }
}

// Sends the new access list for a folder and, if recursive, for the folders below it first. Each
// gets the same list and the same difference, but only the command of the folder itself leads to a
// notice, so one call does not send a notice for each nested folder.
void FolderManager::updateMailboxACL(
    QSharedPointer<Mailbox> folder, const ACLData& acl, const ACLData& difference, bool recursive)
{
    QMutexLocker locker(&m_lock);
    if (!folder) {
        return;
    }
    if (recursive) {
        for (const auto& nested : nestedMailboxes(folder->fullName())) {
            if (auto* command = createFolderCommand<MailboxACL>(nested)) {
                command->setAcl(acl);
                command->setACLDifference(difference);
                command->exec();
            }
        }
    }
    auto* command = createFolderCommand<MailboxACL>(folder);
    if (!command) {
        return;
    }
    command->setAcl(acl);
    command->setACLDifference(difference);
    const QStringList receivers = ACLData::receivers(difference);
    // Connected before exec(), so a success reported during that call is not missed. The lambda
    // takes the lock itself because it may run after this method has returned, and it reads the
    // folder's name at that moment, so a rename in between is respected.
    connect(command, &AbstractCommand::succeeded, this, [this, folder, receivers]() {
        QMutexLocker locker(&m_lock);
        sendAccessNotice(folder->fullName(), receivers);
    });
    command->exec();
}

void FolderManager::markSeenMailbox(QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&m_lock);
    // With no unseen items there is nothing to change, so no command is made.
    if (!folder || folder->getUnseen() == 0) {
        return;
    }
    if (auto* command = createFolderCommand<MailboxMarkSeen>(folder)) {
        command->exec();
    }
}

// Replays folder creations queued in the journal. They are selected by command and not by folder,
// since folders that have not been stored share the key 0.
void FolderManager::syncMailboxCreateCommands()
{
    QMutexLocker locker(&m_lock);
    if (!m_journal) {
        return;
    }
    const auto rows = m_journal->selectByCommand(QStringLiteral("create"));
    if (m_journal->isError()) {
        KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(m_journal->lastError()).toQString());
        return;
    }
    decltype(m_replay)::Rules rules;
    // A folder still to be created has no row of its own: the journal row names it.
    rules.find = [](const OfflineChange& row) {
        auto folder = QSharedPointer<Mailbox>::create(row.param());
        folder->setObjectState(ObjectState::osNew);
        return std::optional(folder);
    };
    rules.report = [this](const QSqlError& error) { emitDbError(error); };
    m_replay.replay(rows, *m_journal, rules);
}

// Replays the queued changes of one folder. It does nothing unless the agent is authorized and the
// folder is marked osChanged or osRemoved, so calling it for a synced folder costs no query.
void FolderManager::syncMailboxCommands(QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&m_lock);
    if (!m_agent || m_agent->state() != XIMSSAgent::Authorized || !folder || !m_journal) {
        return;
    }
    const ObjectState state = folder->getObjectState();
    if (state != ObjectState::osChanged && state != ObjectState::osRemoved) {
        return;
    }
    const auto rows = m_journal->select(qMakePair(QStringLiteral("IID"), QVariant(folder->getIID())));
    if (m_journal->isError()) {
        KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(m_journal->lastError()).toQString());
        return;
    }
    using Replay = decltype(m_replay);
    Replay::Rules rules;
    // Every row acts on the object that was passed in, so a row sees the name and state left by
    // the one before it. The folder is captured by reference, which makes this rule valid only
    // during this call.
    rules.find = [&folder](const OfflineChange&) { return std::optional(folder); };
    // Creations are replayed by syncMailboxCreateCommands().
    rules.check = [](const Replay::Change& row, const Replay::RecordPointer&) {
        // For a folder with the key 0 the query can also return creations of other folders. Wait
        // keeps those from being run against this folder; the other commands run.
        return row->command() == QLatin1String("create") ? Replay::Verdict::Wait : Replay::Verdict::Run;
    };
    rules.report = [this](const QSqlError& error) { emitDbError(error); };
    m_replay.replay(rows, *m_journal, rules);
}
