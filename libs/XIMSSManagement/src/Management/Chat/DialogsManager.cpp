/*
 * Keeps the chat dialogs of one account in a map keyed by peer name, backed by the messenger
 * database, and turns incoming messages into notes, unread counts and signals. The constructor
 * opens and prepares the database, initialize() fills the map from it, and processConnected() then
 * starts a history reader for dialogs that are not up to date and reconnects saved rooms. Incoming
 * messages arrive on the agent's worker in processInMessage() and are passed to this object's own
 * thread before dialogs or tables are touched. Methods that hold _lock call others that take it
 * again, so the lock has to be recursive. The table objects exist only while the database is
 * usable, so code that needs them checks _enabled or the pointer first.
 */
#include "Chat/DialogsManager.h"

#include "Agent/ModuleDatabase.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/ChatHelpers.h"
#include "Chat/Database/DialogsDbProvider.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/Database/MultichatDbProvider.h"
#include "Chat/DialogFactory.h"
#include "Chat/MultichatsManager.h"
#include "Chat/Requests/HistoryRequests.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Database/DatabaseUtils.h"
#include "Database/ReadTogether.h"
#include "Database/UpdateDbProvider.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageManager.h"
#include "Transactions/CallSignalRequests.h"
#include "Transactions/MessengerInMessages.h"
#include "Transactions/OwnThread.h"
#include "Transactions/PresenceMessages.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/Profile.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>
#include <QDateTime>
#include <QDebug>
#include <QGuiApplication>
#include <QHash>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QPointer>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Messenger::ConnectionState;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;
using Kestrune::Messenger::InMsg_ReadIM;
using Kestrune::Messenger::Multichat;

// In a static library the linker can drop a compiled resource that nothing refers to, so it is
// registered by an explicit call before its files are opened.
static void initMessengerResources()
{
    // Q_INIT_RESOURCE must stand outside any namespace.
    Q_INIT_RESOURCE(MessengerDatabase);
}

namespace {

/// The bare address of a peer text ("Name <a@b>" or "a@b/resource" or "a@b"), lower case.
QString bareAddress(const QString& text)
{
    // For "Name <Bob@X/phone>" the parsed address is "Bob@X/phone"; the slash at index 5 cuts it
    // to "Bob@X", and lower-casing gives "bob@x". A text without a slash keeps its whole address.
    QString address = StringUtils::parsePeer(text).trimmed();
    const int slash = address.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        address.truncate(slash);
    }
    return address.toLower();
}

} // namespace

void DialogsManager::registerPlugin()
{
    // A function-local static is initialised once, even with concurrent callers, so the static
    // initialiser below and any explicit call together add a single factory.
    static const bool registered = [] {
        XIMSSAgent::registerPluginFactory([](XIMSSAgent* agent) -> IBasePlugin* { return new DialogsManager(agent); });
        return true;
    }();
    Q_UNUSED(registered)
}

namespace {
// The plug-in of every account, from the moment the library is loaded.
const bool autoRegistered = [] {
    DialogsManager::registerPlugin();
    return true;
}();
} // namespace

