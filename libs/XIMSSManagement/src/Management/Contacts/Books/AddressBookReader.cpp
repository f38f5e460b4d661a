#include "Contacts/Books/AddressBookReader.h"

#include "Agent/XIMSSAgent.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Database/ErrorInfo.h"
#include "Database/OfflineChangeReplay.h"
#include "Database/UpdateWhenChanged.h"
#include "Folders/FolderItemRequests.h"
#include "Logging/LogFormat.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"

#include <LibAssertion/Assert.h>
#include <QAtomicInt>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSqlError>
#include <QThread>

#include <algorithm>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

using CardRead = tran_FolderRead<UniquePeer>;
using CardBrowse = tran_FolderBrowseByItem<UniquePeer>;

} // namespace

AddressBookReader::AddressBookReader(
    XIMSSAgent* agent, const QSqlDatabase& database, QSharedPointer<Mailbox> folder, QObject* parent)
    : FolderReader(agent, std::move(folder), parent)
    , m_database(database)
{
    connect(this, &FolderReader::browsePackageFinished, this, &AddressBookReader::savePackage, Qt::DirectConnection);
    connect(this, &FolderReader::syncFinished, this, &AddressBookReader::savePackage, Qt::DirectConnection);
    connect(this, &FolderReader::browseFinished, this, &AddressBookReader::onFinishedRead);
}

AddressBookReader::~AddressBookReader()
{
    closeGate();
}

bool AddressBookReader::isConnected() const
{
    return agent() && agent()->state() == XIMSSAgent::Authorized;
}

void AddressBookReader::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    qCritical("%s", qPrintable(info.toQString()));
    Q_EMIT error(createNotificationError(info));
}

void AddressBookReader::initFromDb()
{
    QMutexLocker locker(&mutex());
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    const QPair<QString, QVariant> inFolder(QStringLiteral("Folder"), folder()->fullName());
    AddressPeerDbProvider contacts(m_database);
    AddressGroupPeerDbProvider groups(m_database);
    const qint64 contactCount = contacts.selectCount(inFolder);
    if (contactCount < 0 || contacts.isError()) {
        emitDbError(contacts.lastError());
        return;
    }
    const qint64 groupCount = groups.selectCount(inFolder);
    if (groupCount < 0 || groups.isError()) {
        emitDbError(groups.lastError());
        return;
    }
    setFilesCount(int(contactCount + groupCount));
}

void AddressBookReader::checkCompletion()
{
    QMutexLocker locker(&mutex());
    const auto mailbox = folder();
    if (mailbox->getUidNext() >= mailbox->getUidNextServer() && mailbox->getLoadingIndex() < 0
        && m_pendingReads.isEmpty()) {
        KLOG_DEBUG(logger(), "Details read finished!");
        // The stored UID mark, held back while cards were on their way, catches up.
        updateFolderDB();
        Q_EMIT readFinished();
    }
}

void AddressBookReader::cardSettled(int uid)
{
    QMutexLocker locker(&mutex());
    const auto it = m_unstored.find(uid);
    if (it != m_unstored.end() && --it.value() <= 0) {
        m_unstored.erase(it);
    }
}

void AddressBookReader::readDetails(QSharedPointer<InMsg_FolderReport> report)
{
    QMutexLocker locker(&mutex());
    const QSharedPointer<UniquePeer> record
        = AddressPeer::fromFolderReportItem(folder()->fullName(), report->rawXml(), report->uid());
    if (!record) {
        return;
    }
    record->setUID(report->uid());
    record->setObjectState(ObjectState::osSynced);
    m_package.append(record);
    ++m_unstored[report->uid()];
}

