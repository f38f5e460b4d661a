#include "Mail/MailboxReader.h"

#include "Agent/XIMSSAgent.h"
#include "Database/UpdateWhenChanged.h"
#include "Folders/MailboxDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/MailDbProvider.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/ObjectState.h"

#include <LibAssertion/Assert.h>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <optional>
#include <utility>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

namespace {

Kestrune::Logger defaultLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

MailboxReader::MailboxReader(XIMSSAgent* agent, const QSqlDatabase& database, QSharedPointer<Mailbox> folder,
    const QDateTime& endDt, QObject* parent)
    : FolderReader(agent, std::move(folder), parent)
    , m_database(database)
    , m_endDt(endDt)
{
    // The folder record comes from the folder's row (or is new, never read): its marks are
    // what the row holds.
    if (const auto mailbox = FolderReader::folder()) {
        m_storedUidNext = mailbox->getUidNext();
        m_storedLoadingIndex = mailbox->getLoadingIndex();
    }
    // Emitted on the worker, these reach the reader's thread queued and in order; emitted
    // on the reader's thread, directly.
    connect(this, &FolderReader::browsePackageFinished, this, [this]() { savePackage(false); });
    connect(this, &FolderReader::syncFinished, this, [this]() { savePackage(true); });
    connect(this, &FolderReader::folderOpened, this, &MailboxReader::downloadDetails);
}

MailboxReader::~MailboxReader()
{
    closeGate();
}

void MailboxReader::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    QMutexLocker locker(&mutex());
    const QString text = info.toQString();
    // The same failure again, before the store took a window: told once already.
    if (text == m_lastStoreError) {
        return;
    }
    m_lastStoreError = text;
    locker.unlock();
    KLOG_CRITICAL(defaultLog(), "{}", text);
    Q_EMIT error(createNotificationError(info));
}

bool MailboxReader::mayBrowseOn() const
{
    QMutexLocker locker(&mutex());
    return !m_storeFailing;
}

bool MailboxReader::isStoreFailing() const
{
    QMutexLocker locker(&mutex());
    return m_storeFailing;
}

void MailboxReader::storeFailed()
{
    QMutexLocker locker(&mutex());
    // The pause grows until a window is stored again.
    m_storeRetryMs = m_storeRetryMs > 0 ? qMin(m_storeRetryMs * 2, StoreRetryMaxMs) : StoreRetryFirstMs;
    m_storeFailing = true;
    KLOG_WARNING(logger(), "Mailbox '{}' is read on in {} ms: the store did not take a window.", folder()->fullName(),
        m_storeRetryMs);
    QTimer::singleShot(m_storeRetryMs, this, &MailboxReader::retryStore);
}

void MailboxReader::retryStore()
{
    QMutexLocker locker(&mutex());
    if (!m_storeFailing) {
        return;
    }
    m_storeFailing = false;
    const auto mailbox = folder();
    // A folder closed meanwhile reads on by its next open. One that the browse marked loaded
    // while its last windows were still on their way to the store lacks the dropped windows:
    // it reads them again too.
    if (mailbox->getState() != Mailbox::Loading && mailbox->getState() != Mailbox::Loaded) {
        return;
    }
    // The windows after the stored marks were dropped: read them again.
    if (m_storedUidNext >= 0) {
        mailbox->setUidNext(m_storedUidNext);
        mailbox->setLoadingIndex(m_storedLoadingIndex);
    } else {
        mailbox->setLoadingIndex(mailbox->getMessages() - 1);
    }
    resumeBrowse();
}

bool MailboxReader::isFolderOpen() const
{
    return folder() && folder()->isOpened();
}

bool MailboxReader::isConnected() const
{
    return agent() && agent()->state() == XIMSSAgent::Authorized;
}