DialogsManager::DialogsManager(XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , _agent(agent)
{
    // Queued connections look argument types up by name, so the names are registered as the fully
    // qualified spellings, including the "> >" of the nested template. Without this, a queued
    // signal carrying one of these types would not be delivered.
    qRegisterMetaType<QSharedPointer<Dialog>>("QSharedPointer<Kestrune::Messenger::Dialog>");
    qRegisterMetaType<QSharedPointer<DialogHistoryNote>>("QSharedPointer<Kestrune::Messenger::DialogHistoryNote>");
    qRegisterMetaType<QVector<QSharedPointer<DialogHistoryNote>>>(
        "QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote> >");
    qRegisterMetaType<QSharedPointer<Multichat>>("QSharedPointer<Kestrune::Messenger::Multichat>");
    qRegisterMetaType<NotificationError>("NotificationError");
    qRegisterMetaType<GenericInfo>("GenericInfo");
    // Connected before openDatabase(), so that a database failure during construction already
    // reaches the agent.
    if (_agent) {
        connect(this, &DialogsManager::error, _agent, &XIMSSAgent::error);
        connect(this, &DialogsManager::genericInfo, _agent, &XIMSSAgent::genericInfo);
    }
    openDatabase();
    // Adding or removing a dialog can change the total of unread messages, so both signals are
    // chained to the total's own signal.
    connect(this, &DialogsManager::dialogAdded, this, &DialogsManager::changedUnreadMessages);
    connect(this, &DialogsManager::dialogRemoved, this, &DialogsManager::changedUnreadMessages);
    connect(this, &DialogsManager::finishedNewRead, this, &DialogsManager::syncLocalChanges);
    // The settings come first because the rooms manager receives them in its constructor.
    _settings = QSharedPointer<ChatSettings>::create(_agent);
    _multichatsManager = new MultichatsManager(_agent, _settings, this);
    connect(
        _multichatsManager, &MultichatsManager::connectedStateChanged, this, &DialogsManager::onConnectedStateChanged);
    if (!_agent) {
        return;
    }
    if (auto* prefs = _agent->getPlugin<PrefSettingsManager>()) {
        // The lambda's connection lives as long as this manager, not the preferences plug-in, so
        // the plug-in is held by a guarded pointer that turns null when it goes.
        QPointer<PrefSettingsManager> store(prefs);
        connect(prefs, &PrefSettingsManager::readCustomSettingsCompleted, this, [store]() {
            // Copies of what the user sends from other sessions reach this one too.
            if (store
                && (!store->contains(QStringLiteral("IMCarbons"))
                    || store->value(QStringLiteral("IMCarbons")) != QLatin1String("YES"))) {
                // Written only when the value is absent or differs from "YES", so a completed read
                // of settings that are already right causes no new write.
                store->setValue(QStringLiteral("IMCarbons"), QStringLiteral("YES"), true);
            }
        });
    }
    connectAddressBooks();
}

DialogsManager::~DialogsManager()
{
    QMutexLocker locker(&_lock);
    // Deleted by hand although it is a child object: QObject would delete its children only after
    // the members of this class are gone, while the rooms manager was given _settings and works
    // with the dialogs.
    delete _multichatsManager;
    _multichatsManager = nullptr;
    // Readers work on _database and on the dialogs, so they are stopped before either is released.
    for (const auto& reader : qAsConst(_historyReaders)) {
        reader->stop();
    }
    _historyReaders.clear();
    _pendingSends.clear();
    _settings.reset();
    // The tables were built on _database and are released before the connection is closed, since
    // queries must not outlive the connection they run on.
    _multichatsTable.reset();
    _notesTable.reset();
    _dialogsTable.reset();
    if (_database.isValid()) {
        const QString name = _database.connectionName();
        _database.close();
        // Assigning an empty handle drops this object's reference to the connection after it has
        // been closed.
        _database = QSqlDatabase();
        Q_UNUSED(name)
    }
    _dialogs.clear();
}

// Turns the messenger off by clearing _enabled and releasing the three tables together, so that no
// table is left behind with the flag down. The notice is built by the caller before the call,
// because it usually comes from the lastError() of a table that is destroyed here.
void DialogsManager::disable(const NotificationError& notice)
{
    // The messenger is off for this account; the rest of the client goes on.
    _enabled = false;
    _multichatsTable.reset();
    _notesTable.reset();
    _dialogsTable.reset();
    qCritical().noquote() << "The messenger database is not usable; the messenger is off for the account:"
                          << notice.text();
    Q_EMIT error(notice);
}

// Has three outcomes: an invalid handle means there is no cache and is not an error, a valid
// handle that did not open calls disable(), and an open one goes on to the tables and createDb().
void DialogsManager::openDatabase()
{
    // The SQL script below is read from a ":/" resource path, which resolves only once the
    // resources are registered.
    initMessengerResources();
    if (!_agent) {
        return;
    }
    _database = OpenModuleDatabase(_agent, QStringLiteral("messenger"));
    if (!_database.isValid()) {
        // No database folder or user name yet: no messenger cache.
        return;
    }
    if (!_database.isOpen()) {
        disable(createNotificationError(DBErrorInfo(_database.lastError())));
        return;
    }
    AppUtils::Database::executeQueriesFromFile(QStringLiteral(":/Resources/Database/settings.sql"), _database);
    _dialogsTable = std::make_unique<DialogsDbProvider>(_database);
    _notesTable = std::make_unique<HistoryNotesDbProvider>(_database);
    _multichatsTable = std::make_unique<MultichatDbProvider>(_database);
    createDb();
}

// Brings the schema up to date and then prepares the tables, setting _enabled only when all three
// are ready. A failed update is reported but does not stop the work: whether the messenger can run
// is decided by prepare(), which must succeed for every table.
void DialogsManager::createDb()
{
    UpdateDbProvider update(_database);
    // The update runs before the tables are prepared, so they are prepared against the new schema.
    if (!update.checkUpdate(QStringLiteral("messenger"))) {
        const DBErrorInfo info(update.lastError());
        qWarning().noquote() << "Update failed! " + info.toQString();
        Q_EMIT error(createNotificationError(info));
    }
    if (!_dialogsTable->prepare()) {
        disable(createNotificationError(DBErrorInfo(_dialogsTable->lastError())));
        return;
    }
    if (!_notesTable->prepare()) {
        disable(createNotificationError(DBErrorInfo(_notesTable->lastError())));
        return;
    }
    if (!_multichatsTable->prepare()) {
        disable(createNotificationError(DBErrorInfo(_multichatsTable->lastError())));
        return;
    }
    _enabled = true;
}

// Links the contact books to this manager through the meta-object system, by signature text, so
// the books' classes need not be known here. Children without the signal are passed over, and only
// books that exist at the time of the call are linked.
void DialogsManager::connectAddressBooks()
{
    auto* contacts = _agent->getPlugin<ContactsManager>();
    LibAssertion::Assert(contacts != nullptr, "contactsMgr", LIBASSERTION_LOCATION);
    if (!contacts) {
        return;
    }
    // The signatures have to match the normalised form in the meta-object exactly; a renamed slot
    // or a changed argument type gives -1 at run time and no compile error.
    const int slot = metaObject()->indexOfSlot("updateDialogPeer(QSharedPointer<Peer>)");
    const int relay = metaObject()->indexOfSignal("participantChanged(QSharedPointer<Peer>)");
    // The contact books of the account tell of changed records with "updatedPeer".
    for (QObject* book : contacts->findChildren<QObject*>()) {
        const int signal = book->metaObject()->indexOfSignal("updatedPeer(QSharedPointer<Peer>)");
        if (signal < 0) {
            continue;
        }
        const QMetaMethod changed = book->metaObject()->method(signal);
        // The slot is connected before the relay, and Qt calls the receivers in the order of
        // connection.
        connect(book, changed, this, metaObject()->method(slot));
        connect(book, changed, this, metaObject()->method(relay));
    }
}

// The copy shares the connection with _database. Qt allows a connection to be used only from the
// thread that created it, and the lock guards just the copying of the handle.
QSqlDatabase DialogsManager::dbEngine() const
{
    QMutexLocker locker(&_lock);
    return _database;
}

MultichatsManager* DialogsManager::multichatManager() const
{
    QMutexLocker locker(&_lock);
    return _multichatsManager;
}

QSharedPointer<ChatSettings> DialogsManager::chatSettings() const
{
    QMutexLocker locker(&_lock);
    return _settings;
}

bool DialogsManager::isEnabled() const
{
    QMutexLocker locker(&_lock);
    return _enabled;
}

NotificationError DialogsManager::createNotificationError(const DBErrorInfo& info) const
{
    return NotificationError(tr("Failed DB operation for chats"), info.toQString(), info);
}

void DialogsManager::reportCantCreateChat()
{
    const NotificationError notice(tr("Can`t create chat"), QString());
    qWarning().noquote() << notice.header();
    Q_EMIT error(notice);
}

void DialogsManager::reportDbError(const DBErrorInfo& info)
{
    qCritical().noquote() << info.toQString();
    Q_EMIT error(createNotificationError(info));
}

// Gives a usable record for any address: when the contacts plug-in or the contact is absent, a new
// Peer is made with the address in both arguments. The result is therefore not null, and an
// unknown "bob@x" is not distinguishable from a known one by a null test.
QSharedPointer<Peer> DialogsManager::lookUpPeer(const QString& address) const
{
    auto* contacts = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
    QSharedPointer<Peer> record = contacts ? contacts->findPeer(address) : QSharedPointer<Peer>();
    return record ? record : QSharedPointer<Peer>::create(address, address);
}

// Searches the contacts by the address without its resource, so "bob@x/phone" finds the record of
// "bob@x". When there is no record or its name is blank, the text comes back exactly as it was
// passed in, resource included.
QString DialogsManager::personName(const QString& address) const
{
    auto* contacts = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
    const QString bare = StringUtils::parsePeer(address).section(QLatin1Char('/'), 0, 0).trimmed();
    const QSharedPointer<Peer> record = contacts && !bare.isEmpty() ? contacts->findPeer(bare) : nullptr;
    const QString name = record ? record->getDisplayName().trimmed() : QString();
    return name.isEmpty() ? address : name;
}

// Prefers the address in the profile and falls back to the user name of the connection. The result
// can be empty, so callers that compare with it have to rule that out first.
QString DialogsManager::ownAddress() const
{
    auto* contacts = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
    const auto profile = contacts ? contacts->getProfile() : QSharedPointer<Profile>();
    if (profile && !profile->getPeer().isEmpty()) {
        return profile->getPeer();
    }
    const auto info = _agent ? _agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
    return info ? info->getUserName() : QString();
}

// Decided by the object's class and not by getType(), so it tells whether the dialog can be used
// as a Multichat.
bool DialogsManager::isRoom(const DialogPointer& dialog) const
{
    return !dialog.dynamicCast<Multichat>().isNull();
}

// Loading and connection states --------------------------------------------------------

void DialogsManager::initialize()
{
    // Restores the saved dialogs when the database is usable, then subscribes to the settings in
    // either case, so settings changes arrive even with the messenger off.
    QMutexLocker locker(&_lock);
    if (_enabled) {
        const auto rows = _dialogsTable->select();
        if (_dialogsTable->isError()) {
            reportDbError(DBErrorInfo(_dialogsTable->lastError()));
        }
        // Each dialog reads its latest and its skipped notes: as one read of the file, not two
        // locks taken and dropped per dialog.
        const ReadTogether together(_database);
        const HistoryNotesDbProvider notes(_database);
        // Every dialog's latest note and its notes not yet met in its history file, read for
        // all dialogs at once: two statements per dialog were most of the start-up.
        QHash<QString, NotePointer> latest;
        // Both hashes are keyed by peer name, the same key as _dialogs. A dialog without notes
        // simply gets a null latest note and an empty list below.
        QHash<QString, Notes> unmet;
        for (const auto& note : notes.selectLastNotes()) {
            latest.insert(note->getPeer(), note);
        }
        if (notes.isError()) {
            reportDbError(DBErrorInfo(notes.lastError()));
        }
        for (const auto& note : notes.selectAllSkipedNotes()) {
            unmet[note->getPeer()].append(note);
        }
        if (notes.isError()) {
            reportDbError(DBErrorInfo(notes.lastError()));
        }
        for (const auto& row : rows) {
            const auto dialog = DialogFactory::createCopyDialogHelper(_agent, row);
            if (!dialog) {
                continue;
            }
            dialog->setType(row->getType());
            if (dialog->getDisplayName().isEmpty()) {
                const auto record = lookUpPeer(dialog->getPeerName());
                if (record) {
                    dialog->setDisplayName(record->getDisplayName());
                    if (!_dialogsTable->update(dialog)) {
                        reportDbError(DBErrorInfo(_dialogsTable->lastError()));
                    }
                }
            }
            if (isRoom(dialog) && _multichatsManager) {
                // The server part of the room's address is registered now, so that
                // processConnected() finds it among the servers it refreshes.
                _multichatsManager->add(StringUtils::parseServerFromPeer(dialog->getPeerName()));
            }
            _dialogs.insert(dialog->getPeerName(), dialog);
            // The notes are attached before dialogAdded goes out, so a receiver that reads the
            // dialog in its slot already sees the latest note.
            dialog->addNote(latest.value(dialog->getPeerName()));
            for (const auto& note : unmet.value(dialog->getPeerName())) {
                dialog->pushbackSkipHistoryReaderNote(note);
            }
            Q_EMIT dialogAdded(dialog, isDialogActive(dialog));
            Q_EMIT changedUnreadMessages();
        }
    }
    auto* prefs = _agent ? _agent->getPlugin<PrefSettingsManager>() : nullptr;
    LibAssertion::Assert(prefs != nullptr, "pm", LIBASSERTION_LOCATION);
    // Unique connections keep a repeated initialize() from running the slots twice per change.
    // They are made before subscribe(), so a change raised while subscribing is not missed.
    connect(_settings.data(), &ChatSettings::activeChatsChanged, this, &DialogsManager::onActiveChatChanged,
        Qt::UniqueConnection);
    connect(_settings.data(), &ChatSettings::conferenceServersChanged, this,
        &DialogsManager::onConferenceServersChanged, Qt::UniqueConnection);
    if (prefs) {
        prefs->subscribe(_settings);
    }
}

// Brings the account's chats up to date after a login: binds signals if needed, asks for the
// server's chat list, starts the history readers, then reconnects rooms and refreshes their
// servers. It does nothing while the messenger is off.
void DialogsManager::processConnected()
{
    QMutexLocker locker(&_lock);
    qInfo() << "Messenger connected.";
    LibAssertion::Assert(_agent != nullptr, "agent", LIBASSERTION_LOCATION);
    if (!_agent || !_enabled) {
        return;
    }
    // Signals are bound here only when the agent runs without its Calls module. Success needs no
    // follow-up; a failure is reported by onInternalTransactionFinished().
    if (!(int(_agent->modules()) & int(AgentModules::Module::Calls))) {
        const auto info = _agent->getConnectionInfo();
        QPointer<DialogsManager> self(this);
        // The result is copied out of the transaction inside its callback, because the code passed
        // to the other thread runs later and must not depend on the transaction still existing.
        // The guarded pointer is tested there, in case the manager is gone by then.
        _agent->startTransaction(
            new tran_SignalBind(info ? info->getAgentName() : QString(), false, this, [self](Transaction* t) {
                const bool success = t->isSuccess();
                const TransactionErrorInfo info = success ? TransactionErrorInfo() : TransactionErrorInfo(t);
                onOwnThread(self, [self, success, info]() {
                    if (self) {
                        self->onInternalTransactionFinished(tr("signal bind"), success, info);
                    }
                });
            }));
    }
    QPointer<DialogsManager> self(this);
    _agent->startTransaction(new tran_ChatList(QStringLiteral("private/IM"), this, [self](Transaction* t) {
        const auto* list = dynamic_cast<tran_ChatList*>(t);
        // A reply of another type gives an empty list, which onChatList() then receives like an
        // empty answer from the server.
        const QStringList chats = list ? list->chats() : QStringList();
        onOwnThread(self, [self, chats]() {
            if (self) {
                self->onChatList(chats);
            }
        });
    }));
    // Dialogs that already have a reader, or were read to the end in this connection, are left
    // alone by updateHistory().
    for (const auto& dialog : _dialogs) {
        updateHistory(dialog);
    }
    // The saved connection state is read from the table, while the object to connect is taken from
    // _dialogs, so the room that the rest of the client holds is the one that changes. Rows saved
    // as Disconnected stay so; any other state leads to a new connection.
    const auto rooms = _multichatsTable->select();
    if (_multichatsTable->isError()) {
        reportDbError(DBErrorInfo(_multichatsTable->lastError()));
        return;
    }
    for (const auto& row : rooms) {
        if (row->isConnected() == ConnectionState::Disconnected) {
            continue;
        }
        const auto room = dialog(row->getPeerName()).dynamicCast<Multichat>();
        if (room && _multichatsManager) {
            _multichatsManager->connectToMultichat(room, DialogFactory::generateClientId(_agent));
        }
    }
    if (_multichatsManager) {
        for (auto* server : _multichatsManager->servers()) {
            _multichatsManager->refresh(server);
        }
    }
}

void DialogsManager::processRestored()
{
    QMutexLocker locker(&_lock);
    qInfo() << "Restoring Messenger connection...";
    // Restoring repeats the full work of a new connection. It relies on processDisconnected()
    // having cleared the sync flags, without which updateHistory() would skip dialogs already
    // read.
    processConnected();
}

void DialogsManager::processDisconnected()
{
    QMutexLocker locker(&_lock);
    for (const auto& dialog : qAsConst(_dialogs)) {
        // A synced dialog at position 0 is skipped by updateHistory(). Clearing the flag makes the
        // next connection read it again and pick up what arrived in between, and until then
        // processReadIM() does not store incoming notes itself.
        dialog->setSyncHistory(false);
    }
}

// Adds and refreshes servers that are named in the settings but not yet known. Known ones are not
// refreshed again, and names dropped from the settings are not removed here.
void DialogsManager::onConferenceServersChanged()
{
    QMutexLocker locker(&_lock);
    if (!_multichatsManager || !_settings) {
        return;
    }
    for (const QString& name : _settings->multichatServers()) {
        if (!_multichatsManager->server(name)) {
            if (auto* server = _multichatsManager->add(name)) {
                _multichatsManager->refresh(server);
            }
        }
    }
}

// Lookups ------------------------------------------------------------------------------------

DialogsManager::DialogPointer DialogsManager::dialog(const QString& peer) const
{
    // The lookup is an exact match on the map's key, with no trimming, case folding or removal of
    // a resource.
    if (peer.isEmpty()) {
        return {};
    }
    QMutexLocker locker(&_lock);
    return _dialogs.value(peer);
}

DialogsManager::DialogPointer DialogsManager::dialog(const QSharedPointer<Peer>& peer) const
{
    return peer ? dialog(peer->getPeer()) : DialogPointer();
}

QVector<DialogsManager::DialogPointer> DialogsManager::dialogs() const
{
    QMutexLocker locker(&_lock);
    // One copy of the list, not a list and then a vector of it.
    QVector<DialogPointer> all;
    all.reserve(_dialogs.size());
    for (const auto& dialog : _dialogs) {
        all.append(dialog);
    }
    return all;
}

// Whether a dialog is active is a matter of the settings' list of peer names, not of its presence
// in _dialogs: a hidden dialog stays in the map. A null dialog or missing settings give false
// after the assertion.
bool DialogsManager::isDialogActive(DialogPointer dialog) const
{
    QMutexLocker locker(&_lock);
    LibAssertion::Assert(!_settings.isNull(), "_settings", LIBASSERTION_LOCATION);
    LibAssertion::Assert(!dialog.isNull(), "chat", LIBASSERTION_LOCATION);
    return _settings && dialog && _settings->activeChats().contains(dialog->getPeerName());
}

uint DialogsManager::unreadMessages() const
{
    QMutexLocker locker(&_lock);
    uint total = 0;
    // Hidden dialogs count too, since the sum runs over the whole map.
    for (const auto& dialog : _dialogs) {
        total += dialog->unreadMessages();
    }
    return total;
}

// Finds the reader by the identity of the dialog object, not by its peer name, so a new object for
// the same peer has no reader yet.
QSharedPointer<HistoryReader> DialogsManager::historyReader(DialogPointer dialog) const
{
    QMutexLocker locker(&_lock);
    for (const auto& reader : _historyReaders) {
        if (reader->dialog() == dialog) {
            return reader;
        }
    }
    return {};
}

void DialogsManager::removeReaderOf(DialogPointer dialog)
{
    // The local shared pointer keeps the reader alive while it is stopped and taken off the list.
    if (const auto reader = historyReader(dialog)) {
        reader->stop();
        _historyReaders.removeAll(reader);
    }
}

// Starts a reader unless one is already running for the dialog or the dialog is fully read. Being
// synced is not enough to skip it: with a position other than 0 there is older history left, and a
// reader is started.
void DialogsManager::updateHistory(DialogPointer dialog)
{
    QMutexLocker locker(&_lock);
    if (!dialog || !_enabled || historyReader(dialog)) {
        return;
    }
    if (dialog->isSyncHistory() && dialog->getCurrentPosition() == 0) {
        return;
    }
    startReader(dialog);
}

// Creates a reader without the tests of updateHistory(), so callers make sure that none is running
// for the dialog. The onFinishedHistoryRead() connections are queued because that slot can drop
// the last reference to the reader, which must not be destroyed while it is still emitting the
// signal.
void DialogsManager::startReader(DialogPointer dialog)
{
    auto reader = QSharedPointer<HistoryReader>::create(_agent, _database, dialog);
    connect(reader.data(), &HistoryReader::addedNotes, this, &DialogsManager::dialogReadMessage);
    connect(reader.data(), &HistoryReader::blockLoaded, this, &DialogsManager::needUpdateDialog);
    connect(reader.data(), &HistoryReader::finishedHistoryReading, this, &DialogsManager::onFinishedHistoryRead,
        Qt::QueuedConnection);
    connect(reader.data(), &HistoryReader::finishedNewReading, this, &DialogsManager::onFinishedHistoryRead,
        Qt::QueuedConnection);
    connect(reader.data(), &HistoryReader::error, this, &DialogsManager::error);
    connect(reader.data(), &HistoryReader::error, this, &DialogsManager::onFinishedHistoryRead, Qt::QueuedConnection);
    // Listed before update() starts the work, because onFinishedHistoryRead() ignores a reader it
    // cannot find in the list.
    _historyReaders.append(reader);
    reader->update();
}

// Common end point for both finish signals and for errors. It acts on the reader's state and not
// on which signal came, so calls may arrive in either order and finishedNewRead can be emitted
// more than once for one reader.
void DialogsManager::onFinishedHistoryRead()
{
    QMutexLocker locker(&_lock);
    // sender() is valid only inside a slot called by a signal, so a direct call to this method
    // returns here.
    QObject* origin = sender();
    if (!origin) {
        return;
    }
    auto* reader = qobject_cast<HistoryReader*>(origin);
    if (!reader) {
        qWarning() << "QObject cast failed!";
        return;
    }
    // Gets a shared reference by searching the list, which keeps the reader alive to the end of
    // the slot. A queued call that comes after the reader was taken off the list finds nothing and
    // ends.
    QSharedPointer<HistoryReader> held;
    for (const auto& candidate : qAsConst(_historyReaders)) {
        if (candidate.data() == reader) {
            held = candidate;
        }
    }
    if (!held) {
        return;
    }
    const auto dialog = held->dialog();
    // A reading the connection cut has not read the dialog: the next connection reads it.
    if (held->isFinishNewRead() && !held->isCutByTheConnection()) {
        dialog->setSyncHistory(true);
        Q_EMIT finishedNewRead(dialog);
    }
    if (held->isFinishHistoryRead()) {
        Q_EMIT finishedHistoryRead(dialog);
    }
    // The reader is released only when both the new lines and the older history are done; if new
    // lines finish first, it stays listed for the older part.
    if (held->isFinishNewRead() && held->isFinishHistoryRead()) {
        _historyReaders.removeAll(held);
        // The mark is removed first, so it is used up even if the other tests fail. The comparison
        // with the map skips a dialog that was removed or replaced meanwhile. startReader() is
        // called directly because updateHistory() would refuse a dialog that is synced at position
        // 0.
        if (_readAgain.remove(dialog->getPeerName()) && _dialogs.value(dialog->getPeerName()) == dialog && _agent
            && _agent->state() == XIMSSAgent::Authorized) {
            // Messages came while it read: their lines are read now, not at the next connection.
            startReader(dialog);
        }
    }
}

// Reports only failures; a successful operation leaves no trace here.
void DialogsManager::onInternalTransactionFinished(
    const QString& operation, bool success, const TransactionErrorInfo& info)
{
    if (success) {
        return;
    }
    const NotificationError notice(tr("Failded to %1").arg(operation), QString(), info);
    Q_EMIT error(notice);
    qCritical().noquote() << info.toQString();
}

// Receiving ------------------------------------------------------------------------------------

bool DialogsManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    // Runs on the agent's worker: the message is handed over to the manager's own thread,
    // where the dialogs and the tables are worked on.
    QPointer<DialogsManager> self(this);
    if (const auto readIM = message.dynamicCast<InMsg_ReadIM>()) {
        // Only a text with a body but no peer is reported. One with neither is passed on and
        // dropped quietly in processReadIMMessage(), which finds no dialog and no text.
        if (readIM->kind == InMsg_ReadIM::Message && readIM->peer.isEmpty() && !readIM->body.isEmpty()) {
            // No dialog can be made for it.
            reportCantCreateChat();
            return false;
        }
        onOwnThread(this, [self, readIM]() {
            if (self) {
                self->processReadIMMessage(readIM);
            }
        });
        return true;
    }
    if (message.dynamicCast<InMsg_Presence>() || message.dynamicCast<InMsg_IqRead>()) {
        onOwnThread(this, [self, message]() {
            if (self) {
                self->takeMessage(message);
            }
        });
        return false;
    }
    if (const auto failure = message.dynamicCast<InMsg_ErrorIm>()) {
        const auto info = _agent ? _agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
        QString text;
        // The temporary QDebug writes into the string and is destroyed at the end of the
        // statement, so the text is complete when the log line is built.
        QDebug(&text).nospace() << failure;
        const auto logger = Kestrune::LoggerRegistry::instance()->namedOrDefault(
            QStringLiteral("network-%1").arg(info ? info->getUserName() : QString()));
        KLOG_CRITICAL(logger, "{}", QString(text + QLatin1Char(' ') + failure->toQString()));
        return false;
    }
    return false;
}

