/*
 * Keeps the process's accounts as a map from user name to agent, backed by the accounts database.
 * init() opens that database and builds agents from the stored rows, while a new sign-in starts in
 * createNewAgent() and enters the map in addNewAgent() once the agent is authorized. Leaving takes
 * two steps: exit() is called on the agent, and its readyExit signal then runs
 * prepareLogoutAgent(), which deletes the account's row and files, or prepareExitAgent(), which
 * keeps them. Module databases are opened through OpenModuleDatabase(), which needs the folder
 * that init() sets.
 */
#include "Agent/AgentManager.h"

#include "Agent/AgentSettings.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/Connection/TransactionLauncher.h"
#include "Agent/ITolvaneAuditor.h"
#include "Agent/ModuleDatabase.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Database/SqliteCipherDriver.h"
#include "Database/UpdateDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/TwoFactorRequests.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPluginLoader>
#include <QSqlDriver>
#include <QThread>
#include <limits>

using Kestrune::Environment::XIMSSAgent;

// Q_INIT_RESOURCE declares an external function, so it must be expanded in a function outside any
// namespace; moved into the anonymous namespace below, it would not link. The call keeps the
// resources available when they are linked in from a static library.
static void initAccountsResources()
{
    Q_INIT_RESOURCE(Accounts);
}

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

AgentManager* g_instance = nullptr;
QMutex g_instanceMutex;

} // namespace

// Gives an invalid connection when there is no agent, no connection info, no user name or no
// folder yet. When open() fails the connection is still returned, valid but closed, so a caller
// has to check isOpen() and not just isValid().
QSqlDatabase OpenModuleDatabase(XIMSSAgent* agent, const QString& module)
{
    if (!agent || !agent->getConnectionInfo() || agent->getConnectionInfo()->getUserName().isEmpty()) {
        return {};
    }
    AgentManager* registry = AgentManager::instance();
    if (registry->databaseFolder().isEmpty()) {
        return {};
    }
    QSqlDatabase db = registry->createDbConnection(agent->getConnectionInfo()->getUserName(), module);
    // A refused name has already been logged by createDbConnection() and comes back invalid, so it
    // is not opened or logged again here.
    if (db.isValid() && !db.open()) {
        KLOG_CRITICAL(log(), "Open database failed! {}", db.lastError().text());
    }
    return db;
}

AgentManager* AgentManager::instance()
{
    if (!g_instance) {
        QMutexLocker locker(&g_instanceMutex);
        // The second test, made under the lock, stops two threads that both saw a null pointer
        // from creating two managers.
        if (!g_instance) {
            g_instance = new AgentManager(nullptr);
        }
    }
    return g_instance;
}

AgentManager::AgentManager(QObject* parent)
    : QObject(parent)
{
    initAccountsResources();
    // Network bearer polling stays off. Qt refuses a negative interval with a warning each time it would
    // start the poll, so the largest interval turns it off instead: no poll within any session's life.
    qputenv("QT_BEARER_POLL_TIMEOUT", QByteArray::number(std::numeric_limits<int>::max()));
    // The auditor has to be known before init() runs, because createDbConnection() asks it for the
    // passphrase while it builds the connection.
    loadAuditorPlugin();
}

