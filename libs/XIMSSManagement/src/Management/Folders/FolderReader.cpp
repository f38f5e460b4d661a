/*
 * Opens one server folder, reads it in windows and then applies the changes the server reports.
 * open() leads to onFolderOpen(), which chooses where the walk starts; folderBrowseOrFinish() asks
 * for windows, and each accepted answer stores its progress in the folder record and calls it
 * again. When nothing is left, browseFinished starts a sync. Reports from browsing, syncing and
 * the server itself meet in processFolderReport(), which keeps the message count right and passes
 * items to readDetails() or removeItem(). Handlers call each other with m_mutex held, so that lock
 * has to be recursive.
 */
#include "Folders/FolderReader.h"

#include "Agent/XIMSSAgent.h"
#include "Folders/FolderManager.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/FolderViewRequests.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/ObjectState.h"

#include <LibAssertion/Assert.h>
#include <QMutexLocker>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

// Compared with the server's response text as a whole: with any other wording onFolderOpen()
// treats the refusal as a plain failure and does not try a reopen.
const QString AlreadyOpened = QStringLiteral("folder has already been opened");

} // namespace

FolderReader::FolderReader(XIMSSAgent* agent, QSharedPointer<Mailbox> folder, QObject* parent)
    : FolderReaderInterface(agent, std::move(folder), parent)
{
    // Each finished walk is followed by a sync, which picks up what changed on the server while
    // the windows were being read.
    connect(this, &FolderReader::browseFinished, this, &FolderReader::folderSync);
    // Direct, so updateHeaders() runs inside the emit in onFolderOpen(), before the counters of
    // the open's answer reach the folder record.
    connect(this, &FolderReader::folderOpened, this, &FolderReader::updateHeaders, Qt::DirectConnection);
}

FolderReader::~FolderReader() = default;

bool FolderReader::isAuthorized() const
{
    return agent() && agent()->state() == XIMSSAgent::Authorized;
}

int FolderReader::filesCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_filesCount;
}

// The count is compared with the server's at the next open: a smaller one makes onFolderOpen()
// read part of the folder again by index.
void FolderReader::setFilesCount(int count)
{
    QMutexLocker locker(&m_mutex);
    m_filesCount = count;
}

void FolderReader::open()
{
    QMutexLocker locker(&m_mutex);
    const auto mailbox = folder();
    if (!mailbox) {
        ::LibAssertion::Assert(false, "_folder", LIBASSERTION_LOCATION);
        return;
    }
    // Opening starts from these three states alone, so a call while the folder is being opened,
    // loaded or is already loaded does nothing. TryClose is among them because close() leaves the
    // folder there when the account is not signed in.
    const Mailbox::State state = mailbox->getState();
    if (!isAuthorized() || mailbox->getObjectState() == ObjectState::osIgnoreSync
        || !(state == Mailbox::Closed || state == Mailbox::TryClose || state == Mailbox::Error)) {
        return;
    }
    // Set before the request goes out, so that a second open() is turned away by the state check
    // above.
    changeFolderState(Mailbox::TryOpen);
    sendOpen(false);
}

// Expects a folder that is not null. The view name is derived from the folder name, so an open and
// the reopen that may follow it address the same view.
void FolderReader::sendOpen(bool reopen)
{
    const auto mailbox = folder();
    const QString name = mailbox->fullName();
    const QString view = Mailbox::fetchViewName(name);
    auto finish = gated([this](Transaction* transaction) { onFolderOpen(transaction); });
    Transaction* transaction = reopen
        ? static_cast<Transaction*>(new tran_FolderReopen(name, view, folderClass(), this, finish))
        : static_cast<Transaction*>(new tran_FolderOpen(name, view, folderClass(), this, finish));
    agent()->startTransaction(transaction);
}

