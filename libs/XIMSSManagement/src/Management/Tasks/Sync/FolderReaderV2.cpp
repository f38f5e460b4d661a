/*
 * Drives one folder through opening, rounds of synchronisation, live changes and closing, each
 * step started by the completion of the one before. A round first collects the server's reports in
 * lists, then reads the listed objects, and commits when the last one is settled. Nothing waits:
 * progress lives in the member lists and the state of the shared Mailbox, and a round number ties
 * each answer to the round that asked for it. Every failure of a round passes through failRound(),
 * which returns the reader to a state from which open() can begin again. Live changes run beside
 * this on a list of their own.
 */
#include "Tasks/Sync/FolderReaderV2.h"

#include "Transactions/TransactionErrorInfo.h"

#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Transactions/FolderViewRequests.h"

#include <LibAssertion/Assert.h>
#include <QHash>
#include <QMap>

using Kestrune::Mail::Mailbox;

namespace {
// These three are compared with the server's response text, the first two exactly and the last
// ignoring case.
const QString AlreadyOpened = QStringLiteral("folder has already been opened");
const QString UnknownSyncId = QStringLiteral("unknown mailbox sync ID");
const QString MessageNotFound = QStringLiteral("message not found");
} // namespace

FolderReaderV2::FolderReaderV2(Kestrune::Environment::XIMSSAgent* agent, MailboxPtr mailbox, const QString& clientId,
    const QString& folderClass, QObject* parent)
    : FolderReaderInterface(agent, std::move(mailbox), parent)
    , m_viewFields(KnownViewFields::DefaultViewFields())
    , m_clientId(clientId)
    , m_folderClass(folderClass)
{
    // open() tests the same condition again and so does not depend on this check stopping the
    // program.
    LibAssertion::Assert(
        !m_clientId.isEmpty(), "!_clientId.isEmpty()", "ClientId cannot be empty!", LIBASSERTION_LOCATION);
}

void FolderReaderV2::open()
{
    if (m_clientId.isEmpty()) {
        KLOG_CRITICAL(logger(), "ClientId is not set!");
        changeFolderState(Mailbox::Error);
        return;
    }
    const Mailbox::State state = folder()->getState();
    // In any other state an opening, a round or an open folder is already there, and a second
    // request would run beside it.
    if (state != Mailbox::Closed && state != Mailbox::TryClose && state != Mailbox::Error) {
        return;
    }
    // Set before the request goes out, so that a repeated open() is turned away by the test above.
    changeFolderState(Mailbox::TryOpen);
    sendOpen(false);
}

void FolderReaderV2::sendOpen(bool reopen)
{
    const MailboxPtr mailbox = folder();
    const QString name = mailbox->fullName();
    const QString view = mailbox->getFetchViewName();
    auto finish = gated([this](Transaction* transaction) { onFolderOpen(transaction); });
    // The casts give both branches one common type, which the conditional operator needs for two
    // unrelated pointer classes.
    Transaction* transaction = reopen
        ? static_cast<Transaction*>(new tran_FolderReopen(name, view, m_folderClass, m_viewFields, this, finish))
        : static_cast<Transaction*>(new tran_FolderOpen(name, view, m_folderClass, m_viewFields, this, finish));
    agent()->startTransaction(transaction);
}

void FolderReaderV2::onFolderOpen(Transaction* transaction)
{
    if (!transaction->isSuccess()) {
        // The reopen is tried once: when the failed transaction was itself a reopen, the cast
        // succeeds and the failure falls through to Error instead of looping.
        if (transaction->responseText() == AlreadyOpened && !dynamic_cast<tran_FolderReopen*>(transaction)) {
            sendOpen(true);
            return;
        }
        changeFolderState(Mailbox::Error);
        // A lost connection says nothing about the folder, so only an answer that is a real
        // refusal is announced.
        if (!TransactionErrorInfo(transaction).isCutByTheConnection()) {
            Q_EMIT openRefused(folder()->fullName());
        }
        return;
    }
    changeFolderState(Mailbox::Opened);
    const MailboxPtr mailbox = folder();
    if (const auto* open = dynamic_cast<FolderOpenTransactionBase*>(transaction)) {
        if (mailbox->isShared()) {
            mailbox->setSharedRights(Kestrune::Environment::ACLTypes(open->rights()));
        }
        mailbox->setMessages(open->messages());
        mailbox->setUidNext(open->uidNext());
        mailbox->setUidValidity(open->uidValidity());
    }
    doMailboxSync();
}

