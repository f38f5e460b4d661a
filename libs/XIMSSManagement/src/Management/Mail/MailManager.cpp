/*
 * Runs the mail side of one account: it opens the local store, makes the folder readers and starts
 * the transactions that concern whole mailboxes. The constructor opens the store, setDbEngine()
 * builds the table objects on it, and m_tablesReady then tells initialize(), processConnected()
 * and the local folder changes whether they may go on. Removals and renames arrive as signals of
 * the folder base class and are carried into the tables here. Transaction callbacks copy what they
 * need into values and emit their signals on the manager's own thread. mutex() covers the longer
 * work, while m_handlesLock guards just the database and settings handles; where both are held,
 * mutex() is taken first.
 */
#include "Mail/MailManager.h"

#include "Agent/AgentManager.h"
#include "Agent/ModuleDatabase.h"
#include "Agent/ModulesHandler.h"
#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Database/UpdateDbProvider.h"
#include "Folders/BaseMailboxItem.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailCommandSynchronizer.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailStoreRecovery.h"
#include "Mail/MailboxReader.h"
#include "Mail/RuleService/MailRuleManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/AccountStatusMessages.h"
#include "Transactions/MailboxMessages.h"
#include "Transactions/OwnThread.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <utility>

// The update scripts of the mail database live in this library: a program that links it
// statically keeps them only when they are named here. Outside any namespace, as
// Q_INIT_RESOURCE requires.
static void initMailDatabaseScripts()
{
    Q_INIT_RESOURCE(MailDatabase);
}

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

MailManager::MailManager(XIMSSAgent* agent, QObject* parent)
    : FolderManager(agent, parent)
    , m_ruleManager(std::make_unique<MailRuleManager>(this))
{
    // Needs m_ruleManager, which the initializer list has already made: createMailDb() calls it
    // further down this path.
    openDatabase();
    auto* prefs = agent ? agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (prefs) {
        connect(prefs, &PrefSettingsManager::readCustomSettingsCompleted, this, [this, prefs]() {
            if (!prefs->contains(QStringLiteral("MarkAsReadTimeout"))) {
                prefs->setValueToDefault(QStringLiteral("MarkAsReadTimeout"), true);
            }
            // The special folders' names may come after the folder list: the folders that
            // were skipped for want of a name are created now (after the settings took the
            // values, which reach them queued).
            QMetaObject::invokeMethod(
                this,
                [this]() {
                    // Before the folder list is read, hasMailbox() would miss folders that the
                    // server does have, and they would be requested again. While a reading runs
                    // nothing is lost by waiting, because its end calls createDefaultFolders()
                    // itself.
                    if (m_foldersRead && !isReadingFolders()) {
                        createDefaultFolders();
                    }
                },
                Qt::QueuedConnection);
        });
    }
    {
        // The lock covers setting the pointer, not the subscription that follows.
        QMutexLocker handles(&m_handlesLock);
        m_settings = QSharedPointer<Kestrune::Mail::MailSettings>::create(agent);
    }
    if (prefs) {
        prefs->subscribe(m_settings);
    }
    // The archive is reached through instance(), not through the agent, so each manager passes on
    // the archive's messages whatever its account.
    auto* archive = EmailLocalStorageSystem::instance();
    connect(archive, &EmailLocalStorageSystem::emailsAdded, this, &MailManager::emailListAdded);
    connect(archive, &EmailLocalStorageSystem::emailUpdated, this, &MailManager::emailUpdated);
    connect(archive, &EmailLocalStorageSystem::emailRemoved, this, &MailManager::emailRemoved);

    // The signal has two overloads: the one with the folder object deletes the folder's rows here,
    // the one with just the name goes on to the manager's own mailboxRemoved.
    connect(this, qOverload<QSharedPointer<Mailbox>>(&FolderManager::mailboxRemoved), this,
        &MailManager::removeLocalMailbox);
    connect(this, qOverload<const QString&>(&FolderManager::mailboxRemoved), this,
        qOverload<const QString&>(&MailManager::mailboxRemoved));
    connect(this, &FolderManager::mailboxRenamed, this, &MailManager::renameLocalMailbox);
    connect(this, &FolderManager::finishedReadingMailboxes, this, [this]() {
        // Folder list and preferences may finish in either order. If the preferences are still
        // missing, createDefaultFolders() returns without doing anything, and this flag lets the
        // preferences handler above call it again.
        m_foldersRead = true;
        createDefaultFolders();
    });
}

