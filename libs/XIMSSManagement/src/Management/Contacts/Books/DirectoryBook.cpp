#include "Contacts/Books/DirectoryBook.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/DirectoryBookReader.h"
#include "Contacts/Commands/ContactCommandFactory.h"
#include "Contacts/Commands/DirectoryCommands.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Transactions/DirectoryRequests.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QSqlError>

#include <cstdlib>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

DirectoryBook::DirectoryBook(XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(database)
    , m_queue(std::make_unique<DirectoryPeerDbProviderOffline>(database))
    , m_folders(std::make_unique<DirectoryBookFolderDbProvider>(database))
    , m_records(std::make_unique<DirectoryPeerDbProvider>(database))
{
    for (DbProviderBase* table :
        std::initializer_list<DbProviderBase*> { m_records.get(), m_folders.get(), m_queue.get() }) {
        if (!table->prepare()) {
            reportDbError(table->lastError());
            std::exit(1);
        }
    }
    using ContactCommands::createPeerCommand;
    m_replay.add(QStringLiteral("DirectoryPeerAdd"),
        [this](const auto&, const auto& record) { return createPeerCommand<DirectoryPeerAdd>(m_agent, record); });
    m_replay.add(QStringLiteral("DirectoryPeerChange"),
        [this](const auto&, const auto& record) { return createPeerCommand<DirectoryPeerChange>(m_agent, record); });
    m_replay.add(QStringLiteral("DirectoryPeerDelete"),
        [this](const auto&, const auto& record) { return createPeerCommand<DirectoryPeerDelete>(m_agent, record); });
}

DirectoryBook::~DirectoryBook() = default;

void DirectoryBook::registerBook()
{
    ContactsManager::setDirectoryBookFactory(
        [](XIMSSAgent* agent, const QSqlDatabase& database, ContactsManager* manager) {
            auto* book = new DirectoryBook(agent, database, manager);
            if (agent) {
                connect(book, &DirectoryBook::error, agent, &XIMSSAgent::error);
            }
            // A dataset the plug-in removed on the server goes here too.
            connect(manager, &ContactsManager::clearedContactGroupBy, book, &DirectoryBook::removeLocalFolder);
            return book;
        });
}

NotificationError DirectoryBook::createDefaultNotifycationDbError(const DBErrorInfo& info) const
{
    return NotificationError(QCoreApplication::translate("DirectoryBook", "Failed db operation in directory book"),
        info.error().text(), info);
}

void DirectoryBook::reportDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    qCritical("%s", qPrintable(info.toQString()));
    Q_EMIT error(createDefaultNotifycationDbError(info));
}

void DirectoryBook::intialize()
{
    QMutexLocker locker(&m_mutex);
    const auto rows = m_folders->select();
    if (m_folders->isError()) {
        reportDbError(m_folders->lastError());
        return;
    }
    for (const auto& folder : rows) {
        folder->setObjectState(ObjectState::osSynced);
        createReader(folder->fullName(), folder);
    }
}

void DirectoryBook::createReader(const QString& name, QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&m_mutex);
    auto* reader = new DirectoryBookReader(folder, m_agent, m_database, this);
    // Queued: the reader sends under its own lock, and the book must never be waited for there.
    connect(reader, &AbstractPeerReader::fileAdded, this, &DirectoryBook::addedPeer, Qt::QueuedConnection);
    connect(reader, &AbstractPeerReader::fileUpdated, this, &DirectoryBook::updatedPeer, Qt::QueuedConnection);
    connect(reader, &AbstractPeerReader::fileRemoved, this, &DirectoryBook::removedPeer, Qt::QueuedConnection);
    connect(reader, &AbstractPeerReader::error, this, &DirectoryBook::error, Qt::QueuedConnection);
    connect(
        reader, &AbstractPeerReader::folderStateChanged, this,
        [this](const QString& changed) {
            const QSharedPointer<Mailbox> loaded = this->folder(changed);
            if (loaded && loaded->getState() == Mailbox::Loaded) {
                syncPeerActions(loaded);
            }
        },
        Qt::QueuedConnection);
    reader->initFromDb();
    reader->open();
    if (DirectoryBookReader* old = m_readers.value(name)) {
        old->deleteLater();
    }
    m_readers.insert(name, reader);
    Q_EMIT addedFolder(folder);
}

