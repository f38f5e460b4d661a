/*
 * Keeps an account's contact folders and their records in its database, makes a reader for each
 * folder, and sends changes queued offline again. Connection events, lookups and replays do
 * nothing with the tables until the constructor has set m_tablesReady. syncPeerActions() replays a
 * folder when its browse ends, when its card reads end, or when a tracked command succeeds; what
 * cannot go yet leaves the folder's name in one of two sets for the next trigger. Those sets and
 * the tracked commands are guarded by mutex(), and database errors are signalled after it is
 * released.
 */
#include "Contacts/Books/AddressBook.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBookReader.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Contacts/Commands/ContactCommandFactory.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Contacts/Tables/ContactPeerFabric.h"
#include "Contacts/Tables/FullBookDbProvider.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Database/OfflineChange.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/OwnThread.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"

#include <LibAssertion/Assert.h>
#include <QDebug>
#include <QMutexLocker>
#include <QSqlError>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <optional>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

AddressBook::AddressBook(XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent)
    : FolderManager(agent, parent)
    , m_agent(agent)
    , m_database(database)
{
    // Qt can carry this pointer type through a queued connection only once it is registered under
    // the name the signals use.
    qRegisterMetaType<QSharedPointer<Peer>>("QSharedPointer<Peer>");
    using ContactCommands::createPeerCommand;
    // The key is the command name stored in a journal row. replay() and removalAddresses() compare
    // rows with the same two names, so a name changed here must change there too.
    m_replay.add(QStringLiteral("save"),
        [this](const auto&, const auto& peer) { return createPeerCommand<AddressBookSave>(m_agent, peer); });
    m_replay.add(QStringLiteral("remove"),
        [this](const auto&, const auto& peer) { return createPeerCommand<AddressBookRemove>(m_agent, peer); });
    // Without an open connection the object still exists, but m_tablesReady stays false: there are
    // no folder events, no lookups and no replays.
    if (!m_database.isOpen()) {
        return;
    }
    AddressPeerDbProvider contacts(m_database);
    AddressGroupPeerDbProvider groups(m_database);
    AddressPeerDbProviderOffline contactJournal(m_database);
    AddressGroupPeerDbProviderOffline groupJournal(m_database);
    for (DbProviderBase* table :
        std::initializer_list<DbProviderBase*> { &contacts, &groups, &contactJournal, &groupJournal }) {
        if (!table->prepare()) {
            const DBErrorInfo info(table->lastError());
            qCritical("Prepare failed! %s", qPrintable(info.toQString()));
            Q_EMIT error(createDefaultNotifycationDbError(info));
            std::exit(1);
        }
    }
    setDbEngine(m_database);
    createDb();
    m_tablesReady = true;
    // Connected only once the tables are prepared, because both slots write to them without
    // testing m_tablesReady. qOverload picks the one mailboxRemoved signal that carries the folder
    // object.
    connect(this, qOverload<QSharedPointer<Mailbox>>(&FolderManager::mailboxRemoved), this,
        &AddressBook::removeLocalMailbox);
    connect(this, &FolderManager::mailboxRenamed, this, &AddressBook::renameLocalMailbox);
}

AddressBook::~AddressBook() = default;

void AddressBook::registerBooks()
{
    // The factory only stores how to build a book; the manager passed in becomes the book's parent
    // and so owns it. Registering again sets an equivalent factory.
    ContactsManager::setBooksFactory([](XIMSSAgent* agent, const QSqlDatabase& database, ContactsManager* manager) {
        auto* book = new AddressBook(agent, database, manager);
        if (agent) {
            QObject::connect(book, &FolderManager::error, agent, &XIMSSAgent::error);
        }
        return book;
    });
}

Kestrune::Environment::DomainType AddressBook::domainType() const
{
    return Kestrune::Environment::DomainType::Contacts;
}

void AddressBook::initializeBooks()
{
    QMutexLocker locker(&mutex());
    if (m_tablesReady && !m_initialized) {
        // Set before the base class starts, under the lock, so that a second call finds it set and
        // does not initialize the folders twice.
        m_initialized = true;
        FolderManager::initialize();
    }
}