void AddressBookReader::savePackage()
{
    QVector<QSharedPointer<UniquePeer>> package;
    {
        QMutexLocker locker(&mutex());
        package.swap(m_package);
    }
    if (package.isEmpty()) {
        return;
    }
    onOwnThread(this, [this, package]() {
        QMutexLocker locker(&mutex());
        // The rows the server still has are confirmed at once, also while offline.
        if (!m_database.transaction()) {
            emitDbError(m_database.lastError());
            m_package = package + m_package;
            return;
        }
        QVector<QSharedPointer<UniquePeer>> confirmed;
        for (const auto& record : package) {
            // Most rows are in step already: their state alone is read. A row marked removed
            // stays so until its queued removal is done.
            const StoredKey key = selectKeyFromDb(record->uid());
            if (key.iid < 0 || key.state == ObjectState::osSynced || key.state == ObjectState::osRemoved) {
                continue;
            }
            const QSharedPointer<UniquePeer> local = selectPeerFromDb(record->uid());
            if (!local || local->objectState() == ObjectState::osSynced
                || local->objectState() == ObjectState::osRemoved) {
                continue;
            }
            local->setObjectState(ObjectState::osSynced);
            if (!updateInDb(local)) {
                m_database.rollback();
                m_package = package + m_package;
                return;
            }
            confirmed.append(local);
        }
        if (!m_database.commit()) {
            const QSqlError failure = m_database.lastError();
            m_database.rollback();
            emitDbError(failure);
            m_package = package + m_package;
            return;
        }
        for (const auto& local : qAsConst(confirmed)) {
            Q_EMIT fileUpdated(local);
        }
        if (!isConnected()) {
            return;
        }
        const QString view = folder()->getFetchViewName();
        for (const auto& record : package) {
            const bool group = !record.dynamicCast<AddressGroupPeer>().isNull();
            // Filled with the card, read with the record on the reader's thread.
            const auto saveId = QSharedPointer<QString>::create();
            auto* read = new CardRead(
                view, record, record->size(),
                [record, group, saveId](QSharedPointer<InMsg_FolderMessage> message) {
                    if (message) {
                        record->updateFromMessage(message->rawXml(), group);
                        *saveId = AddressBookSave::saveIdOf(Peer::cardOfMessage(message->rawXml(), group));
                    }
                },
                this, gated([this, saveId](Transaction* transaction) { onDetailsRead(transaction, saveId); }));
            m_pendingReads.append(read);
            agent()->startTransaction(read);
        }
    });
}

void AddressBookReader::onDetailsRead(Transaction* transaction, QSharedPointer<QString> saveId)
{
    auto* read = dynamic_cast<CardRead*>(transaction);
    if (!read) {
        LIB_ASSERT(false, "read");
        return;
    }
    const QSharedPointer<UniquePeer> record = read->item();
    const bool success = transaction->isSuccess();
    const TransactionErrorInfo info(transaction);
    // The read counts as pending until its record is stored, so that the book is not announced
    // as read before its last card is in the table.
    onOwnThread(this, [this, transaction, record, success, info, saveId]() {
        QMutexLocker locker(&mutex());
        m_pendingReads.removeOne(transaction);
        if (!record) {
            checkCompletion();
            return;
        }
        if (!success && info.responseCode() == 404 && isConnected()) {
            // The card went between its report and its read (removed by another device, or by
            // a replayed removal of this one): nothing to tell; its row goes unless a change of
            // it waits to go out (that change's replay meets the conflict).
            KLOG_INFO(logger(), "Card {{uid: {}}} was gone when read", record->uid());
            const QSharedPointer<UniquePeer> stored = selectPeerFromDb(record->uid());
            const bool inStep = stored
                && (stored->objectState() == ObjectState::osSynced
                    || stored->objectState() == ObjectState::osNeedSyncServer
                    || stored->objectState() == ObjectState::osWaitServer);
            if (inStep && remove(stored)) {
                setFilesCount(qMax(0, filesCount() - 1));
            }
            cardSettled(record->uid());
            checkCompletion();
            return;
        }
        if (!success && info.isCutByTheConnection()) {
            // Cut by a broken connection (the server gone under the read): the card is read
            // again when the book is opened after the next sign-in; nothing failed for the user.
            // Before, each card of the window was told as "Failed to load contact".
            KLOG_INFO(logger(), "The read of card {{uid: {}}} was cut; it is read at the next open", record->uid());
            checkCompletion();
            return;
        }
        if (!success) {
            Q_EMIT error(NotificationError(tr("Failed to load contact"), record->toQString(), info));
            checkCompletion();
            return;
        }
        record->setObjectState(ObjectState::osSynced);
        addFile(record, *saveId);
        cardSettled(record->uid());
        KLOG_DEBUG(logger(), "Details read for {{uid: {}}}", record->uid());
        checkCompletion();
    });
}