AgentManager::~AgentManager()
{
    clearAgents();
    // The agents' transports, ending on their own threads, hand their last writes of the
    // response sequence to this thread (AccountsDbWriter): they are made now, while the
    // database is still open. Left waiting, they were lost and kept the connection in use as
    // it went.
    if (m_database.isValid() && m_database.driver()->thread() == QThread::currentThread()) {
        // Posted events can be delivered only by the thread that their receiver lives on, hence
        // the thread test around this call.
        QCoreApplication::sendPostedEvents(m_database.driver());
    }
    if (m_database.isOpen()) {
        m_database.close();
    }
    // The name is read first because the reset below loses it. The member must let go of the
    // connection before removeDatabase(), or Qt reports it as still in use.
    const QString name = m_database.connectionName();
    m_database = QSqlDatabase();
    if (!name.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
    }
    // The constructor is public, so a manager built directly may not be the shared one; its end
    // must leave the shared pointer alone.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

// Empties the map before deleting the agents, so that code running from their destructors finds no
// half-destroyed agent through getAgent() or getCurrentAgent(). The signal with an empty name
// tells listeners that no account is current.
void AgentManager::clearAgents()
{
    const auto agents = m_agents;
    m_agents.clear();
    qDeleteAll(agents);
    m_currentPeer.clear();
    Q_EMIT currentAgentChanged(QString());
}

// May be called again: the earlier agents and connection are dropped first. It returns false only
// when the folder cannot be made owner-only. Database failures are reported through error() and,
// except for a failed update, ask the application to exit with code 1, yet the result is still
// true.
bool AgentManager::init(const QString& folder, bool load)
{
    clearAgents();
    m_folder = folder;
    if (!AppUtils::FileSystem::makeOwnerOnlyFolder(folder)) {
        return false;
    }

    // The connection name is "accounts" on every call, so the old connection has to be gone before
    // the same name is registered again.
    if (m_database.isValid()) {
        const QString name = m_database.connectionName();
        m_database.close();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    m_database = createDbConnection(_auditorInterface, folder, QStringLiteral("accounts"));
    if (!m_database.open()) {
        reportDbError(m_database.lastError(), true);
        KLOG_CRITICAL(log(), "Open database failed! {}", m_database.lastError().text());
        return true;
    }
    // Every response's sequence is written here on the GUI thread: a full flush per commit would hold
    // the next event (an incoming call's ring among them) behind the disk. WAL with NORMAL stays
    // consistent after a crash, as the module stores do.
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), m_database);
    // Old files are brought up to date first; a fresh file gets the whole table at once.
    if (!UpdateDbProvider(m_database).checkUpdate(QStringLiteral("accounts"))) {
        reportDbError(m_database.lastError(), false);
    }
    AgentConnectionDbProvider accounts(m_database);
    if (!accounts.prepare()) {
        reportDbError(accounts.lastError(), true);
    }
    reportSecretStore(accounts);
    if (!load) {
        return true;
    }
    const auto records = accounts.selectAll();
    if (accounts.isError()) {
        reportDbError(accounts.lastError(), true);
        return true;
    }
    reportSecretStore(accounts);
    // Each agent enters the map before agentAdded is emitted, so a slot can already look it up by
    // name. Plugins start last, when the account data is set and a current account exists.
    for (const auto& record : records) {
        auto* agent = new XIMSSAgent(m_database, record, this);
        connect(agent->settings().data(), &AgentSettings::statusChanged, this, &AgentManager::StatusChanged);
        connect(agent, &XIMSSAgent::modulesChanged, this, &AgentManager::onAgentModulesChanged, Qt::UniqueConnection);
        // When two rows carry the same user name, the later one wins: insert() overwrites the map
        // entry, and the earlier agent is freed by the event loop.
        if (XIMSSAgent* previous = m_agents.value(record->getUserName())) {
            previous->deleteLater();
        }
        m_agents.insert(record->getUserName(), agent);
        agent->initializeAccountData(record);
        Q_EMIT agentAdded(agent);
        // Only the first account becomes current by itself. With rows "u1" and "u2", the size is 1
        // after "u1", which is announced as current; "u2" makes it 2 and changes nothing.
        if (m_agents.size() == 1) {
            m_currentPeer = record->getUserName();
            Q_EMIT currentAgentChanged(m_currentPeer);
        }
        agent->initializeAllPlugins();
        agent->prepareState();
    }
    return true;
}

// The flag decides between a warning after which the program goes on and a critical entry followed
// by a request to exit with code 1. The user is told through error() in both cases.
void AgentManager::reportDbError(const QSqlError& sqlError, bool exitApplication)
{
    const DBErrorInfo info(sqlError);
    Q_EMIT error(createNotificationError(info));
    if (exitApplication) {
        KLOG_CRITICAL(log(), "{}", info.toQString());
        QCoreApplication::exit(1);
    } else {
        KLOG_WARNING(log(), "{}", info.toQString());
    }
}

// Called after several database steps, since any of them may be the first to meet the secret
// store. The flag lasts as long as the manager, so a second init() does not repeat the message.
void AgentManager::reportSecretStore(const AgentConnectionDbProvider& accounts)
{
    if (accounts.secretStoreError().isEmpty() || m_secretStoreReported) {
        return;
    }
    m_secretStoreReported = true;
    const QString text = AgentConnectionDbProvider::noSecretStoreMessage(accounts.secretStoreError());
    KLOG_WARNING(log(), "{}", text);
    Q_EMIT error(NotificationError(tr("Passwords are not saved"), text));
}