void AddressBook::booksConnected()
{
    if (m_tablesReady) {
        FolderManager::processConnected();
    }
    // Runs even when the account's own tables are not ready, since the local address book has its
    // own database.
    LocalAddressBook::instance()->checkAndDowloadLocalDb(m_agent);
}

void AddressBook::booksDisconnected()
{
    if (m_tablesReady) {
        FolderManager::processDisconnected();
    }
}

bool AddressBook::booksInMessage(QSharedPointer<InMessageBase> message)
{
    return m_tablesReady && FolderManager::processInMessage(message);
}

QSharedPointer<Mailbox> AddressBook::defaultAddressBook() const
{
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (!prefs) {
        LIB_ASSERT(false, "pm");
        return {};
    }
    const QString name = prefs->value(QStringLiteral("ContactsBox"));
    // An empty preference means that no default book is chosen, and gives null without a folder
    // lookup.
    return name.isEmpty() ? QSharedPointer<Mailbox>() : getMailbox(name);
}

QSharedPointer<Peer> AddressBook::findStoredPeer(const QString& address, int type) const
{
    if (address.isEmpty() || !m_tablesReady) {
        return {};
    }
    bool failed = false;
    // A database error ends the search with null, as does a hit with its record. Only a clean miss
    // goes on to the local address book, so a failed read is not taken for an absent address.
    if (auto found = findIn(m_database, thread(), address, type, &failed); found || failed) {
        return found;
    }
    // An address the account's books do not hold may be one of the local address book's.
    const QSqlDatabase local = LocalAddressBook::instance()->dbEngine();
    return local.isOpen() ? findIn(local, LocalAddressBook::instance()->thread(), address, type, &failed)
                          : QSharedPointer<Peer>();
}

QSharedPointer<Peer> AddressBook::findIn(
    const QSqlDatabase& owned, QThread* owner, const QString& address, int type, bool* failed)
{
    // A Qt SQL connection may be used only on the thread that owns it, so any other thread reads
    // through its own clone.
    const QSqlDatabase database
        = QThread::currentThread() == owner ? owned : AppUtils::Database::CloneForCurrentThread(owned);
    // Leaves failed untouched: a connection that cannot be used counts as a miss, and
    // findStoredPeer() still tries the local address book.
    if (!database.isValid() || !database.isOpen()) {
        return {};
    }
    FullBookDbProvider view(database);
    QSharedPointer<ContactPeerItem> item;
    // A negative type means any type, and the first match in the view is taken. Zero or more asks
    // for that one type of record.
    if (type < 0) {
        const auto items = view.select(qMakePair(QStringLiteral("Peer"), QVariant(address)));
        item = items.isEmpty() ? QSharedPointer<ContactPeerItem>() : items.first();
    } else {
        item = view.selectPeer(address, ContactPeerItem::PeerType(type));
    }
    if (view.isError()) {
        qCritical("%s", qPrintable(DBErrorInfo(view.lastError()).toQString()));
        *failed = true;
        return {};
    }
    return item ? ContactPeerFabric::createPeer(item, database) : QSharedPointer<Peer>();
}

void AddressBook::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    qCritical("%s", qPrintable(info.toQString()));
    Q_EMIT error(createDefaultNotifycationDbError(info));
}

AddressBookReader* AddressBook::readerOf(const QString& name) const
{
    // The list also holds the readers of nested folders, so the full name has to match exactly:
    // asking for "Work" must not return the reader of "Work/Team". The callers in this class hold
    // mutex() while they use the result.
    for (FolderReaderInterface* reader : thisAndNestedMailboxReaders(name)) {
        if (reader && reader->folder() && reader->folder()->fullName() == name) {
            return qobject_cast<AddressBookReader*>(reader);
        }
    }
    return nullptr;
}

void AddressBook::requestAccountRights(const QSet<QString>& accounts)
{
    auto* contacts = m_agent ? m_agent->getPlugin<ContactsManager>() : nullptr;
    // The rights are asked for through the domain directory; without an agent, a contacts plug-in
    // or a domain book the request is dropped silently.
    if (auto* domain = contacts ? qobject_cast<DomainBook*>(contacts->getDomainBook()) : nullptr) {
        for (const QString& account : accounts)
            domain->requestAccountRights(account);
    }
}