QSharedPointer<UniquePeer> AddressBookReader::selectPeerFromDb(int uid)
{
    const QString name = folder()->fullName();
    AddressPeerDbProvider contacts(m_database);
    const auto contact = contacts.selectByUid(name, uid);
    if (contacts.isError()) {
        emitDbError(contacts.lastError());
        return {};
    }
    if (contact) {
        return contact;
    }
    AddressGroupPeerDbProvider groups(m_database);
    const auto group = groups.selectByUid(name, uid);
    if (groups.isError()) {
        emitDbError(groups.lastError());
        return {};
    }
    return group;
}

AddressBookReader::StoredKey AddressBookReader::selectKeyFromDb(int uid)
{
    // The same rows as selectPeerFromDb(), found the same way: the contact first.
    const QString name = folder()->fullName();
    const QStringList columns { QStringLiteral("IID"), QStringLiteral("ObjectState") };
    const QString condition = QStringLiteral("\"Folder\" = ? AND \"UID\" = ?");
    const auto read = [&](const auto& table) -> std::optional<StoredKey> {
        const auto values = table.selectValues(columns, condition, { name, uid });
        if (!values) {
            emitDbError(table.lastError());
            return StoredKey();
        }
        if (values->isEmpty()) {
            return std::nullopt;
        }
        return StoredKey { values->at(0).toLongLong(), values->at(1).toInt() };
    };
    if (const auto contact = read(AddressPeerDbProvider(m_database))) {
        return *contact;
    }
    return read(AddressGroupPeerDbProvider(m_database)).value_or(StoredKey());
}

bool AddressBookReader::insertIntoDb(const QSharedPointer<UniquePeer>& record)
{
    if (const auto contact = record.dynamicCast<AddressPeer>()) {
        AddressPeerDbProvider contacts(m_database);
        if (!contacts.insert(contact)) {
            emitDbError(contacts.lastError());
            return false;
        }
        return true;
    }
    if (const auto group = record.dynamicCast<AddressGroupPeer>()) {
        AddressGroupPeerDbProvider groups(m_database);
        if (!groups.insert(group)) {
            emitDbError(groups.lastError());
            return false;
        }
        return true;
    }
    return false;
}

bool AddressBookReader::updateInDb(const QSharedPointer<UniquePeer>& record)
{
    // Most cards the server reports are what the row holds already (a save of this client's
    // own, read back): such a row is left alone rather than written again with the same values.
    if (const auto contact = record.dynamicCast<AddressPeer>()) {
        UpdateWhenChanged<AddressPeerDbProvider> contacts(m_database);
        if (!contacts.updateChanged(contact)) {
            emitDbError(contacts.lastError());
            return false;
        }
        return true;
    }
    if (const auto group = record.dynamicCast<AddressGroupPeer>()) {
        UpdateWhenChanged<AddressGroupPeerDbProvider> groups(m_database);
        if (!groups.updateChanged(group)) {
            emitDbError(groups.lastError());
            return false;
        }
        return true;
    }
    return false;
}

bool AddressBookReader::isReadingCards() const
{
    QMutexLocker locker(&mutex());
    return !m_pendingReads.isEmpty();
}