MailManager::~MailManager()
{
    if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
        prefs->unsubscribe(m_settings);
    }
    // The readers go before the tables they write to.
    for (MailboxReader* open : findChildren<MailboxReader*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Left to QObject, the children would be deleted by the base class destructor, after
        // m_mails, m_journal and the synchronizer are gone.
        delete open;
    }
    {
        QMutexLocker handles(&m_handlesLock);
        m_settings.reset();
    }
    m_ruleManager.reset();
    m_journal.reset();
    m_mails.reset();
    m_synchronizer.reset();
    if (!m_ownsDatabase) {
        // Not ours to close: the folder framework closes the connection it holds.
        FolderManager::setDbEngine(QSqlDatabase());
    }
}

// There are three outcomes: an invalid connection leaves the module without a cache, a failed
// opening ends the program, and an opened file is checked for damage and then taken into use,
// directly or through recoverStore().
void MailManager::openDatabase()
{
    QSqlDatabase database = OpenModuleDatabase(agent(), dbName());
    if (!database.isValid()) {
        // No database folder yet (or no user name): the module works without a local cache.
        return;
    }
    if (!database.isOpen()) {
        const DBErrorInfo info(database.lastError());
        KLOG_CRITICAL(defaultLog(), "Couldn't open database. {}", info.toQString());
        Q_EMIT error(createDefaultNotifycationDbError(info));
        // exit() asks the event loop to stop and then comes back, so the return is needed to keep
        // the unopened connection from being used below.
        QCoreApplication::exit(1);
        return;
    }
    // An empty text means that no damage was found; otherwise it describes the damage for the log.
    const QString problem = MailStoreRecovery::check(database);
    if (!problem.isEmpty()) {
        if (!recoverStore(database, problem)) {
            return;
        }
        m_ownsDatabase = true;
        return;
    }
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), database);
    setDbEngine(database);
    // Must follow setDbEngine(), which clears the flag because it also accepts connections opened
    // elsewhere. The destructor reads the flag to decide whether the base class may keep its
    // connection. The recovery branch above sets it after recoverStore() for the same reason.
    m_ownsDatabase = true;
}

// Replaces a damaged store and returns whether a new one is in use. The order matters: queued
// changes are read out while the old file is still in place, the file is then set aside, and
// setDbEngine() must make the new tables before the changes can be restored into them. On false no
// connection was handed to setDbEngine(), so m_tablesReady stays unset.
bool MailManager::recoverStore(QSqlDatabase database, const QString& problem)
{
    const QString file = database.databaseName();
    KLOG_CRITICAL(defaultLog(), "The mail store {} is damaged: {}", file, problem);
    const MailStoreRecovery::Salvage salvaged = MailStoreRecovery::salvage(database);
    const QString aside = MailStoreRecovery::setAside(database);
    NotificationError notice;
    if (aside.isEmpty()) {
        // Without a store of its own the module works from the server alone.
        KLOG_CRITICAL(defaultLog(), "The damaged mail store {} could not be set aside.", file);
        notice = NotificationError(tr("The mail store is damaged"),
            tr("It could not be replaced, so mail works without a local copy until the file %1 is removed.").arg(file));
        reportLater(notice);
        return false;
    }
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), database);
    setDbEngine(database);
    // -1 stands for tables that could not be made. The log line turns it into 0, so 3 salvaged
    // changes then read as "0 of 3", and the notice takes the same text as for no restored change.
    const int restored = m_tablesReady ? MailStoreRecovery::restore(database, salvaged) : -1;
    KLOG_CRITICAL(defaultLog(), "The damaged mail store was kept as {}; {} of {} queued change(s) carried over.", aside,
        qMax(0, restored), salvaged.changes.size());
    const QString queued = restored > 0 ? tr("%n queued change(s) were kept and will be sent.", nullptr, restored)
                                        : tr("No queued change could be read from it.");
    notice = NotificationError(tr("The mail store was damaged"),
        tr("It was kept as %1 and a new one is filled from the server. %2").arg(aside, queued));
    reportLater(notice);
    return true;
}