void DialogsManager::takeMessage(QSharedPointer<InMessageBase> message)
{
    QMutexLocker locker(&_lock);
    if (const auto presence = message.dynamicCast<InMsg_Presence>()) {
        // The map is keyed by peer name: a burst of the roster's presences is not a walk of
        // every dialog for each of them.
        const auto room = _dialogs.value(presence->peer()).dynamicCast<Multichat>();
        if (room && _multichatsManager) {
            _multichatsManager->processPresenceMsg(room, presence);
        }
        return;
    }
    if (const auto reply = message.dynamicCast<InMsg_IqRead>(); reply && _multichatsManager) {
        _multichatsManager->processMultichatInfo(reply);
    }
}

// Decides which dialog a message belongs to, creating one if necessary, and leaves the content to
// processReadIM(). Invitations and removed rooms are answered first and need no dialog. For an
// unknown peer only a message with a body creates one, so typing states and the like do not open
// chats.
void DialogsManager::processReadIMMessage(QSharedPointer<InMsg_ReadIM> message)
{
    QMutexLocker locker(&_lock);
    qInfo().noquote() << QStringLiteral("Incoming readIM from %1").arg(message->peer);
    if (message->kind == InMsg_ReadIM::Invite) {
        Q_EMIT chatInvite(message->peer, message->peerName);
        return;
    }
    if (message->kind == InMsg_ReadIM::RoomDeleted) {
        Q_EMIT genericInfo(GenericInfo(tr("Groupchat has been removed"), message->body));
        return;
    }
    const bool groupPrefix = message->peer.startsWith(QLatin1String("chatgroup-"));
    if (DialogPointer found = dialog(message->peer)) {
        // The order of the tests matters: the mark in _listedUnflagged is removed only by a
        // message with a body, and it is used up even if the dialog turns out to be active
        // already.
        if (message->kind == InMsg_ReadIM::Message && !message->body.isEmpty() && _listedUnflagged.remove(message->peer)
            && !isDialogActive(found)) {
            // Made hidden by the chat list only because its new file had no flag yet: a
            // dialog that an incoming message starts is an active one, whichever came first.
            setChatHidden(found, false);
        }
        // The prefix wins over the message's flag: "chatgroup-7" is a GroupChat even when
        // isGroupChat is set, "room@conf" with the flag is a MultiChat, and "bob@x" without it is
        // a Chat. processReadIM() gets the dialog returned by the conversion, and a null result
        // ends the message here.
        const ChatType target
            = groupPrefix ? ChatType::GroupChat : (message->isGroupChat ? ChatType::MultiChat : ChatType::Chat);
        if (const auto converted = updateDialogType(found, target)) {
            processReadIM(converted, message);
        }
        return;
    }
    if (message->kind != InMsg_ReadIM::Message) {
        qInfo() << "Active dialog not found, ignoring non-text readIM";
        return;
    }
    if (message->body.isEmpty()) {
        qInfo() << "Received message has no text, ignoring.";
        return;
    }
    DialogPointer created;
    if (!message->isGroupChat && !groupPrefix) {
        created = SingleDialogFactory().create(message->peer, message->peerName);
    } else {
        qInfo().noquote() << QStringLiteral("Creating Dialog for Multichat %1").arg(message->peer);
        created = groupPrefix ? GroupDialogFactory(_agent).create(message->peer, QString())
                              : MultichatDialogFactory(_agent).create(message->peer, QString());
    }
    if (!created) {
        reportCantCreateChat();
        return;
    }
    // The dialog is entered in the map and the tables first, then its reader is started, and the
    // message comes last, because processReadIM() looks at the sync state and at the running
    // reader to decide how to store and count it.
    insertNewDialog(created, true);
    updateHistory(created);
    processReadIM(created, message);
}