void FolderReader::onFolderOpen(Transaction* transaction)
{
    QMutexLocker locker(&m_mutex);
    const auto mailbox = folder();
    if (!transaction->isSuccess()) {
        // The server still holds the view, for instance from an earlier open, so it is asked to
        // reopen it. The cast keeps this to one attempt: a reopen refused with the same text ends
        // in the Error state instead of looping.
        if (transaction->responseText() == AlreadyOpened && !dynamic_cast<tran_FolderReopen*>(transaction)) {
            sendOpen(true);
            return;
        }
        changeFolderState(Mailbox::Error);
        onTransactionError(transaction);
        return;
    }
    changeFolderState(Mailbox::Opened);
    // A new walk over the folder: windows of an earlier one that are still on their way
    // are not taken.
    ++m_walk;
    // Answers to windows of the earlier walk return from takeWindow() before the count is lowered,
    // so the new walk has to start from zero.
    m_windowsInFlight = 0;
    m_walkFailed = false;
    // The open's count is the server's own: removals counted ahead are in it.
    m_removedAhead.clear();
    m_removedReported.clear();
    Q_EMIT folderOpened();

    const auto* open = dynamic_cast<FolderOpenTransactionBase*>(transaction);
    if (open) {
        if (mailbox->isShared()) {
            mailbox->setSharedRights(Kestrune::Environment::ACLTypes(open->rights()));
        }
        mailbox->setMessages(open->messages());
        mailbox->setUidNextServer(open->uidNext());
        mailbox->setUidValidity(open->uidValidity());
    }
    const int messages = mailbox->getMessages();
    // -1 marks a folder not walked yet. Its next UID is set to the server's, which leaves no UID
    // windows, and the whole folder is read by index: 250 messages start the walk at index 249.
    if (mailbox->getUidNext() == -1) {
        mailbox->setUidNext(mailbox->getUidNextServer());
        // Fewer items here than on the server: the upper part of the index range is skipped and
        // the rest is read again. With 500 messages, 450 of them here, next UIDs 1020 and 1000 and
        // a WindowSize of 100, the walk starts at 50 + 20 + 100 = 170. If nothing is lacking, the
        // stored loading index stays, and an interrupted walk goes on from it.
        mailbox->setLoadingIndex(messages - 1);
    } else if (m_filesCount < messages) {
        int index = messages - m_filesCount + (mailbox->getUidNextServer() - mailbox->getUidNext()) + WindowSize;
        // Happens when the server's next UID lies far below the stored one; the folder is then
        // read from its last index.
        if (index < 0) {
            index = messages - 1;
        }
        mailbox->setLoadingIndex(index);
    }
    updateFolderDB();
    // An empty folder has no window to ask for, so it becomes Loaded at once; browseFinished still
    // starts the sync.
    if (messages != 0) {
        folderBrowseOrFinish();
        return;
    }
    changeFolderState(Mailbox::Loaded);
    Q_EMIT browseFinished();
    Q_EMIT readFinished();
}

void FolderReader::updateHeaders()
{
    const auto mailbox = folder();
    if (mailbox && mailbox->getObjectState() != ObjectState::osIgnoreSync && updateAllToLoadingServer()) {
        Q_EMIT updatedAllToLoadingServer(mailbox->fullName());
    }
}

// Continues a walk that stopped. Once no window is in flight, the positions are taken from the
// folder record, which stands at the last accepted window, so a failed window is asked for again.
void FolderReader::resumeBrowse()
{
    QMutexLocker locker(&m_mutex);
    m_walkFailed = false;
    folderBrowseOrFinish();
}