void FolderReaderV2::doMailboxSync(bool continues)
{
    if (!continues) {
        // Decided once per chain and kept for its later rounds. Those ask with the ID of the round
        // before, no longer "0", yet still belong to a chain that started from the beginning.
        m_startedOver = folder()->syncId() == QLatin1String("0");
        m_listed.clear();
    }
    // Raised before the request, and the callbacks below hold their own copy. An answer to round 4
    // that arrives during round 5 compares unequal and is ignored.
    ++m_round;
    // Stays "0" unless an Info report replaces it; the recovery from an unknown ID relies on that.
    m_newSyncId = QStringLiteral("0");
    m_hasMore = false;
    m_objectsToFetch.clear();
    m_staleObjects.clear();
    m_roundListed.clear();
    // Objects parsed for an abandoned round must not be written by the commit of this one.
    discardCachedObjects();
    changeFolderState(Mailbox::Loading);
    const MailboxPtr mailbox = folder();
    const int round = m_round;
    agent()->startTransaction(new tran_MailboxSync(mailbox->getFetchViewName(), m_clientId, mailbox->syncId(),
        gated([this, round](QSharedPointer<InMsg_MailboxSyncReport> report) {
            if (round == m_round) {
                onMailboxSyncReport(report);
            }
        }),
        this, gated([this, round](Transaction* transaction) {
            if (round == m_round) {
                onMailboxSync(dynamic_cast<MailboxSyncTran*>(transaction));
            }
        })));
}

void FolderReaderV2::onMailboxSyncReport(QSharedPointer<InMsg_MailboxSyncReport> report)
{
    // Reports are just noted here, and nothing is read or stored until the transaction completes.
    // For an update of origUid 7 to UID 15, {7, 15} is queued for reading and 7 is marked stale,
    // so the old row goes before the new one is written. Flag and attribute changes need no new
    // text and are passed over.
    switch (report->mode()) {
    case InMsg_MailboxSyncReport::Info:
        m_newSyncId = report->syncId();
        m_hasMore = report->hasMore();
        break;
    case InMsg_MailboxSyncReport::Added:
        m_objectsToFetch.append({ report->origUid(), report->uid() });
        // Kept apart from the fetch list, which shrinks with each answer, while the commit needs
        // the full listing.
        m_roundListed.append({ report->origUid(), report->uid() });
        break;
    case InMsg_MailboxSyncReport::Updated:
        m_objectsToFetch.append({ report->origUid(), report->uid() });
        m_roundListed.append({ report->origUid(), report->uid() });
        m_staleObjects.append(report->origUid());
        break;
    case InMsg_MailboxSyncReport::Removed:
        m_staleObjects.append(report->origUid());
        break;
    case InMsg_MailboxSyncReport::FlagsUpdated:
    case InMsg_MailboxSyncReport::AttrUpdated:
        break;
    }
}

void FolderReaderV2::onMailboxSync(MailboxSyncTran* transaction)
{
    LibAssertion::Assert(transaction, "tran", "Must be valid!", LIBASSERTION_LOCATION);
    if (!transaction) {
        return;
    }
    if (transaction->isSuccess()) {
        // A round with removals alone, or with no changes, still has to commit, since its new ID
        // must be stored.
        if (m_objectsToFetch.isEmpty()) {
            checkIfSyncIsFinished();
        } else {
            startFetchingObjects();
        }
        return;
    }
    if (transaction->responseText() == UnknownSyncId) {
        // The server forgot the stored ID: start again from the beginning.
        if (saveSyncIdToDiskImpl()) {
            // The save has put "0" into the live folder, so this call begins a chain that counts
            // as started over. Stored objects are not touched yet; the ones the server no longer
            // lists are found at the chain's end.
            doMailboxSync();
        } else {
            failRound(QStringLiteral("Failed to save SyncID to disk!"));
        }
        return;
    }
    failRound(QStringLiteral("mailboxSync failed: ") + transaction->responseText());
}