// Applies a message to its dialog: a text becomes a note with its unread count, a subject renames
// the dialog, and other kinds are only signalled. The author and source are settled first because
// the sender of the note and the test for the user's own messages depend on them.
void DialogsManager::processReadIM(DialogPointer dialog, QSharedPointer<InMsg_ReadIM> message)
{
    QMutexLocker locker(&_lock);
    const QString own = ownAddress();
    QString author = message->peerName;
    QString source = message->peer;
    const QString text = message->body.trimmed();
    // In a room the peer is the room itself and peerName is the writer, so the writer becomes the
    // source. Without a writer's name the room's address serves as both.
    if (message->isGroupChat) {
        if (!author.isEmpty()) {
            source = author;
        } else {
            author = source;
        }
    } else if (author.isEmpty()) {
        auto* contacts = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
        LibAssertion::Assert(contacts != nullptr, "cm", LIBASSERTION_LOCATION);
        if (const auto record = lookUpPeer(source)) {
            author = record->getDisplayName();
        }
    }
    const ChatType type = dialog->getType();
    // The type is tested first, so takeSkipSendNote() is not called for a one-to-one chat, where
    // an equal text from the other person is a message of its own.
    if ((type == ChatType::GroupChat || type == ChatType::MultiChat) && dialog->takeSkipSendNote(text)) {
        // The room's copy of the user's own message.
        return;
    }
    switch (message->kind) {
    case InMsg_ReadIM::Message: {
        if (text.isEmpty()) {
            return;
        }
        auto note = NotePointer::create();
        note->setPeer(dialog->getPeerName());
        note->setText(text);
        // The time is that of receipt, in UTC; no time is taken from the message.
        note->setDateTime(QDateTime::currentDateTimeUtc());
        note->setObjectState(Kestrune::Environment::osSynced);
        // "From me" compares bare addresses exactly: bob@x is not jimbob@x.
        const bool sourceIsOwn = !own.isEmpty() && bareAddress(source) == bareAddress(own);
        if (message->isCarbon || sourceIsOwn) {
            note->setSender(own);
            note->setFromMe(true);
        } else if (type == ChatType::Chat) {
            // For author "Bob" and source "bob@x" the sender reads "Bob <bob@x>", the form
            // bareAddress() takes apart again. Rooms keep the author alone.
            note->setSender(QStringLiteral("%1 <%2>").arg(author, source));
        } else {
            note->setSender(author);
        }
        // A synced dialog stores the note itself and lists it among the notes to skip, so a later
        // reading does not add the same line twice. When the dialog is not synced, nothing is
        // stored here and the note only travels with dialogNewMessage. A failed insert ends the
        // message before it is counted or signalled.
        if (dialog->isSyncHistory()) {
            HistoryNotesDbProvider notes(_database);
            if (!notes.insert(note)) {
                reportDbError(DBErrorInfo(notes.lastError()));
                return;
            }
            dialog->addNote(note);
            dialog->pushbackSkipHistoryReaderNote(note);
            Q_EMIT needUpdateDialog(dialog);
            Q_EMIT dialogNewMessageForModel(dialog, { note });
        }
        if (!dialog->isSyncHistory() && dialog->getCurrentPosition() != Dialog::DefaultCurrentPosition
            && historyReader(dialog)) {
            // Its history is being read again (after a connection), up to the file's size when
            // the reading began: the reading that follows this one stores the message's line
            // and counts it, at once rather than at the next connection. (A dialog read for the
            // first time reads its file from the end, this line included, as older history.)
            _readAgain.insert(dialog->getPeerName());
        } else if (!isReadLive(dialog->getPeerName())) {
            // The count rises after the row came, and the feed places its unread line from the
            // count when it lays the row out: a message the user reads as it comes must not
            // count at all, or the line stands above it.
            changeUnreadMessage(dialog, dialog->unreadMessages() + 1);
        }
        Q_EMIT dialogNewMessage(dialog, { note });
        Q_EMIT dialogIncomingIMStateChanged(dialog, int(InMsg_ReadIM::Message));
        return;
    }
    case InMsg_ReadIM::Subject: {
        dialog->setDisplayName(message->subject);
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            // The group's picture is drawn again with its new name (pictures need a GUI).
            AvatarStorage::instance()->resetGroupAvatar(dialog->getPeerName(), dialog->getDisplayName());
        }
        // The signals go out only after the new name is saved. With the messenger off there is no
        // table, and the branch ends without signals and without an error report.
        if (!_dialogsTable || !_dialogsTable->update(dialog)) {
            if (_dialogsTable) {
                reportDbError(DBErrorInfo(_dialogsTable->lastError()));
            }
            return;
        }
        Q_EMIT needUpdateDialog(dialog);
        Q_EMIT dialogIncomingIMStateChanged(dialog, int(InMsg_ReadIM::Subject));
        return;
    }
    default:
        Q_EMIT dialogIncomingIMStateChanged(dialog, int(message->kind));
        return;
    }
}