// Keeps the notice and tries to deliver it from the event loop. The list holds it in the meantime,
// so several notices may go out together with the first queued call.
void MailManager::reportLater(const NotificationError& notice)
{
    // The store is opened while the manager is being made, before anyone listens to it.
    m_pendingNotices.append(notice);
    QMetaObject::invokeMethod(
        this,
        [this]() {
            // Emitting without a listener would lose the notices; they stay in the list until
            // takePendingNotices() fetches them.
            if (hasListeners()) {
                deliverPendingNotices();
            }
        },
        Qt::QueuedConnection);
}

// The agent's forwarding is discounted. With an agent, one receiver of error() gives false and two
// give true; without an agent, one receiver is enough.
bool MailManager::hasListeners() const
{
    // One receiver of the manager's error() is the account's own forwarding, which the main
    // window listens to after it took the notices.
    return receivers(SIGNAL(error(NotificationError))) > (agent() ? 1 : 0);
}

// Empties the list while returning it, so a notice is handed out once, either to the caller here
// or through deliverPendingNotices().
QList<NotificationError> MailManager::takePendingNotices()
{
    return std::exchange(m_pendingNotices, {});
}

void MailManager::deliverPendingNotices()
{
    // The list is taken before the first signal: a slot that adds a notice or calls back into this
    // method neither disturbs the loop nor receives the same notices again.
    const QList<NotificationError> notices = takePendingNotices();
    for (const NotificationError& notice : notices) {
        Q_EMIT error(notice);
    }
}

// Rebuilds what depends on the connection. m_mails and m_journal have to exist before
// createMailDb(), which prepares their tables, and the synchronizer is made last, when the tables
// have been set up.
void MailManager::setDbEngine(const QSqlDatabase& database)
{
    QMutexLocker locker(&mutex());
    m_ownsDatabase = false;
    {
        // Held for the assignment alone, so getDbEngine() need not wait until the tables are set
        // up.
        QMutexLocker handles(&m_handlesLock);
        m_database = database;
    }
    FolderManager::setDbEngine(database);
    m_mails = std::make_unique<MailDbProvider>(database);
    m_journal = std::make_unique<MailOfflineChangesDbProvider>(database);
    createMailDb();
    m_synchronizer = std::make_unique<MailCommandSynchronizer>(database, this);
}

void MailManager::createMailDb()
{
    // Cleared first and set again on the last line, so an early return leaves the flag false and
    // the methods that test it do nothing.
    m_tablesReady = false;
    // The update scripts are resources of this library and must be registered before checkUpdate()
    // can find them.
    initMailDatabaseScripts();
    UpdateDbProvider update(m_database);
    // A failed update is reported but does not end the setup; whether the store can be used is
    // decided by the two prepare() calls below.
    if (!update.checkUpdate(dbName())) {
        KLOG_WARNING(defaultLog(), "Update failed! {}", DBErrorInfo(m_database.lastError()).toQString());
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(m_database.lastError())));
    }
    if (!m_mails->prepare()) {
        KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(m_mails->lastError()).toQString());
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(m_mails->lastError())));
        return;
    }
    if (!m_journal->prepare()) {
        KLOG_CRITICAL(defaultLog(), "{}", DBErrorInfo(m_journal->lastError()).toQString());
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(m_journal->lastError())));
        return;
    }
    FolderManager::createDb();
    m_ruleManager->createDb();
    m_tablesReady = true;
}