void FolderReaderV2::startFetchingObjects()
{
    const QString view = folder()->getFetchViewName();
    const int round = m_round;
    // Iterates over a copy, because the handlers remove entries from the member list as objects
    // are settled.
    const QList<ObjectUid> objects = m_objectsToFetch;
    for (const ObjectUid& object : objects) {
        agent()->startTransaction(
            new tran_FolderRead_2(view, object.uid, gated([this, object, round](FolderMessagePtr message) {
                if (round == m_round) {
                    onFolderMessage(message, object);
                }
            }),
                this, gated([this, object, round](Transaction* transaction) {
                    if (round == m_round) {
                        onFolderRead(transaction, object);
                    }
                })));
    }
}

void FolderReaderV2::onFolderMessage(FolderMessagePtr message, const ObjectUid& object)
{
    // An object no longer in the list is already settled, so a repeated message for it is neither
    // parsed nor counted twice.
    if (!m_objectsToFetch.contains(object)) {
        return;
    }
    if (!parseAndCacheObject(message, object.origUid)) {
        qWarning("FolderReaderV2::parseAndCacheObject() failed!");
        // A text that cannot be parsed never will be: it is left out of the round.
    }
    // Done whether or not the parse worked; an entry left behind would keep the round from ever
    // finishing.
    m_objectsToFetch.removeOne(object);
    checkIfSyncIsFinished();
}

void FolderReaderV2::onFolderRead(Transaction* transaction, const ObjectUid& object)
{
    // The usual end of a good read: its message has already taken the object off the list. Getting
    // past this test means that no message was handled.
    if (!m_objectsToFetch.contains(object)) {
        return;
    }
    if (transaction->responseText().compare(MessageNotFound, Qt::CaseInsensitive) == 0) {
        // Listed, and gone before it was read (a change of this client's replaced it, or another
        // device removed it): the next round says what became of it, as it follows this one.
        // An older version stored under another UID goes with the round all the same.
        KLOG_INFO(logger(), "FolderReaderV2: UID {} of '{}' went before it was read", object.uid, folder()->fullName());
        m_objectsToFetch.removeOne(object);
        checkIfSyncIsFinished();
        return;
    }
    // Read but without a message, or not read at all: the round cannot commit.
    failRound(QStringLiteral("folderRead of UID %1 failed: %2").arg(object.uid).arg(transaction->responseText()));
}

void FolderReaderV2::checkIfSyncIsFinished()
{
    // Called after each settled object, so all calls but the last of a round return here.
    if (!m_objectsToFetch.isEmpty()) {
        return;
    }
    if (!commitChanges()) {
        qWarning("FolderReaderV2::commitChanges() failed!");
        failRound(QStringLiteral("commit failed"));
        return;
    }
    if (m_hasMore) {
        // The commit has just put the new ID into the live folder, and the next round asks with
        // it. Passing true keeps the list of what the chain has reported so far.
        doMailboxSync(true);
    } else {
        changeFolderState(Mailbox::Loaded);
    }
}

bool FolderReaderV2::commitChanges()
{
    // Remembered outside the steps, because the last step changes the live folder and the commit
    // itself can still fail after it.
    const QString previous = folder()->syncId();
    const bool committed = commitRound([this]() {
        // Must run first, as it extends the stale list that the purge below works from.
        if (m_startedOver && !addStoredStaleObjects()) {
            qWarning("Failed to read the stored objects!");
            return false;
        }
        // Purging comes before saving because an updated object has the same origUid in both
        // lists; in the reverse order its new row would be deleted.
        if (!purgeStaleObjectsFromDisk(m_staleObjects)) {
            qWarning("Failed to purge objects from disk!");
            return false;
        }
        if (!saveObjectsToDisk()) {
            qWarning("Failed to save objects to disk!");
            return false;
        }
        if (!saveSyncIdToDiskImpl()) {
            qWarning("Failed to save SyncID to disk!");
            return false;
        }
        return true;
    });
    if (!committed) {
        // Nothing of the round stays, the ID included.
        folder()->setSyncId(previous);
        return false;
    }
    // Announced only after the commit, and removals first, so that a listener replaces an updated
    // object and does not drop its new version.
    Q_EMIT removeByOrigUidPackage(folder()->fullName(), m_staleObjects);
    emitAddedPackage();
    return true;
}