QSharedPointer<UniquePeer> AddressBookReader::adoptSavedCard(
    const QSharedPointer<UniquePeer>& card, const QString& saveId)
{
    const bool group = !card.dynamicCast<AddressGroupPeer>().isNull();
    AddressPeerDbProviderOffline contactJournal(m_database);
    AddressGroupPeerDbProviderOffline groupJournal(m_database);
    FolderOfflineChangesDbProvider& journal = group ? static_cast<FolderOfflineChangesDbProvider&>(groupJournal)
                                                    : static_cast<FolderOfflineChangesDbProvider&>(contactJournal);
    const auto queued = journal.selectByMailbox(folder()->fullName());
    if (journal.isError()) {
        emitDbError(journal.lastError());
        return {};
    }
    const auto row = std::find_if(queued.cbegin(), queued.cend(), [&saveId](const auto& change) {
        return change && change->command() == QLatin1String("save") && change->param() == saveId;
    });
    if (row == queued.cend()) {
        return {};
    }
    QSharedPointer<UniquePeer> local;
    QSqlError readError;
    if (group) {
        AddressGroupPeerDbProvider groups(m_database);
        local = groups.select(QList<QVariant> { (*row)->iid() });
        readError = groups.isError() ? groups.lastError() : QSqlError();
    } else {
        AddressPeerDbProvider contacts(m_database);
        local = contacts.select(QList<QVariant> { (*row)->iid() });
        readError = contacts.isError() ? contacts.lastError() : QSqlError();
    }
    if (readError.type() != QSqlError::NoError) {
        emitDbError(readError);
        return {};
    }
    if (!local) {
        return {}; // the save's record is gone here: the card is a new one for this book
    }
    // The local row holds what the save sent; it takes the card's UID, and the save leaves
    // the journal, in one transaction.
    local->setUID(card->uid());
    local->setSize(card->size());
    if (local->objectState() == ObjectState::osNew) {
        // On the server now; an edit queued behind the save still goes, as its replacement.
        local->setObjectState(ObjectState::osChanged);
    }
    QSqlError commitError;
    const bool booked = OfflineJournal::commitTogether(
        m_database,
        [&]() {
            for (const auto& earlier : queued) {
                // A refused save of the record made before this one, which carried it out (it
                // waited only because this one was made while it was on its way); the record
                // is no longer in error for it.
                if (earlier && earlier->iid() == (*row)->iid() && earlier->command() == QLatin1String("save")
                    && earlier->id() < (*row)->id() && !OfflineJournal::isReplayable(*earlier)) {
                    if (!OfflineJournal::dropRow(journal, earlier)) {
                        emitDbError(journal.lastError());
                        return false;
                    }
                    if (local->objectState() == ObjectState::osError) {
                        local->setObjectState(ObjectState::osChanged);
                    }
                }
            }
            if (!OfflineJournal::bookSuccess(journal, *row, [&local]() {
                    local->setObjectState(ObjectState::osSynced);
                    return true;
                })) {
                emitDbError(journal.lastError());
                return false;
            }
            return updateInDb(local);
        },
        &commitError);
    if (commitError.type() != QSqlError::NoError) {
        emitDbError(commitError);
    }
    if (!booked) {
        return {};
    }
    KLOG_INFO(logger(), "The queued save of row {} is on the server already (UID {}); not sent again.", local->iid(),
        local->uid());
    return local;
}

void AddressBookReader::addFile(const QSharedPointer<UniquePeer>& record, const QString& saveId)
{
    QMutexLocker locker(&mutex());
    // The stored row's key and state are all the record needs from it.
    const StoredKey local = selectKeyFromDb(record->uid());
    record->setObjectState(ObjectState::osSynced);
    if (local.iid < 0 && !saveId.isEmpty()) {
        if (const QSharedPointer<UniquePeer> saved = adoptSavedCard(record, saveId)) {
            Q_EMIT fileUpdated(saved);
            return;
        }
    }
    if (local.iid >= 0) {
        record->setIID(int(local.iid));
        if (local.state == ObjectState::osRemoved) {
            record->setObjectState(ObjectState::osRemoved); // its removal is queued
        }
        if (updateInDb(record)) {
            Q_EMIT fileUpdated(record);
        }
        return;
    }
    if (insertIntoDb(record)) {
        setFilesCount(filesCount() + 1);
        Q_EMIT fileAdded(record);
    }
}

void AddressBookReader::onFinishedRead()
{
    QMutexLocker locker(&mutex());
    // Rows picked for a check (state 4) that the read did not confirm are gone on the server.
    const QString name = folder()->fullName();
    AddressPeerDbProvider contacts(m_database);
    AddressGroupPeerDbProvider groups(m_database);
    AddressPeerDbProviderOffline contactJournal(m_database);
    AddressGroupPeerDbProviderOffline groupJournal(m_database);
    if (!m_database.transaction()) {
        emitDbError(m_database.lastError());
        return;
    }
    QVector<QSharedPointer<Peer>> removed;
    const auto fail = [this](const QSqlError& failure) {
        m_database.rollback();
        emitDbError(failure);
    };
    const auto staleContacts = contacts.selectObjectState(name, ObjectState::osWaitServer);
    if (contacts.isError()) {
        fail(contacts.lastError());
        return;
    }
    for (const auto& contact : staleContacts) {
        if (!contactJournal.deleteByObject(contact->iid())) {
            fail(contactJournal.lastError());
            return;
        }
        if (!contacts.remove(contact)) {
            fail(contacts.lastError());
            return;
        }
        removed.append(contact);
    }
    const auto staleGroups = groups.selectObjectState(name, ObjectState::osWaitServer);
    if (groups.isError()) {
        fail(groups.lastError());
        return;
    }
    for (const auto& group : staleGroups) {
        if (!groupJournal.deleteByObject(group->iid())) {
            fail(groupJournal.lastError());
            return;
        }
        if (!groups.remove(group)) {
            fail(groups.lastError());
            return;
        }
        removed.append(group);
    }
    if (!m_database.commit()) {
        fail(m_database.lastError());
        return;
    }
    setFilesCount(qMax(0, filesCount() - removed.size()));
    for (const auto& record : qAsConst(removed)) {
        Q_EMIT fileRemoved(record);
    }
    checkCompletion();
}