// Takes just the small lock, so a caller is not held up by longer work under mutex().
QSqlDatabase MailManager::getDbEngine() const
{
    QMutexLocker handles(&m_handlesLock);
    return m_database;
}

// Hands out a shared pointer of its own: the settings stay alive for the caller even if
// setSettings() replaces them meanwhile.
QSharedPointer<Kestrune::Mail::MailSettings> MailManager::getSettings() const
{
    QMutexLocker handles(&m_handlesLock);
    return m_settings;
}

void MailManager::setSettings(const QSharedPointer<Kestrune::Mail::MailSettings>& settings)
{
    // Both locks are needed. Code under mutex(), such as createDefaultFolders(), reads m_settings
    // directly, while getSettings() relies on m_handlesLock alone.
    QMutexLocker locker(&mutex());
    QMutexLocker handles(&m_handlesLock);
    m_settings = settings;
}

void MailManager::registerPlugin()
{
    // The static local runs the lambda on the first call; later calls find it initialized and do
    // not register the factory a second time.
    static const bool registered = [] {
        XIMSSAgent::registerPluginFactory([](XIMSSAgent* agent) -> IBasePlugin* { return new MailManager(agent); });
        return true;
    }();
    Q_UNUSED(registered)
}

// Null without an agent or when the agent has no mail module, so callers must test the result. The
// same holds for current(), which passes the current agent on to here.
MailManager* MailManager::of(XIMSSAgent* agent)
{
    return agent ? agent->getPlugin<MailManager>() : nullptr;
}

MailManager* MailManager::current()
{
    return of(AgentManager::instance()->getCurrentAgent());
}

// A null sender is logged and answered with a null pointer, which the caller has to check for.
QSharedPointer<EMail> MailManager::createMail(const Kestrune::Mail::Address& from, const QString& subject)
{
    if (from.isNull()) {
        LibAssertion::warnInputArgument(QStringLiteral("from"), "' is null!");
        return nullptr;
    }
    auto email = QSharedPointer<EMail>::create(from);
    email->setSubject(subject);
    return email;
}

void MailManager::modulesRead(const ModulesHandler& handler)
{
    setRulesAllowed(handler.rulesAllowed());
    setMaxPostponeDelay(handler.maxPostponeDelay());
}

// Plug-in life ---------------------------------------------------------------------------

void MailManager::initialize()
{
    QMutexLocker locker(&mutex());
    if (!m_tablesReady) {
        return;
    }
    FolderManager::initialize();
    // The rules kept locally are loaded here; processConnected() later asks the server for its
    // rules.
    m_ruleManager->loadLocalMailRules();
}

void MailManager::processConnected()
{
    QMutexLocker locker(&mutex());
    if (!m_tablesReady) {
        return;
    }
    FolderManager::processConnected();
    m_ruleManager->requestMailRules();
    m_ruleManager->requestAnsweringMachine();
}

void MailManager::processRestored()
{
    // A restored connection is treated like a new one, so the rules and the answering machine are
    // requested again.
    processConnected();
}

void MailManager::processDisconnected()
{
    // Counts the folder list as unread again. Otherwise preferences that arrive first on the next
    // connection would start createDefaultFolders() against the list of the previous one.
    m_foldersRead = false;
    FolderManager::processDisconnected();
}

bool MailManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    return FolderManager::processInMessage(message);
}

QDateTime MailManager::downloadEndDate() const
{
    const auto settings = getSettings();
    const QDateTime end = settings ? settings->downloadIntervalDate() : QDateTime();
    // Without a valid date in the settings the limit lies one month back: 15 May gives 15 April,
    // and 31 March gives the last day of February, because addMonths() moves to the nearest valid
    // day.
    return end.isValid() ? end : QDateTime::currentDateTime().addMonths(-1);
}

