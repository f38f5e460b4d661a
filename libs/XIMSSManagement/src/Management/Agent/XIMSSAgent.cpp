/*
 * Holds one account's session together: it owns the transaction manager and the listener, each on
 * its own thread, a worker for incoming messages, the connection manager and the plug-ins. A login
 * or restore sets m_state to Connecting; success connects the managers, passes the second factor
 * if one is offered and reaches Authorized, whose signal starts the reading of the modules, which
 * then activates the plug-ins. Incoming messages pass through the worker, first to a waiting
 * transaction, otherwise to the active plug-ins. The worker has its own pointer to the connection
 * record, m_workerInfo, replaced by a job.
 */
#include "Agent/XIMSSAgent.h"

#include "Agent/AgentSettings.h"
#include "Agent/Connection/AccountsDbWriter.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/ConnectionManager.h"
#include "Agent/Connection/TransactionLauncher.h"
#include "Agent/Connection/TransactionManager.h"
#include "Agent/Connection/XIMSSActiveSession.h"
#include "Agent/Connection/XIMSSListenManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/Modules/Calls/ExternalVcsManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/ModulesHandler.h"
#include "Agent/XIMSSStrings.h"
#include "Crypto/CryptoManager.h"
#include "Database/DatabaseUtils.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsDbProvider.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/CommonInMessages.h"
#include "Transactions/OwnThread.h"
#include "Transactions/SessionRequests.h"
#include "Transactions/SmimeRequests.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Transactions/TwoFactorRequests.h"
#include "Types/Agent/XIMSSAlert.h"
#include "Types/Agent/XimssUtils.h"
#include "Utils/BackgroundWorker.h"
#include <LibAssertion/Assert.h>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