void AddressBookReader::removeItem(QSharedPointer<InMsg_FolderReport> report)
{
    onOwnThread(this, [this, report]() {
        QMutexLocker locker(&mutex());
        const QSharedPointer<UniquePeer> stored = selectPeerFromDb(report->uid());
        if (stored && remove(stored)) {
            setFilesCount(qMax(0, filesCount() - 1));
        }
    });
}

bool AddressBookReader::remove(QSharedPointer<UniquePeer> record)
{
    QMutexLocker locker(&mutex());
    const auto contact = record.dynamicCast<AddressPeer>();
    const auto group = record.dynamicCast<AddressGroupPeer>();
    if (!contact && !group) {
        return false;
    }
    if (!m_database.transaction()) {
        emitDbError(m_database.lastError());
        return false;
    }
    QSqlError failure;
    bool done = false;
    if (contact) {
        AddressPeerDbProviderOffline journal(m_database);
        AddressPeerDbProvider contacts(m_database);
        done = journal.deleteByObject(contact->iid()) && contacts.remove(contact);
        failure = journal.isError() ? journal.lastError() : contacts.lastError();
    } else {
        AddressGroupPeerDbProviderOffline journal(m_database);
        AddressGroupPeerDbProvider groups(m_database);
        done = journal.deleteByObject(group->iid()) && groups.remove(group);
        failure = journal.isError() ? journal.lastError() : groups.lastError();
    }
    if (!done || !m_database.commit()) {
        if (done) {
            failure = m_database.lastError();
        }
        m_database.rollback();
        emitDbError(failure);
        return false;
    }
    Q_EMIT fileRemoved(record);
    return true;
}

bool AddressBookReader::tryStoreLocal(QSharedPointer<UniquePeer> record)
{
    QMutexLocker locker(&mutex());
    const std::optional<bool> added = writeLocal(record);
    if (!added) {
        return false;
    }
    announceLocal(record, *added);
    return true;
}

std::optional<bool> AddressBookReader::writeLocal(QSharedPointer<UniquePeer> record)
{
    QMutexLocker locker(&mutex());
    if (!record) {
        return std::nullopt;
    }
    if (const auto contact = record.dynamicCast<AddressPeer>()) {
        contact->setFolderName(folder()->fullName());
    } else if (const auto group = record.dynamicCast<AddressGroupPeer>()) {
        group->setFolderName(folder()->fullName());
    } else {
        return std::nullopt;
    }
    QSharedPointer<UniquePeer> stored;
    if (record->iid() > 0) {
        if (const auto contact = record.dynamicCast<AddressPeer>()) {
            AddressPeerDbProvider contacts(m_database);
            stored = contacts.select(QList<QVariant> { contact->iid() });
            if (contacts.isError()) {
                emitDbError(contacts.lastError());
                return std::nullopt;
            }
        } else {
            AddressGroupPeerDbProvider groups(m_database);
            stored = groups.select(QList<QVariant> { record->iid() });
            if (groups.isError()) {
                emitDbError(groups.lastError());
                return std::nullopt;
            }
        }
    }
    if (stored) {
        if (record->uid() <= 0 && stored->uid() > 0) {
            // A copy read before the record's first save was booked: the row knows the card
            // the server stored, and the change goes to that card, not to a new one.
            record->setUID(stored->uid());
            if (record->objectState() == ObjectState::osNew) {
                record->setObjectState(stored->objectState());
            }
        }
        // A record the server has never had stays "created" however often it is changed.
        if (record->objectState() != ObjectState::osNew) {
            record->setObjectState(ObjectState::osChanged);
        }
        return updateInDb(record) ? std::optional(false) : std::nullopt;
    }
    record->setObjectState(ObjectState::osNew);
    record->setUID(0);
    return insertIntoDb(record) ? std::optional(true) : std::nullopt;
}