// The connection name doubles as the file name, so it must be unique within the process:
// "accounts" gives "accounts.db" in the folder. Registering a name again makes Qt replace the
// connection that held it. The caller opens the result.
QSqlDatabase AgentManager::createDbConnection(
    ITolvaneAuditor* auditor, const QString& folder, const QString& connectionName)
{
    LIB_ASSERT(!folder.isEmpty(), "Current db path is empty!");
    if (folder.isEmpty()) {
        return {};
    }
    LIB_ASSERT(!connectionName.isEmpty(), "Current connection name is empty!");
    if (connectionName.isEmpty()) {
        return {};
    }
    SqliteCipherDriver::registerDriver();
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), connectionName);
    // Without an auditor, or with an empty passphrase, the database is opened unencrypted.
    // Password and options must be set before open(), as they have no effect on a connection that
    // is already open.
    const QString passphrase = auditor ? auditor->databasePassphrase() : QString();
    if (!passphrase.isEmpty()) {
        db.setPassword(passphrase);
        db.setConnectOptions(QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher; SQLCIPHER_LEGACY=1; QSQLITE_ENABLE_REGEXP"));
    } else {
        db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    }
    AppUtils::FileSystem::makeOwnerOnlyFolder(folder);
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("%1.db").arg(connectionName));
    // Owner-only before SQLite opens it.
    AppUtils::FileSystem::makeOwnerOnlyFile(path);
    db.setDatabaseName(path);
    return db;
}

// Judges one part of a file name, not a path. "user.name" passes, while ".user", "a..b", "a/b" and
// a name holding a tab are refused. The backslash is refused on every platform, though it
// separates folders only on Windows.
bool AgentManager::isUsableFileNamePart(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String(".."))
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return false;
    }
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

// Account "u1" with module "calls" gives the connection "u1_calls" and the file "u1_calls.db". The
// accounts database does not pass through here; init() calls the static overload directly.
QSqlDatabase AgentManager::createDbConnection(const QString& account, const QString& module) const
{
    // The user name comes from the server: it must not lead the file out of the folder.
    if (!isUsableFileNamePart(account) || !isUsableFileNamePart(module)) {
        KLOG_CRITICAL(log(), "Refused database name for account '{}' and module '{}'!", account, module);
        return {};
    }
    return createDbConnection(_auditorInterface, m_folder, QStringLiteral("%1_%2").arg(account, module));
}

// Takes the first plugin, in name order without regard to case, that implements the auditor
// interface. Returns false when there is no "plugins" folder beside the program or no file in it
// fits.
bool AgentManager::loadAuditorPlugin()
{
    QDir dir(QCoreApplication::applicationDirPath());
    if (!dir.cd(QStringLiteral("plugins"))) {
        return false;
    }
    LIB_ASSERT(_auditorInterface == nullptr, "Auditor is already loaded!");
    const QStringList files = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        QPluginLoader loader(dir.absoluteFilePath(file));
        QObject* plugin = loader.instance();
        // A file that is not a plugin gives a null instance, which the cast passes on as null, so
        // it is treated like a plugin of another kind. The chosen one stays loaded after the
        // loader goes out of scope, because the destructor of QPluginLoader does not unload it.
        if (auto* auditor = qobject_cast<ITolvaneAuditor*>(plugin)) {
            _auditorInterface = auditor;
            return true;
        }
        loader.unload();
    }
    return false;
}

XIMSSAgent* AgentManager::createNewAgent()
{
    return createNewAgent({});
}

// The new agent is not in the map yet, so getAgent() and getAgents() do not show it until
// addNewAgent() accepts it. As a child of the manager it is freed with it even if the sign-in
// never completes.
XIMSSAgent* AgentManager::createNewAgent(QSharedPointer<XIMSSConnectionInfo> info)
{
    auto* agent = new XIMSSAgent(m_database, info, this);
    connect(agent, &XIMSSAgent::authorized, this, &AgentManager::addNewAgent);
    connect(agent, &XIMSSAgent::modulesChanged, this, &AgentManager::onAgentModulesChanged, Qt::UniqueConnection);
    return agent;
}

XIMSSAgent* AgentManager::getAgent(const QString& userName) const
{
    return m_agents.value(userName);
}

bool AgentManager::containsAgent(const QString& userName) const
{
    return m_agents.contains(userName);
}

XIMSSAgent* AgentManager::getCurrentAgent() const
{
    return m_currentPeer.isEmpty() ? nullptr : m_agents.value(m_currentPeer);
}

// An unknown name or the one already current is ignored without a signal, so listeners hear of
// real changes only.
void AgentManager::setCurrentAgentPeer(const QString& userName)
{
    if (!m_agents.contains(userName) || userName == m_currentPeer) {
        return;
    }
    m_currentPeer = userName;
    Q_EMIT currentAgentChanged(m_currentPeer);
}