FolderReaderInterface* AddressBook::createReader(QSharedPointer<Mailbox> folder)
{
    auto* reader = new AddressBookReader(m_agent, m_database, folder, this);
    connect(reader, &FolderReader::error, this, &FolderManager::error);
    connect(reader, &AddressBookReader::fileAdded, this, &AddressBook::addedPeer);
    connect(reader, &AddressBookReader::fileUpdated, this, &AddressBook::updatedPeer);
    connect(reader, &AddressBookReader::fileRemoved, this, &AddressBook::removedPeer);
    connect(reader, &FolderReader::updatedAllToLoadingServer, this, &AddressBook::updatedAllToLoadingServer);
    connect(reader, &FolderReader::folderOpened, reader, [this, reader]() {
        if (const auto opened = reader->folder()) {
            syncMailboxCommands(opened);
        }
    });
    // The folder's cards have been listed by now, so queued changes are replayed before listeners
    // are told that the folder is read. The folder is taken once, as the reader may no longer have
    // one.
    connect(reader, &FolderReader::browseFinished, reader, [this, reader]() {
        const auto read = reader->folder();
        if (!read) {
            return;
        }
        syncPeerActions(read);
        Q_EMIT finishedReadingMailbox(read->fullName());
    });
    // Queued: the reader tells the end of its reads while it holds its own lock, and the
    // replay takes the book's first (the order is book, then reader). The reader is the
    // context, as for its other ends: one removed meanwhile (a subscription dropped, its
    // deleteLater() run first) takes the queued call with it; queued to the book, the call
    // ran on a reader already freed. The reader is the book's child: the book outlives it.
    connect(
        reader, &FolderReader::readFinished, reader,
        [this, reader]() {
            const auto read = reader->folder();
            bool due = false;
            {
                QMutexLocker locker(&mutex());
                // remove() tests and clears the mark in one step, so one parked replay is started
                // once. syncPeerActions() is called after the lock is released and takes it again
                // itself.
                due = read && m_replayAfterReads.remove(read->fullName());
            }
            if (due) {
                syncPeerActions(read);
            }
        },
        Qt::QueuedConnection);
    return reader;
}

bool AddressBook::tryStoreLocal(QSharedPointer<UniquePeer> peer, QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&mutex());
    AddressBookReader* reader = folder ? readerOf(folder->fullName()) : nullptr;
    return reader && reader->tryStoreLocal(std::move(peer));
}

bool AddressBook::tryStoreLocalFor(
    QSharedPointer<UniquePeer> peer, QSharedPointer<Mailbox> folder, AbstractCommand* command)
{
    QMutexLocker locker(&mutex());
    if (!command) {
        return false;
    }
    AddressBookReader* reader = folder && peer ? readerOf(folder->fullName()) : nullptr;
    if (!reader) {
        // The command cannot run without a reader to store its record, so it is disposed of here;
        // the caller must not use it after this false.
        command->deleteLater();
        return false;
    }
    // Empty means that the local write failed, which makes the lambda return false to
    // journalWith(). Otherwise it holds what writeLocal() reported, which announceLocal() needs to
    // tell an added record from an updated one.
    std::optional<bool> added;
    if (!command->journalWith([&]() { return (added = reader->writeLocal(peer)).has_value(); })) {
        return false;
    }
    // Announced only after journalWith() has succeeded, so listeners do not hear of a record whose
    // write or journal row failed.
    reader->announceLocal(peer, *added);
    return true;
}

bool AddressBook::tryRemoveLocal(const QString& folderName, QSharedPointer<UniquePeer> peer)
{
    QMutexLocker locker(&mutex());
    AddressBookReader* reader = readerOf(folderName);
    return reader && reader->remove(std::move(peer));
}

void AddressBook::fetchHeadersFor(QSharedPointer<AddressPeer> peer)
{
    QMutexLocker locker(&mutex());
    if (AddressBookReader* reader = peer ? readerOf(peer->folderName()) : nullptr) {
        reader->fetchHeadersFor(peer);
    }
}

void AddressBook::fetchHeadersFor(QSharedPointer<AddressGroupPeer> peer)
{
    QMutexLocker locker(&mutex());
    if (AddressBookReader* reader = peer ? readerOf(peer->folderName()) : nullptr) {
        reader->fetchHeadersFor(peer);
    }
}