FolderReaderInterface* MailManager::createReader(QSharedPointer<Mailbox> folder)
{
    QMutexLocker locker(&mutex());
    // Made as a child of the manager; the destructor and fetchDetailsUntil() find the readers
    // again through findChildren(). The download limit is the one valid now, and a later change
    // reaches the reader through fetchDetailsUntil().
    auto* created = new MailboxReader(agent(), m_database, folder, downloadEndDate(), this);
    connect(created, &FolderReader::error, this, &FolderManager::error);
    connect(created, &MailboxReader::fileAdded, this, &MailManager::emailAdded);
    connect(created, &MailboxReader::fileListAdded, this, &MailManager::emailListAdded);
    connect(created, &MailboxReader::fileUpdated, this, &MailManager::emailUpdated);
    connect(created, &MailboxReader::fileUpdatedDetails, this, &MailManager::emailUpdatedDetails);
    connect(created, &MailboxReader::fileRemoved, this, &MailManager::emailRemoved);
    // The reader is the context of the slots that use it: its ends are told from the threads
    // that read the answers, queued, and a reader removed meanwhile (deleteLater()) takes its
    // queued calls with it; queued to the manager, they ran on a reader already freed.
    // The reader is the manager's child: the manager outlives every call.
    connect(
        created, &FolderReader::folderOpened, created, [this, created]() { syncMailboxCommands(created->folder()); });
    // A finished browse replays the folder's queued message commands first, and only then
    // reports the folder as read (slots run in connection order).
    connect(created, &FolderReader::browseFinished, created, [this, created]() {
        // There is no synchronizer while the manager works without a database; the browse then
        // ends without a replay.
        if (m_synchronizer) {
            m_synchronizer->syncEmailCommands(created->folder());
        }
    });
    connect(created, &FolderReaderInterface::folderStateChanged, this, &MailManager::folderStateChanged);
    connect(created, &FolderReader::updatedAllToLoadingServer, this, &MailManager::updatedAllToLoadingServer);
    connect(created, &FolderReader::browseFinished, created,
        [this, created]() { Q_EMIT finishedReadingMailbox(created->folder()->fullName()); });
    return created;
}

MailboxReader* MailManager::reader(const QString& folder) const
{
    for (FolderReaderInterface* found : thisAndNestedMailboxReaders(folder)) {
        // The list also contains readers of nested folders, so the full name is compared: asked
        // for "Work", the loop passes over "Work/Plans". Null means that the folder has no reader
        // at the moment.
        if (found->folder() && found->folder()->fullName() == folder) {
            return qobject_cast<MailboxReader*>(found);
        }
    }
    return nullptr;
}

// Special folders --------------------------------------------------------------------------

bool MailManager::isInboxFolder(const QSharedPointer<Mailbox>& folder) const
{
    return folder && folder->fullName() == QLatin1String("INBOX");
}

bool MailManager::isSharedFolder(const QSharedPointer<Mailbox>& folder) const
{
    return folder && folder->isShared();
}

bool MailManager::isSentFolder(const QSharedPointer<Mailbox>& folder) const
{
    // The tests for special folders work on their own copy of the settings pointer and take no
    // mutex(). Without settings they answer false.
    const auto settings = getSettings();
    return folder && settings && folder->fullName() == settings->getSentboxName();
}

bool MailManager::isJunkFolder(const QSharedPointer<Mailbox>& folder) const
{
    const auto settings = getSettings();
    return folder && settings && folder->fullName() == settings->getJunkboxName();
}

bool MailManager::isTrashFolder(const QSharedPointer<Mailbox>& folder) const
{
    const auto settings = getSettings();
    return folder && settings && folder->fullName() == settings->getTrashboxName();
}

bool MailManager::isDraftFolder(const QString& name) const
{
    const auto settings = getSettings();
    return settings && name == settings->getDraftsboxName();
}