// The names come in the sort order of the map, not in the order in which accounts were added;
// prepareLogoutAgent() picks the next current account from the front of this list.
QStringList AgentManager::getAgentPeers() const
{
    return m_agents.keys();
}

QList<XIMSSAgent*> AgentManager::getAgents() const
{
    return m_agents.values();
}

// Defines a getter that finds a plugin of the current agent. A null result is normal when no
// account is current; an agent that lacks the plugin trips the assertion.
#define AGENT_MANAGER_PLUGIN(Type, getter, text)                                                                       \
    Type* AgentManager::getter() const                                                                                 \
    {                                                                                                                  \
        XIMSSAgent* agent = getCurrentAgent();                                                                         \
        if (!agent) {                                                                                                  \
            return nullptr;                                                                                            \
        }                                                                                                              \
        auto* manager = agent->getPlugin<Type>();                                                                      \
        LIB_ASSERT(manager, text);                                                                                     \
        return manager;                                                                                                \
    }

AGENT_MANAGER_PLUGIN(ContactsManager, getContactsManager, "manager")
AGENT_MANAGER_PLUGIN(CallManager, getCallManager, "callManager")

#undef AGENT_MANAGER_PLUGIN

void AgentManager::addNewAgent()
{
    // The agent is known only through sender(), so this slot works when a signal runs it and does
    // nothing when called directly.
    auto* agent = qobject_cast<XIMSSAgent*>(sender());
    if (!agent) {
        return;
    }
    const auto record = agent->getConnectionInfo();
    // The account already registered under that name stays as it is; the newcomer is the one
    // thrown away.
    if (!record || m_agents.contains(record->getUserName())) {
        Q_EMIT addedAccountExeption(tr("Such user already exists."));
        agent->deleteLater();
        return;
    }
    // The row is written before the agent is registered, so a failed insert leaves the map, the
    // current account and the listeners untouched.
    AgentConnectionDbProvider accounts(m_database);
    if (!accounts.insert(record)) {
        KLOG_CRITICAL(log(), "Insert failed! {}", accounts.lastError().text());
        Q_EMIT addedAccountExeption(tr("Failed to save account to database"));
        agent->deleteLater();
        return;
    }
    reportSecretStore(accounts);
    // The agent may report authorized again later. Were this still connected, the slot would find
    // the agent's own name in the map, take it for a duplicate and delete the live agent.
    disconnect(agent, &XIMSSAgent::authorized, this, &AgentManager::addNewAgent);
    connect(agent->settings().data(), &AgentSettings::statusChanged, this, &AgentManager::StatusChanged);
    m_agents.insert(record->getUserName(), agent);
    agent->initializeAccountData(record);
    Q_EMIT agentAdded(agent);
    if (m_agents.size() == 1) {
        m_currentPeer = record->getUserName();
        Q_EMIT currentAgentChanged(m_currentPeer);
    }
    agent->initializeAllPlugins();
}

// Only starts the removal: the account stays in the map until the agent emits readyExit and
// prepareLogoutAgent() finishes the work. An unknown or empty name does nothing.
void AgentManager::removeAgent(const QString& userName)
{
    XIMSSAgent* agent = m_agents.value(userName);
    if (!agent) {
        return;
    }
    // Connected before exit(), so a readyExit emitted from inside that call is not missed. The
    // unique connection keeps a repeated request from running the slot twice.
    connect(agent, &XIMSSAgent::readyExit, this, &AgentManager::prepareLogoutAgent, Qt::UniqueConnection);
    agent->exit();
}

// The pointer is used without a test, so the caller must pass a record that is not null.
bool AgentManager::removeAgentConnection(const QSharedPointer<XIMSSConnectionInfo>& info)
{
    AgentConnectionDbProvider accounts(m_database);
    if (!accounts.remove(info->getId())) {
        Q_EMIT error(createNotificationError(DBErrorInfo(accounts.lastError())));
        KLOG_CRITICAL(log(), "{}", accounts.lastError().text());
        return false;
    }
    return true;
}