void MailboxReader::initFromDb()
{
    QMutexLocker locker(&mutex());
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    MailDbProvider mails(m_database);
    const qint64 count = mails.selectCount(qMakePair(QStringLiteral("Mailbox"), QVariant(folder()->fullName())));
    if (mails.isError() || count < 0) {
        emitDbError(mails.lastError());
        return;
    }
    setFilesCount(static_cast<int>(count));
    MailOfflineChangesDbProvider journal(m_database);
    const auto changes = journal.selectBy(folder()->fullName());
    if (journal.isError()) {
        emitDbError(journal.lastError());
        return;
    }
    for (const auto& change : changes) {
        if (!MailOfflineChangesDbProvider::isCreation(change->command())) {
            continue;
        }
        const auto email = mails.select(QList<QVariant> { change->iid() });
        if (mails.isError()) {
            emitDbError(mails.lastError());
            continue;
        }
        // The journal query joins the message row; one gone in between is skipped.
        if (email) {
            m_offlineEmails.insert(email->getMessageId(), email);
        }
    }
    // A message made here whose send or save was done before the client stopped has no
    // journal row any more, and still no UID: its server copy is merged into it all the same.
    const auto withoutUid = mails.selectWithoutUid(folder()->fullName());
    if (mails.isError()) {
        emitDbError(mails.lastError());
        return;
    }
    for (const auto& email : withoutUid) {
        if (!email->getMessageId().isEmpty() && !m_offlineEmails.contains(email->getMessageId())) {
            m_offlineEmails.insert(email->getMessageId(), email);
        }
    }
}

int MailboxReader::storedUidNext() const
{
    QMutexLocker locker(&mutex());
    return m_storedUidNext;
}

int MailboxReader::storedLoadingIndex() const
{
    QMutexLocker locker(&mutex());
    return m_storedLoadingIndex;
}

bool MailboxReader::updateFolderDB()
{
    if (QThread::currentThread() != thread()) {
        onOwnThread(this, [this]() { writeFolderRow(); });
        return true;
    }
    return writeFolderRow();
}

bool MailboxReader::changeFolderRow()
{
    // Inside a package the row is written once, before its commit.
    if (m_deferFolderRow) {
        m_folderRowDirty = true;
        return true;
    }
    return writeFolderRow();
}

bool MailboxReader::writeFolderRow()
{
    QMutexLocker locker(&mutex());
    // The record runs ahead of the stored rows while windows are on their way: the row takes
    // its counters and the stored marks.
    auto row = QSharedPointer<Mailbox>::create(*folder());
    row->setUidNext(m_storedUidNext);
    row->setLoadingIndex(m_storedLoadingIndex);
    MailboxDbProvider table(QStringLiteral("Mailboxes"), m_database);
    if (!table.update(row)) {
        emitDbError(table.lastError());
        return false;
    }
    return true;
}