// Asks the server for those of the drafts, sent, junk and trash folders that are missing. It may
// be called repeatedly, and does nothing until both the settings and this connection's preferences
// are there.
void MailManager::createDefaultFolders()
{
    QMutexLocker locker(&mutex());
    if (!m_settings || !agent()) {
        return;
    }
    // Until this connection's preferences are read, a name may be the default of a preference
    // that the server does set: nothing is created yet (the end of the reading calls again).
    auto* prefs = agent()->getPlugin<PrefSettingsManager>();
    if (!prefs || !prefs->getIsFinishedReadPrefs()) {
        return;
    }
    const QStringList names { m_settings->getDraftsboxName(), m_settings->getSentboxName(),
        m_settings->getJunkboxName(), m_settings->getTrashboxName() };
    for (const QString& name : names) {
        // Skipping known folders is what makes repeated calls harmless to existing ones; an empty
        // name waits for a later call.
        if (name.isEmpty() || hasMailbox(name)) {
            continue;
        }
        agent()->startTransaction(new tran_MailboxCreate(
            QString(""), name, this, [this](Transaction* transaction) { onCreateTransactionFinished(transaction); }));
    }
}

void MailManager::onCreateTransactionFinished(Transaction* transaction)
{
    auto* create = dynamic_cast<tran_MailboxCreate*>(transaction);
    if (!create) {
        LIB_ASSERT(false, "mailboxCreate");
        return;
    }
    const QString name = create->mailboxName();
    if (transaction->isSuccess()) {
        // The new folder is not entered by hand: its entry is read from the server, as for other
        // folders.
        readMailboxList(name);
        return;
    }
    // The failure is copied now because the lambda below runs later on the manager's thread; it
    // must not refer to the transaction, which may be gone by then.
    const TransactionErrorInfo info(transaction);
    KLOG_TRANSACTION_FAILURE(defaultLog(), info);
    onOwnThread(this,
        [this, name, info]() { Q_EMIT error(NotificationError(tr("Failed to create default mailbox"), name, info)); });
}

// Quota and emptying ------------------------------------------------------------------------

void MailManager::freeSpaceRequest()
{
    // Tested before the started signal, so listeners are not told of a request that is never sent.
    if (!agent() || agent()->state() != XIMSSAgent::Authorized) {
        return;
    }
    Q_EMIT freeSpaceRequestStarted();
    agent()->startTransaction(
        new tran_ReadStatus(this, [this](Transaction* transaction) { onReadCurrentStatusFinished(transaction); }));
}

void MailManager::freeSpaceRequest(QSharedPointer<EMail> email)
{
    QMutexLocker locker(&mutex());
    if (!email) {
        return;
    }
    const QString folder = email->getMailboxName();
    // Messages in folders whose names begin with "~" or with the local mailbox's name cause no
    // storage request.
    if (folder.startsWith(QLatin1Char('~')) || folder.startsWith(BaseMailboxItem::localMailboxName())) {
        return;
    }
    freeSpaceRequest();
}

void MailManager::freeSpaceRequest(QVector<QSharedPointer<EMail>> emails)
{
    if (!emails.isEmpty()) {
        // The first message stands for the whole list: if its folder is excluded, no request is
        // made even when later messages lie elsewhere.
        freeSpaceRequest(emails.first());
    }
}

void MailManager::onReadCurrentStatusFinished(Transaction* transaction)
{
    if (!transaction) {
        KLOG_WARNING(defaultLog(), "Current transaction equal nullptr!");
        return;
    }
    // The answer arrives on the agent's worker; the store's figures and the failure are values
    // handed to the manager's thread and told there.
    if (transaction->isSuccess()) {
        // The status is copied out of the transaction before the change of thread; the lambda then
        // owns its own figures.
        if (const auto* status = dynamic_cast<tran_ReadStatus*>(transaction)) {
            const MessageStore store = status->messageStore();
            onOwnThread(this, [this, store]() { Q_EMIT requestedFreeSpace(store); });
        }
        return;
    }
    const TransactionErrorInfo info(transaction);
    KLOG_TRANSACTION_FAILURE(defaultLog(), info);
    onOwnThread(this,
        [this, info]() { Q_EMIT error(NotificationError(tr("Failed to get mailbox storage info"), QString(), info)); });
}