// Asks for windows until browseAhead() + 1 are in flight: one at a time for 0, three for 2. UID
// windows come first, then index windows downwards. Each accepted answer calls this again, which
// keeps the walk moving.
void FolderReader::folderBrowseOrFinish()
{
    QMutexLocker locker(&m_mutex);
    // A window can also fail while it is being started (the account is stopping): the walk
    // then ends there, before the next one is asked for.
    while (!m_walkFailed && m_windowsInFlight <= browseAhead()) {
        if (!mayBrowseOn()) {
            return;
        }
        const auto mailbox = folder();
        // With nothing in flight the cursors restart from the folder record. While windows are in
        // flight they run ahead of it, and reading the record then would ask for the same windows
        // twice.
        if (m_windowsInFlight == 0) {
            m_nextUid = mailbox->getUidNext();
            m_nextIndex = mailbox->getLoadingIndex();
        }
        const int uidNextServer = mailbox->getUidNextServer();
        if (m_nextUid < uidNextServer) {
            changeFolderState(Mailbox::Loading);
            if (!isAuthorized()) {
                return;
            }
            const int from = m_nextUid;
            // Neighbouring windows share a bound: from 1000 to a server value of 1250, with a
            // WindowSize of 100, they are 1000-1100, 1100-1200 and 1200-1250.
            const int till = qMin(m_nextUid + WindowSize, uidNextServer);
            sendBrowse(false, from, till);
            m_nextUid = till;
            continue;
        }
        if (m_nextIndex < 0) {
            // The last window may be asked for but not yet answered; the folder is Loaded only
            // when the final answer has brought the count to zero.
            if (m_windowsInFlight == 0) {
                changeFolderState(Mailbox::Loaded);
                Q_EMIT browseFinished();
            }
            return;
        }
        changeFolderState(Mailbox::Loading);
        if (!isAuthorized()) {
            return;
        }
        // From index 249 with a WindowSize of 100 the windows are 149-249, 48-148 and 0-47; the
        // cursor then becomes -1, which ends the walk.
        const int from = qMax(0, m_nextIndex - WindowSize);
        const int till = m_nextIndex;
        sendBrowse(true, from, till);
        m_nextIndex = from - 1;
    }
}

void FolderReader::sendBrowse(bool byIndex, int from, int till)
{
    const auto mailbox = folder();
    const QString name = mailbox->fullName();
    // Copied into the answer's handler, so that takeWindow() can compare it with the value of
    // m_walk when the answer arrives.
    const int walk = m_walk;
    // Counted before the request is started, because a start that fails at once may run the finish
    // handler, which lowers the count, inside the call.
    ++m_windowsInFlight;
    const auto onReport = gated([this](QSharedPointer<InMsg_FolderReport> report) { this->onReport(report); });
    if (!byIndex) {
        KLOG_INFO(logger(), "Browsing Mailbox '{}' ({}) with UIDs [{}, {}]", name, printableFolderClass(), from, till);
        agent()->startTransaction(
            new tran_FolderBrowse(Transaction::Normal, mailbox, from, till, tran_FolderBrowse::ByUID, onReport, this,
                gated([this, walk](Transaction* transaction) { onFolderBrowseByUid(transaction, walk); })));
        return;
    }
    KLOG_INFO(logger(), "Browsing Mailbox '{}' ({}) with Indexes [{}, {}]", name, printableFolderClass(), from, till);
    // A reader that looks ahead asks for its windows at the priority of the reads they lead
    // to: at Low they would wait behind every read already queued, go out only once those
    // ran dry, and the look-ahead would be lost.
    const auto priority = browseAhead() > 0 ? Transaction::Normal : Transaction::Low;
    agent()->startTransaction(new tran_FolderBrowse(priority, mailbox, from, till, tran_FolderBrowse::ByIndex, onReport,
        this, gated([this, walk](Transaction* transaction) { onFolderBrowseByIndex(transaction, walk); })));
}

void FolderReader::onReport(QSharedPointer<InMsg_FolderReport> report)
{
    processFolderReport(report);
}

// Decides whether a window's answer may advance the walk; the caller holds m_mutex. The walk
// number is checked first, since windows of an earlier walk are not in the count. After a failure,
// later windows are counted down but dropped, so the stored progress does not jump over the gap.
bool FolderReader::takeWindow(Transaction* transaction, int walk)
{
    if (walk != m_walk) {
        // Asked for before the folder was opened again: the new walk asks for its own.
        if (!transaction->isSuccess()) {
            onTransactionError(transaction);
        }
        return false;
    }
    m_windowsInFlight = qMax(0, m_windowsInFlight - 1);
    if (m_walkFailed) {
        // A window before it failed, and was reported: the walk ends there.
        return false;
    }
    if (!transaction->isSuccess()) {
        m_walkFailed = true;
        onTransactionError(transaction);
        return false;
    }
    return true;
}

void FolderReader::onFolderBrowseByUid(Transaction* transaction, int walk)
{
    QMutexLocker locker(&m_mutex);
    if (!takeWindow(transaction, walk)) {
        return;
    }
    if (const auto* browse = dynamic_cast<tran_FolderBrowse*>(transaction)) {
        // Progress moves when a window has arrived, not when it is asked for. With several in
        // flight this relies on answers coming in the order of the requests, as each one
        // overwrites the position.
        folder()->setUidNext(browse->max());
    }
    updateFolderDB();
    endPackage();
    Q_EMIT browsePackageFinished();
    folderBrowseOrFinish();
}