AbstractCommand* AddressBook::createPeerCommand(QSharedPointer<OfflineChange> change, QSharedPointer<UniquePeer> peer)
{
    QMutexLocker locker(&mutex());
    return m_replay.rebuild(change, peer);
}

template <typename Table, typename Journal>
bool AddressBook::replay(const QSharedPointer<Mailbox>& folder, bool group, QVector<QSqlError>& failures)
{
    // Table and Journal must be the matching pair, both for contacts or both for groups, and agree
    // with the group flag: local keys are looked up in Table and compared with commands of that
    // kind.
    Journal journal(m_database);
    Table table(m_database);
    const auto changes = journal.selectByMailbox(folder->fullName());
    if (journal.isError()) {
        failures << journal.lastError();
        return false;
    }
    using Replay = OfflineChangeReplay<UniquePeer, AbstractCommand>;
    const auto report = [&failures](const QSqlError& sqlError) { failures << sqlError; };
    // Local keys of the records that already have a row started in this pass. isRecordChanging()
    // covers the commands tracked before it.
    QSet<qint64> queued;
    Replay::Rules rules;
    const QString name = folder->fullName();
    // The removals of contacts still to go out, by address: a save of another contact of that
    // address, made after the removal, waits for it (an address is one contact of the book, and
    // its changes go in the order made). Sent side by side, a killed run left the removal to
    // go again, which found the card gone and the new contact's card in its place, and told
    // of another device that had kept its version.
    QHash<QString, QVector<QPair<qint64, qint64>>> removals;
    // Only contacts are ordered by address; a group's rows wait for rows of the same group alone.
    if (!group) {
        QHash<qint64, QString> addresses;
        if (!removalAddresses(table, changes, addresses, removals)) {
            failures << table.lastError();
            return false;
        }
        // Answers whether a row has to wait, and marks its record when it need not. The lambda
        // refers to locals of this function, so the rules must not be used after it returns.
        rules.busy = [this, &queued, &name, group, addresses, &removals](const OfflineChange& row) {
            // Only a save gets an address. A removal keeps an empty one and so waits for its own
            // record's rows alone.
            const QString address = row.command() == QLatin1String("save") ? addresses.value(row.iid()) : QString();
            const QVector<QPair<qint64, qint64>> earlier = removals.value(address);
            // With row 5 removing contact 10 and row 7 saving contact 11 at the same address, row
            // 7 waits, as 5 is less than 7 and the contacts differ. A save in row 4 would not
            // wait. A later save of contact 10 itself is held back by the test of its local key
            // below.
            const bool behindRemoval = !address.isEmpty()
                && std::any_of(earlier.cbegin(), earlier.cend(), [&row](const QPair<qint64, qint64>& removal) {
                       return removal.first < row.id() && removal.second != row.iid();
                   });
            if (!behindRemoval && !isRecordChanging(row.iid(), group) && !queued.contains(row.iid())) {
                // With rows 5 and 6 of one record, row 5 marks the key and runs; row 6 then finds
                // the key and waits.
                queued.insert(row.iid());
                return false;
            }
            // The mark lets the success handler in trackCommand() replay this folder again, which
            // is what gets the waiting row sent.
            m_replayAfterSuccess.insert(name);
            return true;
        };
    } else {
        rules.busy = [this, &queued, &name, group](const OfflineChange& row) {
            // The first replayable row of a record runs; the others wait for it.
            if (!isRecordChanging(row.iid(), group) && !queued.contains(row.iid())) {
                queued.insert(row.iid());
                return false;
            }
            m_replayAfterSuccess.insert(name);
            return true;
        };
    }
    // The records of the rows the replay will look at in one read, not one read per row: not
    // those of records with a command under way (a run after each success of a waiting row
    // would read them all again), nor of rows that are not sent again.
    QVector<QSharedPointer<OfflineChange>> toRead;
    for (const auto& change : changes) {
        if (change && OfflineJournal::isReplayable(*change) && !isRecordChanging(change->iid(), group)) {
            toRead.append(change);
        }
    }
    // The read takes place here, before any row runs; a row left out of toRead is one that is busy
    // or not sent again.
    rules.find = OfflineJournal::findByKeyPrefetched<UniquePeer>(
        table, toRead, [](const auto& record) { return record->iid(); }, report);
    rules.check = [this, group](const Replay::Change&, const Replay::RecordPointer& record) {
        // The record comes from the table's own select.
        const auto typed = record.template staticCast<typename Table::Pointer::Type>();
        const QSharedPointer<Mailbox> home = getMailbox(typed->folderName());
        // The record's own folder decides, not the one being replayed. A folder the book no longer
        // knows drops the change, and a group waits until its folder is open, while a contact does
        // not.
        if (!home) {
            return Replay::Verdict::Drop;
        }
        return group && !home->isOpened() ? Replay::Verdict::Wait : Replay::Verdict::Run;
    };
    rules.report = report;
    m_replay.replay(changes, journal, rules);
    // True says only that the journal was read and its rows were gone through. Errors met with
    // single rows are in failures.
    return true;
}