void AddressBookReader::announceLocal(QSharedPointer<UniquePeer> record, bool added)
{
    QMutexLocker locker(&mutex());
    if (!added) {
        Q_EMIT fileUpdated(record);
        return;
    }
    setFilesCount(filesCount() + 1);
    Q_EMIT fileAdded(record);
}

void AddressBookReader::fetchHeadersFor(QSharedPointer<UniquePeer> record)
{
    QMutexLocker locker(&mutex());
    if (!record || !folder()->isOpened() || !isConnected() || record->objectState() != ObjectState::osNeedSyncServer
        || m_browsedUids.contains(record->uid())) {
        return;
    }
    record->setObjectState(ObjectState::osWaitServer);
    // The UID stays in flight until the outcome is applied, so that no second check of the row
    // starts meanwhile; whether the server reported the item is kept with the request.
    m_browsedUids.append(record->uid());
    const auto reported = QSharedPointer<QAtomicInt>::create(0);
    agent()->startTransaction(new CardBrowse(Transaction::Low, folder(), record,
        gated([this, reported](QSharedPointer<InMsg_FolderReport> report) {
            reported->storeRelease(1);
            processPeerFolderReport(report);
        }),
        this, gated([this, reported](Transaction* transaction) {
            onPeerFolderBrowse(transaction, reported->loadAcquire() != 0);
        })));
}

void AddressBookReader::processPeerFolderReport(QSharedPointer<InMsg_FolderReport> report)
{
    QMutexLocker locker(&mutex());
    processFolderReport(report);
}

void AddressBookReader::onPeerFolderBrowse(Transaction* transaction, bool reported)
{
    auto* browse = dynamic_cast<CardBrowse*>(transaction);
    if (!browse || !browse->item()) {
        LIB_ASSERT(false, "browse");
        return;
    }
    const QSharedPointer<UniquePeer> record = browse->item();
    const bool success = transaction->isSuccess();
    if (!success) {
        onTransactionError(transaction);
    }
    onOwnThread(this, [this, record, success, reported]() {
        QMutexLocker locker(&mutex());
        if (success && reported) {
            // The server reported the item: it is in the package, to be read in full.
            m_browsedUids.removeOne(record->uid());
            Q_EMIT browsePackageFinished();
            return;
        }
        if (success) {
            // No report came for the UID: the server no longer has the item.
            if (remove(record)) {
                setFilesCount(qMax(0, filesCount() - 1));
            }
            m_browsedUids.removeOne(record->uid());
            Q_EMIT browsePackageFinished();
            return;
        }
        record->setObjectState(ObjectState::osNeedSyncServer);
        // Released also when the write fails, so that a later check of the row is sent.
        m_browsedUids.removeOne(record->uid());
        if (updateInDb(record)) {
            Q_EMIT fileUpdated(record);
        }
    });
}

bool AddressBookReader::updateAllToLoadingServer()
{
    const auto mark = [this]() {
        QMutexLocker locker(&mutex());
        AddressPeerDbProvider contacts(m_database);
        if (!contacts.updateObjectStateForSync(folder()->fullName(), ObjectState::osNeedSyncServer)) {
            emitDbError(contacts.lastError());
            return false;
        }
        AddressGroupPeerDbProvider groups(m_database);
        if (!groups.updateObjectStateForSync(folder()->fullName(), ObjectState::osNeedSyncServer)) {
            qCritical("%s", qPrintable(DBErrorInfo(groups.lastError()).toQString()));
            return false;
        }
        Q_EMIT fileUpdated(QSharedPointer<Peer>());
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

bool AddressBookReader::updateFolderDB()
{
    // The counters as they are now, written on the reader's thread; the UID mark no further
    // than the first card not stored yet (before, it passed cards whose reads were still on
    // their way, and a start after a kill there never listed them again: a queued save whose
    // card the server held already went a second time).
    auto row = QSharedPointer<Mailbox>::create(*folder());
    {
        QMutexLocker locker(&mutex());
        if (!m_unstored.isEmpty() && m_unstored.firstKey() < row->getUidNext()) {
            row->setUidNext(m_unstored.firstKey());
        }
    }
    const auto write = [this, row]() {
        AddressBookFolderDbProvider table(m_database);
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