// Empties a folder on the server. It needs an open reader for the folder and an authorized agent;
// without them the call returns silently.
void MailManager::clean(const QString& folder)
{
    QMutexLocker locker(&mutex());
    MailboxReader* open = reader(folder);
    if (!open || !agent() || agent()->state() != XIMSSAgent::Authorized) {
        return;
    }
    agent()->startTransaction(new tran_EmptyMailbox(
        open->folder()->fullName(), this, [this](Transaction* transaction) { onCleanMailboxFinished(transaction); }));
}

void MailManager::onCleanMailboxFinished(Transaction* transaction)
{
    // Success needs no step here; just a failure is logged and told to the user.
    if (!transaction || transaction->isSuccess()) {
        return;
    }
    const TransactionErrorInfo info(transaction);
    KLOG_TRANSACTION_FAILURE(defaultLog(), info);
    onOwnThread(
        this, [this, info]() { Q_EMIT error(NotificationError(tr("Failed to clean mailbox"), QString(), info)); });
}

// Local folder changes ----------------------------------------------------------------------

void MailManager::removeLocalMailbox(QSharedPointer<Mailbox> mailbox)
{
    QMutexLocker locker(&mutex());
    if (!mailbox || !m_tablesReady) {
        return;
    }
    // The journal rows first: they are found through the messages.
    m_database.transaction();
    // The chain stops at the first step that fails and keeps its error. Messages and journal rows
    // therefore go together or stay together: a failed second delete also undoes the first. The
    // name is matched exactly, so rows of sub-folders are not touched by this call.
    QSqlError failure;
    if (!m_journal->deleteBy(mailbox->fullName())) {
        failure = m_journal->lastError();
    } else if (!m_mails->execManipulationQuery(
                   QStringLiteral("DELETE FROM %1 WHERE \"Mailbox\" = ?;").arg(m_mails->tableName()),
                   { mailbox->fullName() })) {
        failure = m_mails->lastError();
    } else if (m_database.commit()) {
        return;
    } else {
        failure = m_database.lastError();
    }
    // The error was stored before this, since the rollback may replace what lastError() reports.
    m_database.rollback();
    emitDbError(failure);
}

void MailManager::renameLocalMailbox(QSharedPointer<Mailbox> mailbox, const QString& oldName)
{
    QMutexLocker locker(&mutex());
    if (!mailbox || !m_tablesReady) {
        return;
    }
    // The folder object already carries its new name, which is why the old one has to come along
    // as a parameter. If the rows cannot be moved, the method ends before the preferences are
    // changed or the rename is announced.
    const QString newName = mailbox->fullName();
    if (!m_mails->updateMailbox(oldName, newName)) {
        emitDbError(m_mails->lastError());
        return;
    }
    if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
        // A renamed special folder must keep its role. If the trash folder "Trash" becomes "Bin",
        // the entry for TrashBox matches the old name and is set to "Bin"; without this,
        // isTrashFolder() would go on comparing with "Trash". The names are collected before the
        // loop, so a changed preference does not affect the remaining comparisons.
        const QList<QPair<QString, QString>> special { { QStringLiteral("DraftsBox"), m_settings->getDraftsboxName() },
            { QStringLiteral("SentBox"), m_settings->getSentboxName() },
            { QStringLiteral("TrashBox"), m_settings->getTrashboxName() },
            { QStringLiteral("JunkBox"), m_settings->getJunkboxName() } };
        for (const auto& [key, name] : special) {
            if (name == oldName) {
                prefs->setValue(key, newName, true);
            }
        }
    }
    // Sent after the rows are moved, so receivers already find the messages under the new name.
    Q_EMIT renamedLocalMailbox(oldName, newName);
}

// Messages ----------------------------------------------------------------------------------

// These two take no lock of the manager's: the reader is found by a lookup and does the work
// under its own lock. A view asks for them from slots of a reader's signals, which run under
// that reader's lock, and the manager's lock comes before it.
void MailManager::fetchHeadersFor(const QSharedPointer<EMail>& email)
{
    // A null message, or one whose folder has no reader, is passed over without an error.
    if (MailboxReader* open = email ? reader(email->getMailboxName()) : nullptr) {
        open->fetchHeadersFor(email);
    }
}