void FolderReader::onFolderBrowseByIndex(Transaction* transaction, int walk)
{
    QMutexLocker locker(&m_mutex);
    if (!takeWindow(transaction, walk)) {
        return;
    }
    if (const auto* browse = dynamic_cast<tran_FolderBrowse*>(transaction)) {
        // The window 149-249 leaves 148 and the window 0-47 leaves -1, the value that tells the
        // walk nothing remains by index.
        folder()->setLoadingIndex(browse->min() - 1);
    }
    updateFolderDB();
    endPackage();
    Q_EMIT browsePackageFinished();
    folderBrowseOrFinish();
}

// Applies one report to the counters and the items. A UID of 0 names no item, so such reports are
// skipped, apart from notify, which carries no item and asks for a sync.
void FolderReader::processFolderReport(QSharedPointer<InMsg_FolderReport> report)
{
    QMutexLocker locker(&m_mutex);
    if (!report) {
        return;
    }
    const auto mailbox = folder();
    const int uid = report->uid();
    switch (report->mode()) {
    case InMsg_FolderReport::notify:
        folderSync();
        return;
    case InMsg_FolderReport::removed:
        if (uid != 0) {
            // An item counted out already when it left through a command of this client
            // (the report may come before that or after it, on a busy machine either way).
            if (!m_removedAhead.remove(uid)) {
                mailbox->setMessages(mailbox->getMessages() - 1);
                // Remembered so that countRemovedAhead(), if it comes later for the same UID, does
                // not lower the count a second time.
                m_removedReported.insert(uid);
            }
            removeItem(report);
        }
        return;
    case InMsg_FolderReport::added:
        if (uid == 0) {
            return;
        }
        // Equal values mean no UID window is outstanding, so the item is counted here: UID 1250
        // with both at 1250 moves them to 1251 and adds one message. A lower UID was counted
        // before and is dropped. While the values differ, the counters are left to the walk and
        // just the details are read.
        if (mailbox->getUidNextServer() == mailbox->getUidNext()) {
            if (uid < mailbox->getUidNext()) {
                return;
            }
            mailbox->setUidNextServer(uid + 1);
            mailbox->setUidNext(uid + 1);
            mailbox->setMessages(mailbox->getMessages() + 1);
        }
        readDetails(report);
        return;
    case InMsg_FolderReport::None:
    case InMsg_FolderReport::init:
    case InMsg_FolderReport::updated:
        if (uid != 0) {
            readDetails(report);
        }
        return;
    case InMsg_FolderReport::attrsUpdated:
        return;
    }
}

// Lowers the count for an item this client removed, without waiting for the server's report.
// Whichever comes first counts and leaves the UID in its set; the second finds it there, takes it
// out and leaves the count alone.
void FolderReader::countRemovedAhead(int uid)
{
    QMutexLocker locker(&m_mutex);
    const auto mailbox = folder();
    // remove() is the last test on purpose: it uses up the remembered report, so it must not run
    // for a call that the earlier tests refuse.
    if (!mailbox || uid <= 0 || m_removedAhead.contains(uid) || m_removedReported.remove(uid)) {
        return;
    }
    m_removedAhead.insert(uid);
    mailbox->setMessages(qMax(0, mailbox->getMessages() - 1));
}

void FolderReader::folderSync()
{
    QMutexLocker locker(&m_mutex);
    agent()->startTransaction(new tran_FolderSync(folder()->getFetchViewName(),
        gated([this](QSharedPointer<InMsg_FolderReport> report) { onReport(report); }), this,
        gated([this](Transaction* transaction) { onFolderSyncFinished(transaction); })));
}

void FolderReader::onFolderSyncFinished(Transaction* transaction)
{
    QMutexLocker locker(&m_mutex);
    // A failed sync is reported but leaves the folder's state as it is, since the items already
    // read stay usable.
    if (!transaction->isSuccess()) {
        onTransactionError(transaction);
        return;
    }
    endPackage();
    Q_EMIT syncFinished();
}