// Saves a new dialog, then enters it in the map and announces it. The tables come first, so a
// failed insert leaves no entry in memory and emits no dialogAdded. With the messenger off the
// dialog lives in memory only.
void DialogsManager::insertNewDialog(DialogPointer dialog, bool isActive)
{
    QMutexLocker locker(&_lock);
    if (!dialog) {
        return;
    }
    if (_enabled) {
        if (!_dialogsTable->insert(QVector<DialogPointer> { dialog })) {
            reportDbError(DBErrorInfo(_dialogsTable->lastError()));
            return;
        }
        // A room has a row in both tables: the general one for the dialog and its own for the
        // connection state that processConnected() reads.
        if (const auto room = dialog.dynamicCast<Multichat>()) {
            if (!_multichatsTable->insert(QVector<QSharedPointer<Multichat>> { room })) {
                reportDbError(DBErrorInfo(_multichatsTable->lastError()));
                return;
            }
        }
    }
    _dialogs.insert(dialog->getPeerName(), dialog);
    // The active flag is passed along because the settings learn of the dialog only below;
    // isDialogActive() may still say false inside a slot of this signal.
    Q_EMIT dialogAdded(dialog, isActive);
    if (isActive) {
        _settings->addActiveChat(dialog);
        const auto room = dialog.dynamicCast<Multichat>();
        if (room && room->isConnected() != ConnectionState::Connected && _multichatsManager) {
            _multichatsManager->connectToMultichat(room, DialogFactory::generateClientId(_agent));
        }
    }
}