void DirectoryBook::onConnected()
{
    QMutexLocker locker(&m_mutex);
    const auto readers = m_readers;
    for (DirectoryBookReader* reader : readers) {
        reader->open();
    }
    if (!m_agent) {
        return;
    }
    QPointer<DirectoryBook> self(this);
    // The request asks for "~<address>/", the account's own datasets.
    m_agent->startTransaction(new tran_DatasetListSubsets(m_agent->peer(), this, [self](Transaction* transaction) {
        auto* list = dynamic_cast<tran_DatasetListSubsets*>(transaction);
        const bool success = list && transaction->isSuccess();
        const QVector<QString> names = list ? list->getDatasets() : QVector<QString>();
        onOwnThread(self, [self, success, names]() {
            if (self) {
                self->onDatasetsListed(success, names);
            }
        });
    }));
}

void DirectoryBook::onDatasetsListed(bool success, const QVector<QString>& names)
{
    QMutexLocker locker(&m_mutex);
    if (!success) {
        qWarning("The datasets could not be listed");
        return;
    }
    for (const QString& name : names) {
        if (m_readers.contains(name)) {
            continue;
        }
        auto folder = QSharedPointer<Mailbox>::create(name);
        folder->setObjectState(ObjectState::osSynced);
        if (!m_folders->insert(folder)) {
            reportDbError(m_folders->lastError());
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, name, folder]() { createReader(name, folder); }, Qt::QueuedConnection);
    }
    const QStringList known = m_readers.keys();
    for (const QString& name : known) {
        if (!names.contains(name)) {
            removeLocalFolder(name);
        }
    }
}

void DirectoryBook::onDisconnected()
{
    QMutexLocker locker(&m_mutex);
    for (DirectoryBookReader* reader : qAsConst(m_readers)) {
        reader->close();
    }
}

void DirectoryBook::removeLocalFolder(const QString& name)
{
    QMutexLocker locker(&m_mutex);
    DirectoryBookReader* reader = m_readers.take(name);
    if (!reader) {
        return;
    }
    const auto fail = [this](const QSqlError& sqlError) {
        m_database.rollback();
        reportDbError(sqlError);
    };
    if (!m_database.transaction()) {
        reportDbError(m_database.lastError());
        return;
    }
    if (!m_records->remove(qMakePair(QStringLiteral("Folder"), QVariant(name)))) {
        fail(m_records->lastError());
        return;
    }
    if (!m_folders->remove(reader->folder())) {
        fail(m_folders->lastError());
        return;
    }
    if (!m_database.commit()) {
        fail(m_database.lastError());
        return;
    }
    reader->deleteLater();
    Q_EMIT removedFolder(name);
}

QSharedPointer<Mailbox> DirectoryBook::folder(const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    const DirectoryBookReader* reader = m_readers.value(name);
    return reader ? reader->folder() : QSharedPointer<Mailbox>();
}

QVector<QSharedPointer<Mailbox>> DirectoryBook::folders() const
{
    QMutexLocker locker(&m_mutex);
    QVector<QSharedPointer<Mailbox>> list;
    for (const DirectoryBookReader* reader : m_readers) {
        list.append(reader->folder());
    }
    return list;
}

QStringList DirectoryBook::directoryGroups() const
{
    QMutexLocker locker(&m_mutex);
    return m_readers.keys();
}

DirectoryBookReader* DirectoryBook::readerOf(const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    return m_readers.value(name);
}