void FolderReader::close()
{
    QMutexLocker locker(&m_mutex);
    const auto mailbox = folder();
    if (!mailbox || mailbox->getObjectState() == ObjectState::osIgnoreSync) {
        return;
    }
    // Set even when not signed in. No request goes out then, but open() accepts TryClose, so the
    // folder can be opened again after the next sign-in.
    changeFolderState(Mailbox::TryClose);
    if (!isAuthorized()) {
        return;
    }
    agent()->startTransaction(
        new tran_FolderClose(mailbox, this, gated([this](Transaction* transaction) { onFolderClose(transaction); })));
}

void FolderReader::onFolderClose(Transaction* transaction)
{
    QMutexLocker locker(&m_mutex);
    if (transaction->isSuccess()) {
        changeFolderState(Mailbox::Closed);
        return;
    }
    changeFolderState(Mailbox::Error);
    onTransactionError(transaction);
}

// Reports a failed transaction and leaves the folder's state to the caller. A successful one is
// ignored.
void FolderReader::onTransactionError(Transaction* transaction)
{
    if (!transaction) {
        ::LibAssertion::Assert(false, "transaction", LIBASSERTION_LOCATION);
        return;
    }
    if (transaction->isSuccess()) {
        return;
    }
    if (TransactionErrorInfo(transaction).isCutByTheConnection()) {
        // Stopped by this client itself (the account going off line or quitting, a request
        // withdrawn) or cut by the connection (the server gone under it): nothing failed on
        // the server, and the user is not told. The next open, after the next sign-in, starts
        // the folder again from its stored counters. Before, a cut one was told as a failure.
        QMutexLocker locker(&m_mutex);
        KLOG_INFO(logger(), "Transaction '{}' was stopped for Mailbox '{}' ({})", transaction->outMessageName(),
            folder()->fullName(), printableFolderClass());
        return;
    }
    const TransactionErrorInfo failure(transaction);
    // Built in a lambda that is called on the spot, so the lock covers the folder's name and the
    // text but is released before the error is passed on.
    const NotificationError notification = [this, transaction, &failure]() {
        QMutexLocker locker(&m_mutex);
        KLOG_AT(logger(), failure.isEndedByTheProgram() ? Kestrune::LoggerLevel::info : Kestrune::LoggerLevel::critical,
            "Transaction '{}' has failed for Mailbox '{}' ({})", transaction->outMessageName(), folder()->fullName(),
            printableFolderClass());
        return createNotificationError(transaction);
    }();
    KLOG_TRANSACTION_FAILURE(Kestrune::LoggerRegistry::instance()->defaultLogger(), failure);
    // A failure mostly arrives on the agent's worker: the error, a value, is told on the
    // reader's thread, and not under the reader's lock.
    onOwnThread(this, [this, notification]() { Q_EMIT error(notification); });
}

NotificationError FolderReader::createNotificationError(Transaction* transaction) const
{
    // Stays empty for any other kind of transaction. Reopen is tested before open, so it would
    // keep its own word even if one class derived from the other.
    QString action;
    if (dynamic_cast<tran_FolderReopen*>(transaction)) {
        action = tr("reopen");
    } else if (dynamic_cast<tran_FolderOpen*>(transaction)) {
        action = tr("open");
    } else if (dynamic_cast<tran_FolderClose*>(transaction)) {
        action = tr("close");
    } else if (dynamic_cast<tran_FolderBrowse*>(transaction)) {
        action = tr("browse");
    } else if (dynamic_cast<tran_FolderSync*>(transaction)) {
        action = tr("sync");
    }
    // For a calendar folder that failed to open this gives "Failed to open calendar"; the folder's
    // full name goes into the notification's text.
    const QString header = tr("Failed to %1 %2").arg(action, FolderManager::objectTypeByFolderClass(folderClass()));
    return NotificationError(header, folder()->fullName(), TransactionErrorInfo(transaction));
}

NotificationError FolderReader::createNotificationError(const DBErrorInfo& error) const
{
    return NotificationError(
        tr("Failed DB operation for %1").arg(FolderManager::objectTypeByFolderClass(folderClass())),
        folder()->fullName(), error);
}