namespace Kestrune::Environment {

namespace {

// Milliseconds between two send ticks, so waiting requests are offered for sending between six and
// seven times a second.
constexpr int SendInterval = 150;

// Queued connections copy their arguments through the meta-type system, which must know these
// types before the first such signal; hence the constructor calls this first. Repeating it for
// another agent changes nothing.
void registerMetaTypes()
{
    qRegisterMetaType<QSharedPointer<InMessageBase>>("QSharedPointer<InMessageBase>");
    qRegisterMetaType<QSharedPointer<XIMSSConnectionInfo>>("QSharedPointer<XIMSSConnectionInfo>");
    qRegisterMetaType<XIMSS::X2Auth>("XIMSS::X2Auth");
    qRegisterMetaType<XIMSSAlert>("XIMSSAlert");
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    qRegisterMetaType<TransactionErrorCode>("TransactionErrorCode");
    qRegisterMetaType<NotificationError>("NotificationError");
    qRegisterMetaType<TransactionErrorInfo>("TransactionErrorInfo");
    qRegisterMetaType<GenericInfo>("GenericInfo");
    qRegisterMetaType<AgentModules>("AgentModules");
}

// An empty result tells dataBaseList() to leave the module out.
QString databaseFileOf(const QSqlDatabase& db)
{
    return db.isValid() ? db.databaseName() : QString();
}

} // namespace

// Order matters here: the worker exists before the transaction manager that is given it, and each
// thread starts only after its object has been moved there and connected, so no early signal is
// lost.
XIMSSAgent::XIMSSAgent(QSharedPointer<XIMSSConnectionInfo> info, QObject* parent)
    : QObject(parent)
    , m_info(info)
    , m_workerInfo(info)
{
    registerMetaTypes();
    m_settings = QSharedPointer<AgentSettings>::create(this, nullptr);
    m_activeSession = new XIMSSActiveSession(this);
    m_strings = new XIMSSStrings(this);

    m_worker = BackgroundWorker::create();
    m_worker->start();

    m_managerThread.setObjectName(QStringLiteral("TransactionManagerThread"));
    // Created without a parent, since moveToThread() refuses an object that has one; endThreads()
    // therefore deletes it by hand.
    m_transactionManager = new TransactionManager(info, m_worker, nullptr);
    m_transactionManager->moveToThread(&m_managerThread);
    // Direct, so the slot runs on the emitting thread and only hands the messages to the worker; a
    // busy agent thread does not delay them.
    connect(m_transactionManager, &TransactionManager::messagesReceived, this, &XIMSSAgent::onIncomingMessages,
        Qt::DirectConnection);
    m_sendTimer.setObjectName(QStringLiteral("sendTick"));
    m_sendTimer.setInterval(SendInterval);
    // The timer lives on the agent's thread and the manager on another, so each tick is queued and
    // sendMessages() runs on the manager's thread.
    connect(&m_sendTimer, &QTimer::timeout, m_transactionManager, &TransactionManager::sendMessages);
    // Queued to the agent's thread because m_requestsWaiting is used there and a QTimer may be
    // started and stopped only on its own thread.
    connect(
        m_transactionManager, &TransactionManager::requestsWaiting, this,
        [this](bool waiting) {
            m_requestsWaiting = waiting;
            updateSendTick();
        },
        Qt::QueuedConnection);
    m_managerThread.start();

    m_listenerThread.setObjectName(QStringLiteral("XIMSSListenerThread"));
    m_listener = new XIMSSListenManager(info, nullptr);
    m_listener->moveToThread(&m_listenerThread);
    connect(
        m_listener, &XIMSSListenManager::inMessageHandler, this, &XIMSSAgent::onIncomingMessage, Qt::DirectConnection);
    // The handle is kept so that exit() can cut this connection; otherwise a wanted end would be
    // treated as a lost connection.
    m_listenerDisconnected = connect(m_listener, &XIMSSListenManager::disconnected, this, &XIMSSAgent::onDisconnected);
    m_listenerThread.start();

    m_modulesHandler = new ModulesHandler(this, info, nullptr);
    // Queued on purpose: checkSecondFactor() emits authorized() before its caller has set
    // m_activeSession, and this way the modules are read only after that caller has returned to
    // the event loop.
    connect(this, &XIMSSAgent::authorized, m_modulesHandler, &ModulesHandler::start, Qt::QueuedConnection);
    connect(m_modulesHandler, &ModulesHandler::error, this, &XIMSSAgent::error);
    // finished() may be emitted on the worker, when the status is the later of the two answers;
    // the queued call brings onModulesRead() to the agent's thread.
    connect(m_modulesHandler, &ModulesHandler::finished, this, &XIMSSAgent::onModulesRead, Qt::QueuedConnection);
}

// Adds the accounts database and the connection manager. Without them, as after the constructor
// above, prepareState(), updateConnectionInfo() and removeLocalSettings() return without doing
// anything.
XIMSSAgent::XIMSSAgent(const QSqlDatabase& db, QSharedPointer<XIMSSConnectionInfo> info, QObject* parent)
    : XIMSSAgent(info, parent)
{
    m_database = db;
    m_connectionManager = new ConnectionManager(db, info, nullptr);
    connect(m_connectionManager, &ConnectionManager::messageReceived, this, &XIMSSAgent::onIncomingMessage,
        Qt::DirectConnection);
    // Slots run in the order they were connected, so the strings are requested before
    // onConnectionSuccess() or onRestoreSuccess() goes on with the session.
    connect(m_connectionManager, &ConnectionManager::connected, this, &XIMSSAgent::startServerStrings);
    connect(m_connectionManager, &ConnectionManager::restored, this, &XIMSSAgent::startServerStrings);
    connect(m_connectionManager, &ConnectionManager::connected, this, &XIMSSAgent::onConnectionSuccess);
    connect(m_connectionManager, &ConnectionManager::restored, this, &XIMSSAgent::onRestoreSuccess);
    connect(m_connectionManager, &ConnectionManager::exception, this, &XIMSSAgent::connectionError);
    // This closes the reconnect loop: once the transaction manager has stopped after a lost
    // connection, the connection manager starts again. exit() cuts it by the kept handle.
    m_managerDisconnected = connect(
        m_transactionManager, &TransactionManager::disconnected, m_connectionManager, &ConnectionManager::start);
}

XIMSSAgent::~XIMSSAgent()
{
    endThreads();

    // No thread reaches the plug-ins any more: they go in reverse order of creation. Each is
    // unlisted just before it goes, so that one going still finds those created before it (the
    // managers unsubscribe from the preference store in their destructors).
    while (!m_plugins.isEmpty()) {
        IBasePlugin* plugin = m_plugins.takeLast().second;
        if (auto* prefs = dynamic_cast<PrefSettingsManager*>(plugin)) {
            // Undoes the subscribe() of initializeAllPlugins() before the store is deleted.
            prefs->unsubscribe(m_settings);
        }
        delete plugin;
    }
    // Comes after the plug-ins, whose module databases may use these connections until they are
    // deleted. Without a user name there is no key to find them by.
    if (m_info && !m_info->getUserName().isEmpty()) {
        AppUtils::Database::removePeerDbConnections(m_info->getUserName());
    }
    // It was created without a parent, so it has to be deleted here.
    delete m_modulesHandler;
}

void XIMSSAgent::endThreads()
{
    // A null m_worker marks that the threads have ended, which makes a second call harmless.
    if (!m_worker) {
        return;
    }
    m_sendTimer.stop();
    // Goes first, so that the transaction manager's disconnected signal can no longer start a new
    // connection while the rest is taken down.
    if (ConnectionManager* connection = std::exchange(m_connectionManager, nullptr)) {
        connection->stop();
        delete connection;
    }
    // No job may run once the objects it reaches are gone: the worker ends first. It is
    // deleted only after the transaction manager and the listener, which may still hand it
    // jobs from their own threads (a failing reply, a poll's messages); a cancelled worker
    // drops them.
    m_worker->cancel();
    m_worker->wait();
    TransactionManager* manager = std::exchange(m_transactionManager, nullptr);
    // Deleted on the thread it lives on. The call waits for that thread's event loop, so both
    // quit() calls must come after the two deletions. The member is already null, which is what
    // startTransaction() tests.
    onOwnThreadAndWait(manager, [manager]() { delete manager; });
    XIMSSListenManager* listener = std::exchange(m_listener, nullptr);
    onOwnThreadAndWait(listener, [listener]() { delete listener; });
    delete std::exchange(m_worker, nullptr);
    m_managerThread.quit();
    m_listenerThread.quit();
    m_managerThread.wait();
    m_listenerThread.wait();
}

// The result is the key under which attachPlugin() lists a plug-in, compared as exact text; a
// leading '*' is a marker and not part of the name.
QString XIMSSAgent::pluginName(const std::type_info& type)
{
    const char* name = type.name();
    if (*name == '*') {
        ++name;
    }
    return QString::fromLatin1(name);
}

// A static inside the function is created at its first use, so a factory registered during static
// initialisation already finds the list. All agents share it.
QList<XIMSSAgent::PluginFactory>& XIMSSAgent::pluginFactories()
{
    static QList<PluginFactory> factories;
    return factories;
}

// Reaches only agents whose initializeAccountData() runs afterwards, because the list is read
// there once.
void XIMSSAgent::registerPluginFactory(PluginFactory factory)
{
    pluginFactories().append(std::move(factory));
}

// Gives the first match in order of creation, or null when no plug-in serves the module.
IBasePlugin* XIMSSAgent::pluginOfModule(AgentModules::Module module) const
{
    for (const auto& entry : m_plugins) {
        if (entry.second->module() == module) {
            return entry.second;
        }
    }
    return nullptr;
}

// Takes ownership. A second plug-in of a type already listed is deleted at once, so the caller
// must not use its pointer afterwards.
void XIMSSAgent::attachPlugin(IBasePlugin* plugin)
{
    LIB_ASSERT(plugin, "Input argument 'plugin' is null!");
    if (!plugin) {
        return;
    }
    // typeid on the dereferenced pointer gives the actual class, not IBasePlugin, so each plug-in
    // class has its own key.
    const QString name = pluginName(typeid(*plugin));
    for (const auto& entry : qAsConst(m_plugins)) {
        if (entry.first == name) {
            delete plugin;
            return;
        }
    }
    m_plugins.append({ name, plugin });
}

IBasePlugin* XIMSSAgent::getPluginAtName(const QString& name) const
{
    for (const auto& entry : m_plugins) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    KLOG_WARNING(logger(), "Plugin with name '{}' not found!", name);
    return nullptr;
}

// Works once per agent; a later call with another record is ignored. The preference store is
// attached first, so that plug-ins created later can find it and, as deletion runs backwards, it
// outlives them. The order also decides who is asked first in dispatchToPlugins().
void XIMSSAgent::initializeAccountData(QSharedPointer<XIMSSConnectionInfo> connection)
{
    if (m_accountDataInitialized) {
        return;
    }
    m_accountDataInitialized = true;
    KLOG_INFO(logger(), "Call once {}", "initializeAccountData");
    m_info = connection;
    handInfoToWorker();
    attachPlugin(new PrefSettingsManager(this, nullptr));
    attachPlugin(new ExternalVcs::Manager(this));
    attachPlugin(new ContactsManager(this, nullptr));
    // The plug-ins of the module libraries above this one (the mail manager among them).
    for (const PluginFactory& factory : pluginFactories()) {
        attachPlugin(factory(this));
    }
    attachPlugin(new CryptoManager(this, nullptr));
    attachPlugin(new CallManager(this, nullptr));
}

// Separate from creation, so that every plug-in is already listed when the first initialize() runs
// and may look up the others.
void XIMSSAgent::initializeAllPlugins()
{
    for (const auto& entry : qAsConst(m_plugins)) {
        if (!entry.second->initialized) {
            // Set before the call, so that a nested or repeated call does not initialize the same
            // plug-in twice.
            entry.second->initialized = true;
            entry.second->initialize();
        }
    }
    auto* prefs = getPlugin<PrefSettingsManager>();
    LIB_ASSERT(prefs, "Get pref settings manager failed!");
    if (prefs) {
        prefs->subscribe(m_settings);
        // The unique connection keeps a second call from having the settings read twice per
        // signal.
        connect(prefs, &PrefSettingsManager::readCustomSettingsCompleted, m_settings.data(),
            &AgentSettings::onPreferencesRead, Qt::UniqueConnection);
    }
}

void XIMSSAgent::setupPassword(const QString& password)
{
    if (!m_info) {
        return;
    }
    // The old session id is dropped along with the old password, so the connection manager
    // receives a record without a session.
    m_info->setSessionId(QString());
    m_info->setPassword(password);
    prepareState();
}

void XIMSSAgent::readModules()
{
    m_modulesHandler->start();
}

AgentModules::Modules XIMSSAgent::modules() const
{
    LIB_ASSERT(m_info, "Current agent connection info is null!");
    return m_info ? m_info->modules() : AgentModules::Modules();
}

bool XIMSSAgent::hasModule(AgentModules::Module module) const
{
    LIB_ASSERT(m_info, "Current agent connection info is null!");
    return m_info && m_info->hasModule(module);
}

QString XIMSSAgent::displayName() const
{
    return m_info ? m_info->getRealName() : QString();
}

QString XIMSSAgent::peer() const
{
    return m_info ? m_info->getUserName() : QString();
}

QStringList XIMSSAgent::dataBaseList() const
{
    using Module = AgentModules::Module;
    QStringList files;
    // The files come in this fixed order; a module without a plug-in or without a valid database
    // adds nothing.
    for (const Module module : { Module::Mail, Module::Chats, Module::Calendars, Module::Files, Module::Crypto,
             Module::Contacts, Module::Calls, Module::Tasks }) {
        const IBasePlugin* plugin = pluginOfModule(module);
        const QString file = plugin ? databaseFileOf(plugin->moduleDatabase()) : QString();
        if (!file.isEmpty()) {
            files << file;
        }
    }
    return files;
}

QStringList XIMSSAgent::localFilesList() const
{
    QStringList files;
    const QString strings = XIMSSStrings::stringsFilePath(m_info);
    if (!strings.isEmpty()) {
        files << strings;
    }
    return files;
}

void XIMSSAgent::removeLocalSettings()
{
    if (!m_info || !m_database.isValid()) {
        return;
    }
    PrefSettingsDbProvider table(m_info->getUserName().remove(QLatin1Char('.')), m_database);
    QSqlQuery query(m_database);
    if (!query.exec(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(table.composer().escapedTableName()))) {
        KLOG_CRITICAL(logger(), "Failed to remove the account's preferences: {}", query.lastError().text());
    }
}

void XIMSSAgent::changePassword(
    const QString& oldPassword, const QString& newPassword, std::function<void(const TransactionErrorInfo&)> callback)
{
    startTransaction(
        new tran_ChangePassword(newPassword, oldPassword, std::move(callback), this, [this](Transaction* transaction) {
            auto* request = dynamic_cast<tran_ChangePassword*>(transaction);
            if (!request) {
                return;
            }
            if (request->isSuccess()) {
                // The record takes the new password only after the server has accepted it, and is
                // then written to the accounts database.
                m_info->setPassword(request->getNewPassword());
                updateConnectionInfo();
                return;
            }
            const TransactionErrorInfo info(transaction);
            KLOG_TRANSACTION_FAILURE(logger(), info);
            // The completion runs on the worker, so the error travels by value and is emitted on
            // the agent's thread.
            onOwnThread(
                this, [this, info]() { Q_EMIT error(NotificationError(tr("Failed to change password"), info)); });
        }));
}

Kestrune::Logger XIMSSAgent::logger() const
{
    // Asked afresh: the account's logger is named after the user once the session is known,
    // and worker jobs log from their own thread.
    return Kestrune::LoggerRegistry::instance()->registerNetworkLogger(m_info);
}

void XIMSSAgent::prepareState()
{
    if (!m_connectionManager || !m_info) {
        return;
    }
    // Must be set before start(): onConnectionSuccess() and onRestoreSuccess() ignore a result
    // that arrives in another state.
    m_state = Connecting;
    m_connectionManager->setup(m_info);
    m_connectionManager->start();
}

void XIMSSAgent::prepareStateFirstAuth()
{
    if (!m_connectionManager || !m_info) {
        return;
    }
    m_state = Connecting;
    m_connectionManager->setup(m_info);
    m_info->setRemotePort(0);
    m_connectionManager->start();
}

void XIMSSAgent::setup(
    const QString& server, const QString& login, const QString& password, bool isMobile, int remotePort)
{
    // A new record replaces the old one instead of changing it, because the worker may still be
    // reading the old one; handInfoToWorker() switches it over with a queued job.
    m_info = QSharedPointer<XIMSSConnectionInfo>::create();
    m_info->setAuthData(server, login, password, remotePort);
    m_info->setIsMobile(isMobile);
    m_info->setDisabledModules(AgentModules::Modules(AgentModules::Module::Chats));
    handInfoToWorker();
    prepareStateFirstAuth();
}

void XIMSSAgent::startTransaction(Transaction* transaction)
{
    if (!m_transactionManager) {
        // The threads have ended (endThreads()): nothing would send or complete it.
        delete transaction;
        return;
    }
    m_transactionManager->start(transaction);
}

void XIMSSAgent::unlockSmime(const QString& password)
{
    startTransaction(new Kestrune::Mail::tran_SMIMEUnlock(password, this, [this](Transaction* transaction) {
        // Answered on the worker; the outcome is kept and told on the agent's thread.
        const bool unlocked = transaction->isSuccess();
        const TransactionErrorInfo info(transaction);
        onOwnThread(this, [this, unlocked, info]() {
            // Stored before the signals, so that a slot asking for the state sees the new one;
            // smimeUnlockFinished() comes last in both cases.
            m_smimeUnlocked = unlocked;
            if (m_smimeUnlocked)
                Q_EMIT smimeUnlockSuccess();
            else
                Q_EMIT smimeUnlockFail(info);
            Q_EMIT smimeUnlockFinished();
        });
    }));
}

// On the database's own thread the result tells whether the record was written. From another
// thread true means only that the write was queued, and a failure is told later through error().
bool XIMSSAgent::updateConnectionInfo()
{
    if (!m_info || !m_database.isValid()) {
        return false;
    }
    // The accounts connection is used only on the thread that opened it.
    QSqlDriver* driver = m_database.driver();
    if (driver->thread() == QThread::currentThread()) {
        return writeConnectionInfo(m_database);
    }
    // The agent may be gone when the queued job runs; the guarded pointer is then null and nothing
    // is written.
    QPointer<XIMSSAgent> self(this);
    AccountsDbWriter::post(m_database, [self](const QSqlDatabase& db) {
        if (self) {
            self->writeConnectionInfo(db);
        }
    });
    return true;
}

bool XIMSSAgent::writeConnectionInfo(const QSqlDatabase& db)
{
    AgentConnectionDbProvider provider(db);
    if (!provider.update(m_info)) {
        const DBErrorInfo info(provider.lastError());
        KLOG_CRITICAL(logger(), "Failed to update session info: {}", info.toQString());
        // Only the short form of the session id reaches the user.
        Q_EMIT error(NotificationError(
            tr("Failed to update session info"), XimssUtils::shortSessionId(m_info->getSessionId()), info));
        return false;
    }
    return true;
}

void XIMSSAgent::writeSession(const QSharedPointer<XIMSSConnectionInfo>& info)
{
    // Only the session columns change, written on the thread that owns the connection.
    const Kestrune::Logger log = logger();
    // The job captures the record and the logger by value and does not touch the agent, which may
    // no longer exist when it runs.
    AccountsDbWriter::post(m_database, [info, log](const QSqlDatabase& db) {
        AgentConnectionDbProvider provider(db);
        if (!info || !provider.updateSession(*info)) {
            KLOG_CRITICAL(log, "Failed to update session info: {}", provider.lastError().text());
        }
    });
}

void XIMSSAgent::connectEverything()
{
    const auto info = m_info;
    const QSqlDatabase db = m_database;
    // Both calls wait, so when this method returns the managers have the record and the database,
    // and what follows may start transactions. The send tick is allowed only after that.
    onOwnThreadAndWait(m_transactionManager, [this, info, db]() { m_transactionManager->onConnect(info, db); });
    onOwnThreadAndWait(m_listener, [this, info, db]() { m_listener->onConnect(info, db); });
    m_sendTickAllowed = true;
    updateSendTick();
}

// The timer runs only while the session is connected and requests are waiting, so an idle agent is
// not woken every 150 ms. A running timer is left alone, since another start() would begin the
// interval anew and repeated calls could keep putting the tick off.
void XIMSSAgent::updateSendTick()
{
    if (m_sendTickAllowed && m_requestsWaiting) {
        if (!m_sendTimer.isActive()) {
            m_sendTimer.start();
        }
    } else {
        m_sendTimer.stop();
    }
}

// Stops the tick first, then tells the active plug-ins, then the transaction manager. The
// manager's own disconnected signal decides what follows: a new connection, or finishExit() during
// an exit.
void XIMSSAgent::disconnectEverything()
{
    m_sendTickAllowed = false;
    m_sendTimer.stop();
    if (m_info) {
        for (IBasePlugin* plugin : activePlugins(m_info->modules())) {
            plugin->processDisconnected();
        }
    }
    onOwnThread(m_transactionManager, [manager = m_transactionManager]() { manager->onDisconnect(); });
    if (getPlugin<PrefSettingsManager>()) {
        m_settings->setOfflineStatus();
    }
    Q_EMIT disconnected();
}

// Keeps the order of creation, which is the order in which plug-ins are offered a message.
QList<IBasePlugin*> XIMSSAgent::activePlugins(AgentModules::Modules modules) const
{
    QList<IBasePlugin*> result;
    for (const auto& entry : m_plugins) {
        if (modules.testFlag(entry.second->module())) {
            result << entry.second;
        }
    }
    return result;
}

void XIMSSAgent::startServerStrings()
{
    XIMSSLocale::startDownloadLocaleFile(m_info);
    // This runs after every login and restore; the unique connection keeps the signal from being
    // passed on several times.
    connect(m_strings, &XIMSSStrings::downloaded, this, &XIMSSAgent::ximssStringsLoaded, Qt::UniqueConnection);
    m_strings->startDownload(m_info);
}

void XIMSSAgent::onModulesRead()
{
    if (m_modulesHandler->isError()) {
        // The modules known so far stay as they are, but the held messages must still be let go,
        // or they would wait for a status that is not coming in this run.
        releaseHeldMessages();
        return;
    }
    // Each plug-in sees the new status before updateAvailableModules() tells the active ones that
    // they are connected.
    for (const auto& entry : qAsConst(m_plugins)) {
        entry.second->modulesRead(*m_modulesHandler);
    }
    m_canChangePassword = m_modulesHandler->pwdAllowed().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
    m_hasPasswordRecovery = m_modulesHandler->hasPasswordRecovery();
    updateAvailableModules(m_modulesHandler->modules());
    if (m_info) {
        m_info->setOptions(m_modulesHandler->options());
    }
    // updateAvailableModules() has already written the record, but before the options were set, so
    // it is written again. The held messages follow last because they are dispatched by the
    // modules now in m_info.
    updateConnectionInfo();
    releaseHeldMessages();
}

// With Mail and Calendars before and Mail and Files now, removed is Calendars and Files counts as
// added. Mail and Files are both told of the connection, not just the new one, Calendars is told
// of the disconnect, and modulesChanged() follows. An unchanged set emits no signal.
void XIMSSAgent::updateAvailableModules(AgentModules::Modules updated)
{
    if (!m_info) {
        return;
    }
    const AgentModules::Modules old = m_info->modules();
    const AgentModules::Modules removed = old & ~updated;
    m_info->setAvailableModules(updated);
    // Read back from the record instead of using the argument, since the record also knows
    // disabled modules.
    const AgentModules::Modules current = m_info->modules();
    for (IBasePlugin* plugin : activePlugins(current)) {
        if (m_restored) {
            plugin->processRestored();
        } else {
            plugin->processConnected();
        }
    }
    for (IBasePlugin* plugin : activePlugins(removed)) {
        plugin->processDisconnected();
    }
    updateConnectionInfo();
    const bool added = (current & ~old) != AgentModules::Modules();
    if (added || removed != AgentModules::Modules()) {
        Q_EMIT modulesChanged(AgentModules(current));
    }
}

// Without an offer the session is authorized at once. With one it stays in WaitingX2Auth until
// x2AuthComplete(), and the modules are not read before that.
void XIMSSAgent::checkSecondFactor()
{
    const XIMSS::X2Auth offer = m_info->sessionInfo().x2Auth();
    if (offer.isNull()) {
        m_state = Authorized;
        Q_EMIT authorized();
    } else {
        m_state = WaitingX2Auth;
        Q_EMIT needX2Auth(offer);
    }
}

void XIMSSAgent::onConnectionSuccess()
{
    KLOG_INFO(logger(), "Connected session success!");
    if (m_state != Connecting) {
        return;
    }
    writeSession(m_info);
    // Comes before connected(), so that its slots can already start transactions.
    connectEverything();
    m_restored = false;
    Q_EMIT connected();
    checkSecondFactor();
    m_activeSession->set(m_info);
}

void XIMSSAgent::onRestoreSuccess()
{
    KLOG_INFO(logger(), "Restore session success!");
    if (m_state != Connecting) {
        return;
    }
    connectEverything();
    // Decides in updateAvailableModules() whether plug-ins get processRestored() or
    // processConnected().
    m_restored = true;
    Q_EMIT reconnected();

    // It can live on the stack because startBlocking() returns only when it has ended; the agent's
    // thread waits for the answer meanwhile.
    tran_ReadSession read(nullptr, {});
    TransactionLauncher::startBlocking(&read, m_info, m_database);
    if (!read.isSuccess()) {
        const TransactionErrorInfo info(&read);
        KLOG_CRITICAL(logger(), "Failed to get session info: {}", info);
        Q_EMIT error(NotificationError(tr("Failed to get session info"), QString(), info));
        // A restored session that cannot be read is handled as a lost one. onDisconnected() acts
        // only from WaitingX2Auth or Authorized, so the state is raised first; it then falls back
        // to Connecting and the usual reconnect begins.
        m_state = Authorized;
        m_listener->onDisconnect();
        onDisconnected();
        return;
    }
    XIMSS::XIMSSSessionInfo session = read.sessionInfo();
    // An answer without a session id must not erase the one in use, as setSessionInfo() takes over
    // the whole session data.
    if (session.sessionId().isEmpty()) {
        session.setSessionId(m_info->getSessionId());
    }
    m_info->setSessionInfo(session);
    writeSession(m_info);
    checkSecondFactor();
    m_activeSession->set(m_info);
}

void XIMSSAgent::onDisconnected()
{
    // After the first report of a loss the state is Connecting, so a further report is only logged
    // and does not tear the connection down twice. The same test ignores a loss during an exit.
    if (m_state != WaitingX2Auth && m_state != Authorized) {
        KLOG_WARNING(logger(), "Don`t reconnected from state {}", int(m_state));
        return;
    }
    m_state = Connecting;
    disconnectEverything();
}

void XIMSSAgent::x2AuthComplete()
{
    // From here the session goes on exactly as one without a second factor: authorized() starts
    // the reading of the modules.
    m_state = Authorized;
    Q_EMIT authorized();
}

// Ends an authorized session in two steps, through Exiting and finishExit(), and readyExit() comes
// later. From other states it stops at once and emits readyExit() before returning. A repeated
// call while Exiting does nothing.
void XIMSSAgent::exit()
{
    if (m_state == Exiting) {
        return;
    }
    // Both reconnect paths are cut before anything is disconnected, so the wanted end does not
    // lead to a new connection.
    disconnect(m_listenerDisconnected);
    disconnect(m_managerDisconnected);
    m_listener->onDisconnect();
    if (m_state == Authorized) {
        // The orderly disconnect still sends the queued high-priority requests; the session
        // is ended once the transaction manager has stopped.
        m_state = Exiting;
        // Connected before disconnectEverything() sets off the disconnect, so the signal cannot be
        // missed. The old handle was cut above and now holds this connection.
        m_managerDisconnected
            = connect(m_transactionManager, &TransactionManager::disconnected, this, &XIMSSAgent::finishExit);
        disconnectEverything();
        return;
    }
    disconnectEverything();
    if (m_connectionManager) {
        m_connectionManager->stop();
    }
    m_state = Exited;
    Q_EMIT readyExit();
}

void XIMSSAgent::finishExit()
{
    disconnect(m_managerDisconnected);
    // Sent with the blocking launcher because the transaction manager has already stopped. A
    // failure is told, but the exit is completed all the same.
    tran_Bye bye(nullptr, {});
    TransactionLauncher::startBlocking(&bye, m_info, m_database);
    if (!bye.isSuccess()) {
        const TransactionErrorInfo info(&bye);
        const QString shortId = XimssUtils::shortSessionId(m_info->getSessionId());
        KLOG_CRITICAL(logger(), "Failed to finish session '{}': {}", shortId, info);
        Q_EMIT error(NotificationError(tr("Failed to finish session"), shortId, info));
    }
    if (m_connectionManager) {
        m_connectionManager->stop();
    }
    m_state = Exited;
    Q_EMIT readyExit();
}

void XIMSSAgent::onIncomingMessage(QSharedPointer<InMessageBase> message)
{
    if (!message) {
        return;
    }
    // The job holds a shared pointer, so the message lives until it is handled, whichever thread
    // delivered it.
    m_worker->run([this, message]() { handleMessage(message); });
}

void XIMSSAgent::onIncomingMessages(const InMessages& messages)
{
    // One job for a package's answer: the worker's queue and wake-up once, not per message.
    m_worker->run([this, messages]() {
        for (const QSharedPointer<InMessageBase>& message : messages) {
            handleMessage(message);
        }
    });
}

// Runs on the worker. A waiting transaction with the message's id takes it first, unless the
// message is meant for the modules only. Session data and a completed second factor are noted
// without returning, so those messages still go on to the plug-ins; an alert ends here.
void XIMSSAgent::handleMessage(const QSharedPointer<InMessageBase>& message)
{
    if (!m_transactionManager) {
        return;
    }
    if (!message->isForModulesOnly()) {
        if (Transaction* transaction = m_transactionManager->get(message->id())) {
            transaction->processInMessage(message);
            return;
        }
    }
    if (const auto* session = dynamic_cast<const InMsg_Session*>(message.data())) {
        KLOG_DEBUG(logger(), "Session information:\n{}", session->sessionInfo().toQString());
        if (m_workerInfo) {
            m_workerInfo->setSessionInfo(session->sessionInfo());
        }
        writeSession(m_workerInfo);
    } else if (dynamic_cast<const InMsg_x2AuthCompleted*>(message.data())) {
        Q_EMIT asyncAuthorized();
    }
    // What the plug-ins do not take is told on the agent's thread: the alert and the message
    // are handed over as values, in the order they came.
    if (const auto* alertMessage = dynamic_cast<const InMsg_Alert*>(message.data())) {
        const XIMSSAlert told = alertMessage->alert();
        onOwnThread(this, [this, told]() { Q_EMIT alert(told); });
        return;
    }
    KLOG_INFO(logger(), "Received message: {}", message->printableName());
    const AgentModules::Modules current = m_workerInfo ? m_workerInfo->modules() : AgentModules::Modules();
    if (current == AgentModules::Modules() && !m_modulesReleased) {
        // A new account does not know its modules before the server's status is read, but its
        // plug-ins may already have opened folders (a task list made at once, say): what the
        // server reports on them waits here for the plug-ins the status makes active.
        if (m_heldMessages.size() >= MaxHeldMessages) {
            KLOG_WARNING(logger(), "Too many messages before the account's modules were read: {} dropped",
                m_heldMessages.first()->printableName());
            // The oldest message goes, so the list never grows beyond MaxHeldMessages and keeps
            // the latest reports.
            m_heldMessages.removeFirst();
        }
        m_heldMessages.append(message);
        return;
    }
    dispatchToPlugins(message, current);
}

// The first plug-in that returns true takes the message and the others do not see it; what nobody
// takes is told as unprocessedMessage().
void XIMSSAgent::dispatchToPlugins(const QSharedPointer<InMessageBase>& message, AgentModules::Modules current)
{
    for (IBasePlugin* plugin : activePlugins(current)) {
        if (plugin->processInMessage(message)) {
            return;
        }
    }
    onOwnThread(this, [this, message]() { Q_EMIT unprocessedMessage(message); });
}

void XIMSSAgent::handInfoToWorker()
{
    if (m_worker) {
        // m_info is captured now but assigned by the job, so messages queued earlier are still
        // handled with the previous record and m_workerInfo changes on the worker only.
        m_worker->run([this, info = m_info]() { m_workerInfo = info; });
    }
}

void XIMSSAgent::releaseHeldMessages()
{
    // On the worker, behind every message that came before: the order stays the server's. The
    // modules just read go as a value: the account's data is this thread's, written here
    // (initializeAccountData(), setup()) while the worker runs.
    const AgentModules::Modules current = m_info ? m_info->modules() : AgentModules::Modules();
    m_worker->run([this, current]() {
        // Stays set, so later messages are dispatched at once even when the account has no
        // modules, as after a failed read.
        m_modulesReleased = true;
        // Moved into a local list and cleared explicitly, since a moved-from container has no
        // guaranteed content; the loop then walks a list that nothing else changes.
        const QVector<QSharedPointer<InMessageBase>> held = std::move(m_heldMessages);
        m_heldMessages.clear();
        for (const auto& message : held) {
            dispatchToPlugins(message, current);
        }
    });
}

} // namespace Kestrune::Environment