void DirectoryBook::syncPeerActions(QSharedPointer<Mailbox> loaded)
{
    QMutexLocker locker(&m_mutex);
    const auto changes = m_queue->selectByMailbox(loaded->fullName());
    if (m_queue->isError()) {
        reportDbError(m_queue->lastError());
        return;
    }
    using Replay = OfflineChangeReplay<DirectoryPeer, AbstractCommand>;
    const auto report = [this](const QSqlError& sqlError) { reportDbError(sqlError); };
    Replay::Rules rules;
    rules.find = OfflineJournal::findByKey<DirectoryPeer>(*m_records, report);
    rules.check = [this](const Replay::Change&, const Replay::RecordPointer& record) {
        if (!m_readers.contains(record->folderName())) {
            return Replay::Verdict::Drop;
        }
        // The row of a command still running is that command's: it is not sent twice.
        return m_live.value(record->iid()) > 0 ? Replay::Verdict::Wait : Replay::Verdict::Run;
    };
    rules.report = report;
    m_replay.replay(changes, *m_queue, rules);
}

AbstractCommand* DirectoryBook::createPeerCommand(
    QSharedPointer<OfflineChange> change, QSharedPointer<UniquePeer> record)
{
    QMutexLocker locker(&m_mutex);
    return m_replay.rebuild(change, record.dynamicCast<DirectoryPeer>());
}

void DirectoryBook::setLive(int iid, bool live)
{
    QMutexLocker locker(&m_mutex);
    const int count = m_live.value(iid) + (live ? 1 : -1);
    if (count > 0) {
        m_live.insert(iid, count);
    } else {
        m_live.remove(iid);
    }
}

bool DirectoryBook::insertRecord(const QSharedPointer<DirectoryPeer>& record)
{
    if (!record) {
        return false;
    }
    if (!m_records->insert(record)) {
        reportDbError(m_records->lastError());
        return false;
    }
    return true;
}

bool DirectoryBook::tryStoreLocal(QSharedPointer<DirectoryPeer> record)
{
    QMutexLocker locker(&m_mutex);
    if (!insertRecord(record)) {
        return false;
    }
    Q_EMIT addedPeer(record);
    return true;
}

bool DirectoryBook::tryStoreLocalFor(
    QSharedPointer<UniquePeer> peer, QSharedPointer<Mailbox> folder, AbstractCommand* command)
{
    QMutexLocker locker(&m_mutex);
    if (!command) {
        return false;
    }
    const auto record = peer.dynamicCast<DirectoryPeer>();
    if (!record || !folder || !m_readers.contains(folder->fullName())) {
        command->deleteLater();
        return false;
    }
    record->setFolderName(folder->fullName());
    // Not on the server until the add puts it there (a removal before that stays here), and
    // named as its entry there will be: the add sends that name however often it is replayed
    // (a replay after a crash that followed the server's answer writes the same entry again,
    // not a second one), and the next read of the folder finds the entry in this row.
    record->setObjectState(ObjectState::osNew);
    if (record->recName().isEmpty()) {
        record->setRecName(DirectoryPeerAdd::freshEntryName());
    }
    // Announced only once both rows are committed: a view never shows a record that a crash
    // or a full journal would take back.
    if (!command->journalWith([this, &record]() { return insertRecord(record); })) {
        return false;
    }
    // The journal row is the command's from now on, although it is attached like a replay's:
    // a replay that starts meanwhile must not send it a second time.
    const int iid = record->iid();
    setLive(iid, true);
    connect(command, &AbstractCommand::finished, this, [this, iid]() { setLive(iid, false); });
    Q_EMIT addedPeer(record);
    return true;
}

bool DirectoryBook::tryRemoveLocal(QSharedPointer<DirectoryPeer> record)
{
    QMutexLocker locker(&m_mutex);
    if (!record) {
        return false;
    }
    if (!m_records->remove(record)) {
        reportDbError(m_records->lastError());
        return false;
    }
    Q_EMIT removedPeer(record);
    return true;
}