// Marks a peer whose messages the user reads as they come, for which processReadIM() does not
// raise the unread count. The marks form a set and are not counted: setting one twice and clearing
// it once leaves the peer unmarked.
void DialogsManager::setReadLive(const QString& peer, bool live)
{
    QMutexLocker locker(&_lock);
    if (live) {
        _readLive.insert(peer);
    } else {
        _readLive.remove(peer);
    }
}

bool DialogsManager::isReadLive(const QString& peer) const
{
    QMutexLocker locker(&_lock);
    return _readLive.contains(peer);
}

// Sets the count to an absolute value, saves it and announces it. An unchanged count returns
// early, without a write or a signal. If the save fails, the new count stays in memory and is
// still signalled after the error.
void DialogsManager::changeUnreadMessage(QSharedPointer<Dialog> d, uint count)
{
    QMutexLocker locker(&_lock);
    if (!d || d->unreadMessages() == count) {
        return;
    }
    d->setUnreadMessages(count);
    if (_dialogsTable && !_dialogsTable->update(d)) {
        reportDbError(DBErrorInfo(_dialogsTable->lastError()));
    }
    Q_EMIT needUpdateDialog(d);
    Q_EMIT changedUnreadMessages();
}

void DialogsManager::updateDialogMessageObjectState(NotePointer note, const Kestrune::Environment::ObjectState& state)
{
    QMutexLocker locker(&_lock);
    if (!note) {
        qWarning() << "Input argument equal nullptr!";
        return;
    }
    // The old state is kept so that a failed write can be undone: the note in memory then agrees
    // with the table again, and no update is signalled.
    const auto previous = note->objectState();
    note->setObjectState(state);
    HistoryNotesDbProvider notes(_database);
    if (!notes.update(note)) {
        note->setObjectState(previous);
        reportDbError(DBErrorInfo(notes.lastError()));
        return;
    }
    Q_EMIT dialogMessageObjectStateUpdated(note);
}

// Emits a redraw request for the dialog of a changed contact without altering the dialog's stored
// name. A contact without a dialog is ignored.
void DialogsManager::updateDialogPeer(QSharedPointer<Peer> peer)
{
    QMutexLocker locker(&_lock);
    if (!peer) {
        return;
    }
    if (const auto found = dialog(peer->getPeer())) {
        Q_EMIT needUpdateDialog(found);
    }
}