template <typename Table>
bool AddressBook::removalAddresses(const Table& table, const QVector<QSharedPointer<OfflineChange>>& changes,
    QHash<qint64, QString>& addresses, QHash<QString, QVector<QPair<qint64, qint64>>>& removals) const
{
    QVector<qint64> keys;
    for (const auto& change : changes) {
        if (change && OfflineJournal::isReplayable(*change)
            && (change->command() == QLatin1String("remove") || change->command() == QLatin1String("save"))) {
            keys.append(change->iid());
        }
    }
    // With nothing to look up both maps stay empty, and no row waits because of an address.
    if (keys.isEmpty()) {
        return true;
    }
    const auto records = table.selectByKeys(keys);
    if (table.isError()) {
        return false;
    }
    for (const auto& record : records) {
        if (record && !record->getPeer().isEmpty()) {
            addresses.insert(record->iid(), record->getPeer().toLower());
        }
    }
    for (const auto& change : changes) {
        const QString address = change ? addresses.value(change->iid()) : QString();
        if (address.isEmpty() || change->command() != QLatin1String("remove")
            || !OfflineJournal::isReplayable(*change)) {
            continue;
        }
        // Journal key first, local key second: the busy rule in replay() compares the first for
        // order and the second for identity.
        removals[address].append(qMakePair(qint64(change->id()), change->iid()));
    }
    return true;
}

bool AddressBook::isRecordChanging(qint64 iid, bool group) const
{
    // Contacts and groups are separate tables, so local key 3 can exist in both and the kind has
    // to match as well. For a group object isNull() is false, which differs from group only when
    // group is true; for a contact it is the reverse. A command without a journal row does not
    // count. Call it with mutex() held, since it walks m_commands.
    return std::any_of(m_commands.cbegin(), m_commands.cend(), [iid, group](PeerCommand* command) {
        const QSharedPointer<OfflineChange> row = command->offlineChange();
        return row && row->iid() == iid && command->object().dynamicCast<AddressGroupPeer>().isNull() != group;
    });
}

void AddressBook::trackCommand(PeerCommand* command)
{
    QMutexLocker locker(&mutex());
    // A command passed twice would otherwise be connected twice and start its follow-up twice.
    if (!command || m_commands.contains(command)) {
        return;
    }
    m_commands.insert(command);
    // finished() comes after the command has booked its row; the next replay reads the
    // journal as that left it.
    connect(command, &AbstractCommand::finished, this, [this, command]() {
        QMutexLocker locker(&mutex());
        m_commands.remove(command);
    });
    // Covers a command deleted without finishing, which would leave a dangling pointer in the set.
    // Here the pointer serves only as a key, as the object is already being destroyed.
    connect(command, &QObject::destroyed, this, [this, command]() {
        QMutexLocker locker(&mutex());
        m_commands.remove(command);
    });
    const QSharedPointer<Peer> record = command->object();
    const auto contact = record.dynamicCast<AddressPeer>();
    const auto group = record.dynamicCast<AddressGroupPeer>();
    // Taken now and captured by value, so the success handler needs neither the command nor its
    // record, either of which may be gone when it runs.
    const QString folderName = contact ? contact->folderName() : group ? group->folderName() : QString();
    connect(command, &AbstractCommand::succeeded, this, [this, folderName]() {
        // Never inside the command's own signal: the rows it leaves wait for its end.
        laterOnOwnThread(this, [this, folderName]() {
            const QSharedPointer<Mailbox> folder = getMailbox(folderName);
            bool due = false;
            {
                QMutexLocker locker(&mutex());
                // Only a success that rows are waiting for starts another replay; with no mark
                // there is nothing to do. The mark is cleared first, and the replay sets it again
                // if rows still have to wait.
                due = folder && m_replayAfterSuccess.remove(folderName);
            }
            if (due) {
                syncPeerActions(folder);
            }
        });
    });
}