bool FolderReaderV2::addStoredStaleObjects()
{
    const std::optional<QList<ObjectUid>> stored = storedObjects();
    // No list means the rows could not be read. An empty list is a valid answer, as on the first
    // synchronisation, and passes.
    if (!stored) {
        return false;
    }
    QHash<qint32, qint32> listedNow;
    for (const ObjectUid& object : qAsConst(m_roundListed)) {
        // Holds this round's UIDs, the last one winning if an origUid is listed twice, while
        // m_listed grows over the whole chain.
        listedNow.insert(object.origUid, object.uid);
        m_listed.insert(object.origUid);
    }
    // Mirrors the stale list for quick lookup, so that an origUid already reported as stale is not
    // added again.
    QSet<qint32> stale(m_staleObjects.cbegin(), m_staleObjects.cend());
    for (const ObjectUid& object : *stored) {
        const auto now = listedNow.constFind(object.origUid);
        // An older version stored under another UID goes before the listed one is written; at
        // the chain's end, whatever the server did not list is gone from it.
        const bool replaced = now != listedNow.cend() && now.value() != object.uid;
        // With {7, 12} and {8, 13} stored and a last round listing just {7, 15}, 7 is replaced and
        // 8 is gone, so both become stale. While the server has more, 8 stays, since a later round
        // may still list it.
        const bool gone = !m_hasMore && !m_listed.contains(object.origUid);
        if ((replaced || gone) && !stale.contains(object.origUid)) {
            stale.insert(object.origUid);
            m_staleObjects.append(object.origUid);
        }
    }
    return true;
}

bool FolderReaderV2::saveSyncIdToDiskImpl()
{
    // The rows of the round are committed: the live folder takes the new ID first, so that
    // the folder manager, which writes the same row from its own thread, writes it too and
    // cannot put the old one back. A failed write takes it back.
    const MailboxPtr mailbox = folder();
    const QString previous = mailbox->syncId();
    mailbox->setSyncId(m_newSyncId);
    // A copy is needed because the row and the live folder may have to hold different IDs: in
    // mid-chain the row gets "0", while the live folder needs the new ID to ask for the next
    // round.
    const MailboxPtr stored = MailboxPtr::create(*mailbox);
    if (m_startedOver && m_hasMore) {
        // Mid-way through a chain from the beginning: a start that finds this ID would never
        // learn which stored objects the rest of the chain leaves out.
        stored->setSyncId(QStringLiteral("0"));
    }
    const bool saved = saveSyncIdToDisk(stored);
    if (!saved) {
        mailbox->setSyncId(previous);
    }
    return saved;
}

void FolderReaderV2::failRound(const QString& reason)
{
    KLOG_CRITICAL(logger(), "FolderReaderV2: synchronisation of '{}' ended: {}", folder()->fullName(), reason);
    // Disowns the reads still under way: their answers no longer match the round, so one failed
    // read is reported once and nothing more is stored.
    ++m_round;
    m_objectsToFetch.clear();
    m_staleObjects.clear();
    m_roundListed.clear();
    discardCachedObjects();
    if (m_startedOver) {
        // The chain is asked again from the beginning, as its stored ID says.
        folder()->setSyncId(QStringLiteral("0"));
    }
    // Comes last, so that a listener answering with open() finds the lists emptied and the ID
    // already set.
    changeFolderState(Mailbox::Error);
}

void FolderReaderV2::processFolderReport(QSharedPointer<InMsg_FolderReport> report)
{
    if (!report || report->mode() != InMsg_FolderReport::notify) {
        return;
    }
    // The reports of this transaction are gathered first and handled together on completion,
    // because a replacement shows up as two separate reports that have to be paired.
    agent()->startTransaction(new tran_FolderSync(folder()->getFetchViewName(),
        gated([this](QSharedPointer<InMsg_FolderReport> syncReport) { m_pendingReports.append(syncReport); }), this,
        gated([this](Transaction* transaction) { onFolderSync(transaction); })));
}