bool MailboxReader::updateAllToLoadingServer()
{
    const auto mark = [this]() {
        QMutexLocker locker(&mutex());
        MailDbProvider mails(m_database);
        if (!mails.updateObjectStateForSync(folder()->fullName(), ObjectState::osNeedSyncServer)) {
            emitDbError(mails.lastError());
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

void MailboxReader::readDetails(QSharedPointer<InMsg_FolderReport> report)
{
    QMutexLocker locker(&mutex());
    // The server's zone is looked up once for each package rather than for every report.
    QTimeZone zone;
    bool lookUp = false;
    {
        QMutexLocker packageLocker(&m_packageLock);
        lookUp = m_package.isEmpty() || !m_packageZone.isValid();
        zone = m_packageZone;
    }
    if (lookUp) {
        auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr;
        zone = prefs ? prefs->serverTimeZone() : QTimeZone::utc();
        QMutexLocker packageLocker(&m_packageLock);
        m_packageZone = zone;
    }
    auto email = QSharedPointer<EMail>::create(report->rawXml(), zone);
    if (email->getContentType().contains(QLatin1String("text/x-vcard"))) {
        KLOG_DEBUG(logger(), "Received Email is VCard!");
        return;
    }
    email->setObjectState(ObjectState::osSynced);
    email->setMailboxName(folder()->fullName());
    QMutexLocker packageLocker(&m_packageLock);
    m_package.append(email);
}

void MailboxReader::endPackage()
{
    // Ended even when empty: each ended package answers one browsePackageFinished or
    // syncFinished, in order. It carries the marks that the window has reached (the caller
    // holds the big mutex and has just moved them).
    const auto mailbox = folder();
    Package ended;
    ended.uidNext = mailbox->getUidNext();
    ended.loadingIndex = mailbox->getLoadingIndex();
    QMutexLocker packageLocker(&m_packageLock);
    ended.emails = std::exchange(m_package, {});
    m_endedPackages.enqueue(ended);
}

MailboxReader::Package MailboxReader::takePackage()
{
    {
        QMutexLocker packageLocker(&m_packageLock);
        if (!m_endedPackages.isEmpty()) {
            return m_endedPackages.dequeue();
        }
    }
    QMutexLocker locker(&mutex());
    Package partial;
    partial.uidNext = m_storedUidNext;
    partial.loadingIndex = m_storedLoadingIndex;
    QMutexLocker packageLocker(&m_packageLock);
    partial.emails = std::exchange(m_package, {});
    return partial;
}

void MailboxReader::removeItem(QSharedPointer<InMsg_FolderReport> report)
{
    const int uid = report->uid();
    onOwnThread(this, [this, uid]() {
        QMutexLocker locker(&mutex());
        MailDbProvider mails(m_database);
        const auto email = mails.selectByUid(folder()->fullName(), uid);
        if (mails.isError()) {
            emitDbError(mails.lastError());
            return;
        }
        if (!email) {
            return;
        }
        m_headersInFlight.removeAll(uid);
        m_detailsInFlight.removeAll(uid);
        localRemove(email);
    });
}

void MailboxReader::fetchHeadersFor(QSharedPointer<EMail> email)
{
    QMutexLocker locker(&mutex());
    if (!email || !isFolderOpen() || !isConnected() || email->getObjectState() != ObjectState::osNeedSyncServer
        || m_headersInFlight.contains(email->uid())) {
        return;
    }
    email->setObjectState(ObjectState::osWaitServer);
    m_headersInFlight.append(email->uid());
    agent()->startTransaction(new tran_FolderBrowseByItem<EMail>(Transaction::Low, folder(), email,
        gated([this](QSharedPointer<InMsg_FolderReport> report) { processMailFolderReport(report); }), this,
        gated([this](Transaction* transaction) { onMailFolderBrowse(transaction); })));
}

void MailboxReader::processMailFolderReport(QSharedPointer<InMsg_FolderReport> report)
{
    QMutexLocker locker(&mutex());
    m_headersInFlight.removeOne(report->uid());
    processFolderReport(report);
}

void MailboxReader::onMailFolderBrowse(Transaction* transaction)
{
    auto* browse = dynamic_cast<tran_FolderBrowseByItem<EMail>*>(transaction);
    LIB_ASSERT(browse, "tran_FolderBrowseByItem<EMail>");
    if (!browse || !browse->item()) {
        LIB_ASSERT(false, "email");
        return;
    }
    const QSharedPointer<EMail> email = browse->item();
    const bool success = transaction->isSuccess();
    if (!success) {
        onTransactionError(transaction);
    }
    onOwnThread(this, [this, email, success]() {
        QMutexLocker locker(&mutex());
        if (success) {
            // No report came for the UID: the server no longer has the message.
            if (m_headersInFlight.contains(email->uid())) {
                m_headersInFlight.removeAll(email->uid());
                localRemove(email);
            }
            endPackage();
            Q_EMIT browsePackageFinished();
            return;
        }
        email->setObjectState(ObjectState::osNeedSyncServer);
        MailDbProvider mails(m_database);
        if (!mails.updateObjectState(email->getIID(), ObjectState::osNeedSyncServer)) {
            emitDbError(mails.lastError());
        }
        Q_EMIT fileUpdated(email);
        m_headersInFlight.removeAll(email->uid());
    });
}

void MailboxReader::fetchDetailsFor(QSharedPointer<EMail> email)
{
    QMutexLocker locker(&mutex());
    if (!email || !isFolderOpen()) {
        return;
    }
    const int uid = email->uid();
    if (m_detailsInFlight.contains(uid)) {
        KLOG_DEBUG(logger(), "Already waiting details for Email (folder: {} uid: {})", folder()->fullName(), uid);
        return;
    }
    if (!email->getPlainText().isEmpty()) {
        KLOG_DEBUG(logger(), "Email (folder: {} uid: {}) already has details downloaded.", folder()->fullName(), uid);
        return;
    }
    if (!isConnected()) {
        return;
    }
    m_detailsInFlight.append(uid);
    agent()->startTransaction(
        new tran_FolderRead<EMail>(folder()->getFetchViewName(), email, static_cast<int>(email->size()),
            gated([this, email](QSharedPointer<InMsg_FolderMessage> message) { updateEmailDetails(email, message); }),
            this, gated([this](Transaction* transaction) { onDetailsRead(transaction); })));
}

void MailboxReader::updateEmailDetails(QSharedPointer<EMail> email, QSharedPointer<InMsg_FolderMessage> message)
{
    if (email && message) {
        email->update(message);
    }
}

void MailboxReader::onDetailsRead(Transaction* transaction)
{
    auto* read = dynamic_cast<tran_FolderRead<EMail>*>(transaction);
    LIB_ASSERT(read, "tran_FolderRead<EMail>");
    if (!read || !read->item()) {
        LIB_ASSERT(false, "email");
        return;
    }
    const QSharedPointer<EMail> email = read->item();
    const bool success = transaction->isSuccess();
    // Stopped by this client itself (the account going off line or quitting): nothing failed,
    // and the body is asked for again when the message is next shown.
    const TransactionErrorInfo info(transaction);
    // So is a read that the connection's end broke (a server restart): the message's next
    // showing asks again.
    const bool stopped = !success && (transaction->isCanceled() || info.isBreakNetworkError());
    onOwnThread(this, [this, email, success, stopped, info]() {
        QMutexLocker locker(&mutex());
        m_detailsInFlight.removeAll(email->uid());
        email->setMailboxName(folder()->fullName());
        if (stopped) {
            KLOG_INFO(logger(), "The body read of Email (folder: {}, uid: {}) was stopped", folder()->fullName(),
                email->uid());
            return;
        }
        KLOG_DEBUG(
            logger(), "Details has been loaded for Email (folder: {}, uid: {})", folder()->fullName(), email->uid());
        if (!success) {
            if (isLeavingFolder(email)) {
                // Moved or removed by a change of the user's (the replay's, as a rule) while
                // its body was asked for: nothing the user needs to hear of.
                KLOG_INFO(logger(), "The body read of Email (folder: {}, uid: {}) failed as it left the folder",
                    folder()->fullName(), email->uid());
                return;
            }
            Q_EMIT error(NotificationError(tr("Failed to load email"), email->getSubject(), info));
            return;
        }
        MailDbProvider mails(m_database);
        if (!mails.updateDetails(email)) {
            emitDbError(mails.lastError());
        }
        Q_EMIT fileUpdated(email);
        Q_EMIT fileUpdatedDetails(email);
    });
}

bool MailboxReader::isLeavingFolder(const QSharedPointer<EMail>& email) const
{
    MailDbProvider mails(m_database);
    const auto stored = mails.selectByUid(folder()->fullName(), email->uid());
    if (mails.isError()) {
        return false;
    }
    if (!stored) {
        return true;
    }
    MailOfflineChangesDbProvider journal(m_database);
    const auto queued = journal.selectBy(stored->getIID());
    return std::any_of(queued.cbegin(), queued.cend(), [](const auto& change) {
        return change->command() == QLatin1String("moveTo") || change->command() == QLatin1String("remove");
    });
}

void MailboxReader::downloadDetails()
{
    QMutexLocker locker(&mutex());
    if (!isFolderOpen() || !isConnected()) {
        return;
    }
    MailDbProvider mails(m_database);
    const auto emails = mails.selectFromMailboxAndFilterByDateAndDetails(folder(), m_endDt);
    if (mails.isError()) {
        emitDbError(mails.lastError());
        return;
    }
    for (const auto& email : emails) {
        fetchDetailsFor(email);
    }
}

void MailboxReader::setEndDt(const QDateTime& endDt)
{
    QMutexLocker locker(&mutex());
    m_endDt = endDt;
}

void MailboxReader::savePackage(bool fetchDetails)
{
    const Package taken = takePackage();
    {
        QMutexLocker locker(&mutex());
        // While the store fails, the windows on their way are dropped: they are read again.
        if (m_storeFailing
            || (taken.emails.isEmpty() && taken.uidNext == m_storedUidNext
                && taken.loadingIndex == m_storedLoadingIndex)) {
            return;
        }
    }
    if (!addOrUpdateEmail(taken)) {
        storeFailed();
        return;
    }
    {
        QMutexLocker locker(&mutex());
        m_lastStoreError.clear();
        m_storeRetryMs = 0;
    }
    const auto& package = taken.emails;
    QMutexLocker locker(&mutex());
    // The end date as a moment, once: comparing local date-times one by one converts
    // the end date again for every message.
    const bool bounded = m_endDt.isValid();
    const qint64 end = bounded ? m_endDt.toMSecsSinceEpoch() : 0;
    for (const auto& email : package) {
        if (!email->getPlainText().isEmpty()) {
            continue;
        }
        const QDateTime date = email->dateTime();
        if (fetchDetails || !bounded || (date.isValid() && end < date.toMSecsSinceEpoch())) {
            fetchDetailsFor(email);
        }
    }
}

bool MailboxReader::addOrUpdateEmail(const Package& package)
{
    const QVector<QSharedPointer<EMail>>& emails = package.emails;
    // Only this thread uses the connection: the mutex (which the worker needs for each
    // report it reads) is let go while the package's rows are looked up, written and
    // committed, and held while the members and the folder's counters change.
    QMutexLocker locker(&mutex());
    UpdateWhenChanged<MailDbProvider> mails(m_database);
    if (!m_database.transaction()) {
        emitDbError(m_database.lastError());
        return false;
    }
    // The folder's counters change in memory as the rows are written; a package that is
    // rolled back leaves them as they were, like its rows.
    const int unseenBefore = folder()->getUnseen();
    const int uidNextBefore = m_storedUidNext;
    const int loadingIndexBefore = m_storedLoadingIndex;
    m_folderRowDirty = false;
    m_deferFolderRow = true;
    const auto fail = [&]() {
        m_database.rollback();
        m_deferFolderRow = false;
        m_folderRowDirty = false;
        folder()->setUnseen(unseenBefore);
        m_storedUidNext = uidNextBefore;
        m_storedLoadingIndex = loadingIndexBefore;
        return false;
    };

    // Which of the package's UIDs the folder holds already, in one look-up instead of
    // one per message; most of a first browse is new. A package of one message (a report
    // of one change) reads its row straight away instead.
    const bool single = emails.size() == 1;
    QSet<int> storedUids;
    if (!single) {
        QVector<int> uids;
        uids.reserve(emails.size());
        for (const auto& fresh : emails) {
            uids.append(fresh->uid());
        }
        bool lookedUp = false;
        const QString mailboxName = folder()->fullName();
        locker.unlock();
        storedUids = mails.selectStoredUids(mailboxName, uids, &lookedUp);
        locker.relock();
        if (!lookedUp) {
            KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(mails.lastError()).toQString());
            return fail();
        }
    }

    // New rows are written together with one statement; they are written before a row
    // of the same UID is looked up again (a package may hold a message twice).
    QVector<QSharedPointer<EMail>> pending;
    QSet<int> pendingUids;
    QSet<int> writtenUids;
    QVector<QSharedPointer<EMail>> added;
    int count = filesCount();
    const auto insertPending = [&]() {
        if (pending.isEmpty()) {
            return true;
        }
        locker.unlock();
        const bool inserted = mails.insertOrReplace(QStringLiteral("INSERT"), pending.cbegin(), pending.cend());
        locker.relock();
        if (!inserted) {
            const QSqlError failure = mails.lastError();
            fail();
            emitDbError(failure);
            return false;
        }
        added += pending;
        writtenUids += pendingUids;
        pending.clear();
        pendingUids.clear();
        return true;
    };

    for (const auto& fresh : emails) {
        const QString messageId = fresh->getMessageId();
        const auto local = messageId.isEmpty() ? QSharedPointer<EMail>() : m_offlineEmails.take(messageId);
        if (local) {
            if (!updateOldEmail(mails, local, fresh, false) || !confirmCreation(local)) {
                return fail();
            }
            m_confirmed.insert(local->getIID());
            Q_EMIT fileUpdated(local);
            continue;
        }
        const int uid = fresh->uid();
        if (pendingUids.contains(uid) && !insertPending()) {
            return false;
        }
        QSharedPointer<EMail> stored;
        if (single || storedUids.contains(uid) || writtenUids.contains(uid)) {
            stored = mails.selectByUid(folder()->fullName(), uid);
            if (mails.isError()) {
                KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(mails.lastError()).toQString());
                return fail();
            }
        }
        if (stored) {
            if (!updateOldEmail(mails, stored, fresh, true)) {
                return fail();
            }
            Q_EMIT fileUpdated(stored);
            KLOG_DEBUG(logger(), "Email (iid: {}) has been updated!", stored->getIID());
            continue;
        }
        fresh->setObjectState(ObjectState::osSynced);
        pending.append(fresh);
        pendingUids.insert(uid);
        ++count;
        if (!fresh->isSeen()) {
            folder()->increaseUnseen();
            m_folderRowDirty = true;
        }
    }
    if (!insertPending()) {
        return false;
    }
    // The window's marks go into the folder's row with its rows.
    if (package.uidNext != m_storedUidNext || package.loadingIndex != m_storedLoadingIndex) {
        m_storedUidNext = package.uidNext;
        m_storedLoadingIndex = package.loadingIndex;
        m_folderRowDirty = true;
    }
    m_deferFolderRow = false;
    if (m_folderRowDirty && !writeFolderRow()) {
        return fail();
    }
    m_folderRowDirty = false;
    locker.unlock();
    const bool committed = m_database.commit();
    locker.relock();
    if (!committed) {
        const QSqlError failure = m_database.lastError();
        fail();
        emitDbError(failure);
        return false;
    }
    setFilesCount(count);
    locker.unlock();
    if (!added.isEmpty()) {
        Q_EMIT fileListAdded(added);
    }
    return true;
}

bool MailboxReader::confirmCreation(const QSharedPointer<EMail>& local)
{
    MailOfflineChangesDbProvider journal(m_database);
    const int iid = local->getIID();
    if (!journal.deleteBy(iid, QStringLiteral("send")) || !journal.deleteBy(iid, QStringLiteral("save"))) {
        emitDbError(journal.lastError());
        return false;
    }
    const qint64 left = journal.selectCount(qMakePair(QStringLiteral("IID"), QVariant(iid)));
    if (journal.isError() || left < 0) {
        emitDbError(journal.lastError());
        return false;
    }
    if (left > 0 || local->getObjectState() == ObjectState::osSynced) {
        return true;
    }
    MailDbProvider mails(m_database);
    if (!mails.updateObjectState(iid, ObjectState::osSynced)) {
        emitDbError(mails.lastError());
        return false;
    }
    local->setObjectState(ObjectState::osSynced);
    return true;
}

bool MailboxReader::updateOldEmail(
    UpdateWhenChanged<MailDbProvider>& mails, QSharedPointer<EMail> stored, QSharedPointer<EMail> fresh, bool keepBody)
{
    if (fresh->isSeen() && !stored->isSeen()) {
        folder()->decreaseUnseen();
        if (!changeFolderRow()) {
            return false;
        }
    } else if (!fresh->isSeen() && stored->isSeen()) {
        folder()->increaseUnseen();
        if (!changeFolderRow()) {
            return false;
        }
    }
    const int iid = stored->getIID();
    const bool notification = stored->hasDeliveryNotification();
    // A message with a change still queued (or refused) keeps that state: the server copy
    // does not hold the change yet, and the state is what sends the user to it.
    const ObjectState before = stored->getObjectState();
    const ObjectState state
        = before == ObjectState::osChanged || before == ObjectState::osError ? before : ObjectState::osSynced;
    // A message whose own content is still queued for the server (a draft saved again while the
    // answer to its last save was on the way, an edited message) keeps that content: the server's
    // copy is the older one, and a replay after a restart sends what the row holds.
    bool contentQueued = false;
    if (before == ObjectState::osChanged) {
        MailOfflineChangesDbProvider journal(m_database);
        const auto queued = journal.selectBy(iid);
        if (journal.isError()) {
            emitDbError(journal.lastError());
            return false;
        }
        contentQueued = std::any_of(queued.cbegin(), queued.cend(),
            [](const auto& change) { return MailOfflineChangesDbProvider::carriesContent(change->command()); });
    }
    if (contentQueued) {
        stored->setFlags(fresh->getFlags());
    } else if (!fresh->getDetails().isEmpty()) {
        *stored = *fresh;
    } else {
        stored->copyHeaders(*fresh);
        if (keepBody) {
            fresh->setPlainText(stored->getPlainText());
            fresh->setFiles(stored->getFiles());
        }
    }
    for (const auto& email : { stored, fresh }) {
        email->setIID(iid);
        email->setObjectState(state);
        email->setDeliveryNotification(notification);
    }
    // A report that repeats what the row holds (a message read again) writes nothing.
    if (!mails.updateChanged(stored)) {
        emitDbError(mails.lastError());
        return false;
    }
    return true;
}

bool MailboxReader::localRemove(QSharedPointer<EMail> email)
{
    return leaveFolder(email, [this](const QSharedPointer<EMail>& leaving) -> std::optional<QSqlError> {
        MailDbProvider mails(m_database);
        MailOfflineChangesDbProvider journal(m_database);
        if (!mails.remove(leaving)) {
            return mails.lastError();
        }
        if (!journal.deleteBy(leaving->getIID())) {
            return journal.lastError();
        }
        return std::nullopt;
    });
}

std::optional<bool> MailboxReader::handOver(QSharedPointer<EMail> email, const QString& destination, qint64 doneChange)
{
    bool wentOver = false;
    const bool done = leaveFolder(email, [&](const QSharedPointer<EMail>& leaving) -> std::optional<QSqlError> {
        const auto run = [this](const QString& sql, const QVariantList& values) -> std::optional<QSqlError> {
            QSqlQuery query(m_database);
            query.prepare(sql);
            for (const QVariant& value : values) {
                query.addBindValue(value);
            }
            return query.exec() ? std::nullopt : std::optional<QSqlError>(query.lastError());
        };
        if (const auto failed
            = run(QStringLiteral("DELETE FROM \"Mails_OfflineChanges\" WHERE \"ID\" = ?;"), { doneChange })) {
            return failed;
        }
        // The destination's report of the copy may have come first: the later changes go to that
        // row, and this one goes.
        QSqlQuery copy(m_database);
        copy.prepare(QStringLiteral("SELECT \"IID\" FROM \"Mails\" WHERE \"Mailbox\" = ? AND \"MessageID\" = ? "
                                    "AND \"UID\" > 0 AND \"MessageID\" != '' ORDER BY \"IID\" LIMIT 1;"));
        copy.addBindValue(destination);
        copy.addBindValue(leaving->getMessageId());
        if (!copy.exec()) {
            return copy.lastError();
        }
        if (copy.next()) {
            const qint64 there = copy.value(0).toLongLong();
            if (const auto failed
                = run(QStringLiteral("UPDATE \"Mails_OfflineChanges\" SET \"IID\" = ? WHERE \"IID\" = ?;"),
                    { there, leaving->getIID() })) {
                return failed;
            }
            if (const auto failed = run(QStringLiteral("UPDATE \"Mails\" SET \"ObjectState\" = ? WHERE \"IID\" = ?;"),
                    { int(ObjectState::osChanged), there })) {
                return failed;
            }
            MailDbProvider mails(m_database);
            return mails.remove(leaving) ? std::nullopt : std::optional<QSqlError>(mails.lastError());
        }
        // Otherwise the row itself goes over, without a UID until the destination lists the copy.
        wentOver = true;
        return run(QStringLiteral("UPDATE \"Mails\" SET \"Mailbox\" = ?, \"UID\" = 0 WHERE \"IID\" = ?;"),
            { destination, leaving->getIID() });
    });
    return done ? std::optional<bool>(wentOver) : std::nullopt;
}

bool MailboxReader::leaveFolder(
    QSharedPointer<EMail> email, const std::function<std::optional<QSqlError>(const QSharedPointer<EMail>&)>& rowSteps)
{
    QMutexLocker locker(&mutex());
    if (!email) {
        return false;
    }
    email->setMailboxName(folder()->fullName());
    if (!m_database.transaction()) {
        emitDbError(m_database.lastError());
        return false;
    }
    const auto fail = [this](const QSqlError& failure) {
        m_database.rollback();
        emitDbError(failure);
        return false;
    };
    if (const std::optional<QSqlError> failure = rowSteps(email)) {
        return fail(*failure);
    }
    // A message below the marks leaves a position that the older windows count.
    if (email->uid() <= folder()->getUidNext()) {
        folder()->setLoadingIndex(folder()->getLoadingIndex() + 1);
    }
    const int loadingIndexBefore = m_storedLoadingIndex;
    if (email->uid() <= m_storedUidNext) {
        ++m_storedLoadingIndex;
    }
    if (!email->isSeen()) {
        folder()->decreaseUnseen();
    }
    if ((!email->isSeen() || loadingIndexBefore != m_storedLoadingIndex) && !writeFolderRow()) {
        m_storedLoadingIndex = loadingIndexBefore;
        m_database.rollback();
        return false;
    }
    if (!m_database.commit()) {
        m_storedLoadingIndex = loadingIndexBefore;
        return fail(m_database.lastError());
    }
    setFilesCount(qMax(0, filesCount() - 1));
    m_offlineEmails.remove(email->getMessageId());
    // Announced without the reader's lock: the receivers (the message list, its selection and
    // menus) take the folder manager's lock, which a folder report holds while it waits for
    // this one.
    locker.unlock();
    Q_EMIT fileRemoved(email);
    return true;
}

void MailboxReader::addOfflineEmail(QSharedPointer<EMail> email)
{
    QMutexLocker locker(&mutex());
    if (!email) {
        LIB_ASSERT(false, "email");
        return;
    }
    if (!email->isSeen()) {
        folder()->increaseUnseen();
        if (!writeFolderRow()) {
            return;
        }
    }
    setFilesCount(filesCount() + 1);
    m_offlineEmails.insert(email->getMessageId(), email);
    // Announced without the reader's lock, as a removal is.
    locker.unlock();
    Q_EMIT fileAdded(email);
}

bool MailboxReader::hasOfflineEmails() const
{
    QMutexLocker locker(&mutex());
    return !m_offlineEmails.isEmpty();
}

bool MailboxReader::isConfirmedByServer(int iid) const
{
    QMutexLocker locker(&mutex());
    return m_confirmed.contains(iid);
}