void AgentManager::prepareLogoutAgent()
{
    auto* agent = qobject_cast<XIMSSAgent*>(sender());
    if (!agent) {
        KLOG_WARNING(log(), "Cast to '{}' failed!", QStringLiteral("XIMSSAgent"));
        return;
    }
    const auto record = agent->getConnectionInfo();
    const QString userName = record ? record->getUserName() : QString();
    // Only the agent registered under its name may go on. One that another agent has replaced in
    // the map would otherwise delete the row and files that now belong to the other.
    if (m_agents.value(userName) != agent) {
        return;
    }
    // The row goes first: when it cannot be deleted the account stays registered and whole,
    // rather than coming back at the next start without its files.
    if (!removeAgentConnection(record)) {
        return;
    }
    // Both lists come from the agent, so they are taken while it still exists; the files
    // themselves are removed after it is deleted.
    const QStringList files = agent->dataBaseList() + agent->localFilesList();
    agent->removeLocalSettings();
    m_agents.remove(userName);
    Q_EMIT agentRemoved(userName);
    // With accounts "a", "b" and "c", removing the current "b" makes "a" current, while removing
    // "c" leaves "b" current. The name is already out of the map here, so it cannot be chosen
    // again.
    if (m_agents.isEmpty()) {
        m_currentPeer.clear();
        Q_EMIT currentAgentChanged(QString());
    } else if (m_currentPeer == userName) {
        m_currentPeer.clear();
        setCurrentAgentPeer(getAgentPeers().first());
    }
    // The agent's database connections close with it, before its files go.
    delete agent;
    for (const QString& file : files) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            KLOG_CRITICAL(log(), "Can`t remove local db {}", file);
        }
    }
    if (m_agents.isEmpty()) {
        Q_EMIT loggedOut();
    }
}

// Ends the session of every account but keeps rows and files, so the next init() can restore them.
// The loop walks a copy because prepareExitAgent() removes entries from the map, possibly while
// exit() is still running.
void AgentManager::exit()
{
    m_currentPeer.clear();
    Q_EMIT currentAgentChanged(QString());
    const auto agents = m_agents;
    for (XIMSSAgent* agent : agents) {
        connect(agent, &XIMSSAgent::readyExit, this, &AgentManager::prepareExitAgent, Qt::UniqueConnection);
        agent->exit();
    }
}

void AgentManager::prepareExitAgent()
{
    auto* agent = qobject_cast<XIMSSAgent*>(sender());
    if (!agent) {
        KLOG_WARNING(log(), "Cast to '{}' failed!", QStringLiteral("XIMSSAgent"));
        return;
    }
    const QString userName = agent->getConnectionInfo() ? agent->getConnectionInfo()->getUserName() : QString();
    // The count is above zero only the first time, so a repeated readyExit neither frees the agent
    // again nor asks to quit twice. The application quits when the last agent has left.
    if (m_agents.remove(userName) > 0) {
        agent->deleteLater();
        if (m_agents.isEmpty()) {
            QCoreApplication::quit();
        }
    }
}

// The result is read right after the launcher returns, so the caller waits for the whole exchange.
AgentManager::RecoveryError AgentManager::recoveryPassword(QSharedPointer<XIMSSConnectionInfo> connectionInfo)
{
    LIB_ASSERT(!connectionInfo.isNull(), "Input argument is null!");
    if (!connectionInfo) {
        return UnknownError;
    }
    tran_RecoverPassword request(connectionInfo->getServer(), connectionInfo->getUserName());
    TransactionLauncher::startBlockingPreSession(&request, connectionInfo, m_database);
    if (request.isSuccess()) {
        return NoError;
    }
    // The text must match exactly and the code must be 513; the same text with another code ends
    // as UnknownError.
    if (request.responseText() == QLatin1String("unknown user account") && request.responseCode() == 513) {
        return UnknownAccount;
    }
    if (request.responseText() == QLatin1String("no password recovery E-mail address has been specified")) {
        return NoRecoveryAddress;
    }
    return UnknownError;
}

NotificationError AgentManager::createNotificationError(const DBErrorInfo& error) const
{
    return NotificationError(tr("Failed DB operation for account"), error);
}

// The agent's signal does not say whose modules changed, so the sender is added before it is
// passed on. New agents are connected in createNewAgent(), so this can arrive before they are in
// the map.
void AgentManager::onAgentModulesChanged(const AgentModules& modules)
{
    if (!sender()) {
        KLOG_CRITICAL(log(), "Sender '{}' equal nullptr!", QStringLiteral("QObject"));
        return;
    }
    auto* agent = qobject_cast<XIMSSAgent*>(sender());
    if (!agent) {
        KLOG_CRITICAL(log(), "Cast to '{}' failed!", QStringLiteral("XIMSSAgent"));
        return;
    }
    Q_EMIT modulesChanged(agent, modules);
}