void AddressBook::syncPeerActions(QSharedPointer<Mailbox> folder)
{
    // Collected under the lock and told after the block has released it, so that slots of the
    // error signal do not run while the book is locked.
    QVector<QSqlError> failures;
    {
        QMutexLocker locker(&mutex());
        if (!folder || !m_tablesReady) {
            return;
        }
        if (AddressBookReader* reader = readerOf(folder->fullName()); reader && reader->isReadingCards()) {
            // A card still being read may be one that a queued save stored before its answer
            // was lost: the replay waits until the reader has seen it (and booked that save
            // done).
            m_replayAfterReads.insert(folder->fullName());
            return;
        }
        // Contacts go first. If their journal cannot be read, or the addresses of their removals
        // cannot, the groups are not tried in this pass either.
        if (replay<AddressPeerDbProvider, AddressPeerDbProviderOffline>(folder, false, failures)) {
            replay<AddressGroupPeerDbProvider, AddressGroupPeerDbProviderOffline>(folder, true, failures);
        }
    }
    for (const QSqlError& failure : qAsConst(failures)) {
        emitDbError(failure);
    }
}

void AddressBook::removeLocalMailbox(QSharedPointer<Mailbox> folder)
{
    if (!folder) {
        return;
    }
    QMutexLocker locker(&mutex());
    const std::optional<QSqlError> failure = [&]() -> std::optional<QSqlError> {
        const QPair<QString, QVariant> inFolder(QStringLiteral("Folder"), folder->fullName());
        AddressPeerDbProvider contacts(m_database);
        AddressGroupPeerDbProvider groups(m_database);
        // If the transaction does not start there is nothing to roll back, so this leaves at once.
        // Any later failure, the commit included, goes through the rollback below, and contacts
        // are not deleted without their groups.
        if (!m_database.transaction()) {
            return m_database.lastError();
        }
        std::optional<QSqlError> failed;
        if (!contacts.remove(inFolder)) {
            failed = contacts.lastError();
        } else if (!groups.remove(inFolder)) {
            failed = groups.lastError();
        } else if (!m_database.commit()) {
            failed = m_database.lastError();
        }
        if (failed) {
            m_database.rollback();
        }
        return failed;
    }();
    // Released before any signal, as the slots of error and updatedPeer may call back into the
    // book.
    locker.unlock();
    if (failure) {
        emitDbError(*failure);
        return;
    }
    Q_EMIT updatedPeer(QSharedPointer<Peer>());
}

void AddressBook::renameLocalMailbox(QSharedPointer<Mailbox> folder, const QString& oldName)
{
    if (!folder) {
        return;
    }
    // The folder already carries its new name, so the old one has to come with the signal to find
    // the rows.
    const QString newName = folder->fullName();
    QMutexLocker locker(&mutex());
    const std::optional<QSqlError> failure = [&]() -> std::optional<QSqlError> {
        AddressPeerDbProvider contacts(m_database);
        if (!contacts.updateMailbox(oldName, newName)) {
            return contacts.lastError();
        }
        AddressGroupPeerDbProvider groups(m_database);
        if (!groups.updateMailbox(oldName, newName)) {
            return groups.lastError();
        }
        return std::nullopt;
    }();
    locker.unlock();
    if (failure) {
        emitDbError(*failure);
        return;
    }
    Q_EMIT updatedPeer(QSharedPointer<Peer>());
    // The preference store tells its own observers of the change: not under this book's lock.
    auto* prefs = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (!prefs) {
        qWarning().noquote() << QStringLiteral("PrefSettingsManager is empty!");
        return;
    }
    // Only a preference that named this folder is changed: when "Contacts" becomes "People", a
    // default book of "Work" stays as it is. After a failed table update this point is not
    // reached, and the preference keeps the old name.
    if (prefs->value(QStringLiteral("ContactsBox")) == oldName) {
        prefs->setValue(QStringLiteral("ContactsBox"), newName, true);
    }
}