void MailManager::fetchDetailsFor(const QSharedPointer<EMail>& email)
{
    if (MailboxReader* open = email ? reader(email->getMailboxName()) : nullptr) {
        open->fetchDetailsFor(email);
    }
}

void MailManager::fetchDetailsUntil()
{
    QMutexLocker locker(&mutex());
    const QDateTime end = downloadEndDate();
    for (MailboxReader* open : findChildren<MailboxReader*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A reader keeps the limit it was created with, so the new date must be set before the
        // download starts.
        open->setEndDt(end);
        open->downloadDetails();
    }
}

void MailManager::updateInboxCount()
{
    Q_EMIT inboxCountRequested();
}

// The command factory -----------------------------------------------------------------------

bool MailManager::removeLocally(const QSharedPointer<EMail>& email)
{
    // The message must not be null; applyRemovalRules() has tested it before it calls here. The
    // result tells whether the reader removed the message.
    MailboxReader* open = reader(email->getMailboxName());
    if (!open) {
        KLOG_CRITICAL(defaultLog(), "Can`t find folder {}", email->getMailboxName());
        LIB_ASSERT(false, "mailReader");
        return false;
    }
    return open->localRemove(email);
}

// Decides whether a removal goes on as a command. True means that the command should run; false
// means that the message was dealt with locally, that there is no message, or that the journal
// could not be read.
bool MailManager::applyRemovalRules(EmailCommandRemove* command)
{
    const QSharedPointer<EMail> email = command->email();
    if (!email) {
        return false;
    }
    const ObjectState state = email->getObjectState();
    // A new message is removed through its reader alone, without a command to the server.
    if (state == ObjectState::osNew) {
        removeLocally(email);
        return false;
    }
    if (state == ObjectState::osError) {
        MailOfflineChangesDbProvider journal(m_database);
        const auto rows = journal.select(qMakePair(QStringLiteral("IID"), QVariant(email->getIID())));
        // A failed query could look like a message without queued changes, and the removal would
        // go on by mistake, so the error is tested before the rows.
        if (journal.isError()) {
            emitDbError(journal.lastError());
            return false;
        }
        // One matching row is enough. A message in error with a queued "send" is removed locally
        // and the command is dropped; if no row creates the message or carries its content, the
        // removal goes on.
        for (const auto& row : rows) {
            if (MailOfflineChangesDbProvider::isCreation(row->command())
                || MailOfflineChangesDbProvider::carriesContent(row->command())) {
                removeLocally(email);
                return false;
            }
        }
    }
    // A message that already lies in the trash is deleted at once, since moving it to the trash
    // would leave it where it is.
    if (m_settings && email->getMailboxName() == m_settings->getTrashboxName()) {
        command->setRemoveMode(tran_MessageRemove::Immediately);
    }
    return true;
}

// Passes the command's updates and errors on through the manager, so listeners need no connection
// to single commands.
void MailManager::connectCommand(EmailCommand* command)
{
    connect(command, &EmailCommand::emailUpdated, this, &MailManager::emailUpdated);
    connect(command, &AbstractCommand::error, this, &FolderManager::error);
}

// Takes the error as a value because the table objects and the connection each keep their own last
// error; the caller picks the one that belongs to the failed step.
void MailManager::emitDbError(const QSqlError& sqlError)
{
    const DBErrorInfo info(sqlError);
    KLOG_CRITICAL(defaultLog(), "{}", info.toQString());
    Q_EMIT error(createDefaultNotifycationDbError(info));
}

void MailManager::setMailboxes(const QVector<QSharedPointer<Kestrune::Mail::Mailbox>>& folders)
{
    for (const auto& folder : folders) {
        // Null entries and folders already known are skipped, and the rest take the usual way of
        // an added folder. Folders absent from the list are not removed.
        if (folder && !hasMailbox(folder->fullName())) {
            onMailboxAdded(folder);
        }
    }
}