void FolderReaderV2::onFolderSync(Transaction* transaction)
{
    if (!transaction->isSuccess()) {
        KLOG_CRITICAL(logger(), "FolderReaderV2: folderSync operation failed!");
        KLOG_CRITICAL(logger(), "FolderReaderV2: Reason: {}", transaction->responseText());
        return;
    }
    QList<QSharedPointer<InMsg_FolderReport>> reports;
    // Takes the list and leaves the member empty in one step, ready for the reports of the next
    // synchronisation.
    reports.swap(m_pendingReports);

    // A removal and an addition of the same origUID are one object replaced by its new version.
    QMap<qint32, QSharedPointer<InMsg_FolderReport>> added;
    QMap<qint32, QSharedPointer<InMsg_FolderReport>> removed;
    for (const auto& report : qAsConst(reports)) {
        if (report->mode() == InMsg_FolderReport::added) {
            added.insert(qint32(report->origUid()), report);
        } else if (report->mode() == InMsg_FolderReport::removed) {
            // A removal is matched through its view UID, so the origUid is looked up in the stored
            // rows, which must happen before any of them is removed below. Unknown UIDs share the
            // key -1 in this map, but their reports stay in the list and are handled as plain
            // removals.
            removed.insert(getOrigUidFromUid(report->uid()), report);
        }
    }
    QList<ObjectUid> updates;
    for (auto it = removed.cbegin(); it != removed.cend(); ++it) {
        const auto match = added.constFind(it.key());
        if (match == added.cend()) {
            continue;
        }
        // If UID 12 is removed and UID 15 added, both for origUid 7, this yields the update {7,
        // 15}. Both reports then leave the list, otherwise the object would also be removed and
        // added on its own.
        updates.append({ it.key(), qint32((*match)->uid()) });
        reports.removeOne(*match);
        reports.removeOne(it.value());
    }
    const QString view = folder()->getFetchViewName();
    for (const ObjectUid& update : qAsConst(updates)) {
        const qint32 origUid = update.origUid;
        agent()->startTransaction(new tran_FolderRead_2(view, update.uid,
            gated([this, origUid](FolderMessagePtr message) { folderReportUpdate(message, origUid); }), this, {}));
    }
    for (const auto& report : qAsConst(reports)) {
        onFolderReport(report);
    }
}

void FolderReaderV2::onFolderReport(QSharedPointer<InMsg_FolderReport> report)
{
    const InMsg_FolderReport::Mode mode = report->mode();
    if (mode == InMsg_FolderReport::removed) {
        // A removal has no text to read, so it goes to the subclass at once, identified by its
        // view UID.
        folderReportRemoved(qint32(report->uid()));
        return;
    }
    const qint32 origUid = qint32(report->origUid());
    agent()->startTransaction(new tran_FolderRead_2(folder()->getFetchViewName(), int(report->uid()),
        gated([this, mode, origUid](FolderMessagePtr message) {
            // The mode is copied into the callback, since the message arrives later and does not
            // come with the report that asked for it.
            if (mode == InMsg_FolderReport::added) {
                folderReportAdd(message, origUid);
            } else if (mode == InMsg_FolderReport::updated || mode == InMsg_FolderReport::attrsUpdated) {
                folderReportUpdate(message, origUid);
            }
        }),
        this, {}));
}

void FolderReaderV2::close()
{
    // open() accepts TryClose as a starting state, so the folder can be asked for again before the
    // server has answered.
    changeFolderState(Mailbox::TryClose);
    agent()->startTransaction(
        new tran_FolderClose(folder(), this, gated([this](Transaction* transaction) { onFolderClose(transaction); })));
}

void FolderReaderV2::onFolderClose(Transaction* transaction)
{
    // Either outcome is a state from which open() starts anew.
    changeFolderState(transaction->isSuccess() ? Mailbox::Closed : Mailbox::Error);
}
