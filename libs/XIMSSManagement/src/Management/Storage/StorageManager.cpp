/*
 * Keeps an account's storage as a tree in memory, backed by tables in a database of its own, with
 * a second tree for the server's state. The constructor opens the database, initialize() builds
 * both trees from the tables, and processConnected() sends the first requests and replays the
 * journals. m_lock guards the shared state, and signals go through afterUnlock() so that receivers
 * run without the lock. Work for the manager's thread is handed over through onManagerThread() and
 * applied there in order.
 */
#include "Storage/StorageManager.h"

#include "Agent/AgentManager.h"
#include "Agent/ModuleDatabase.h"
#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Database/DbForeignKey.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Database/UpdateDbProvider.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/FileAttributeTransactions.h"
#include "Storage/FileDirInfoTransaction.h"
#include "Storage/FileListTransaction.h"
#include "Storage/FileSubscriptionTransactions.h"
#include "Storage/StorageFileDbProvider.h"
#include "Storage/StorageFileDirDbProvider.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include "LibAssertion/Assert.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Storage::StorageBase;
using Kestrune::Storage::StorageFile;
using Kestrune::Storage::StorageFileDir;

namespace {

Kestrune::Logger defaultLog()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

} // namespace

StorageManager::StorageManager(XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_rootDir(QSharedPointer<StorageFileDir>::create())
    , m_serverRootDir(QSharedPointer<StorageFileDir>::create())
{
    if (m_agent) {
        // Connected before openDatabase(), which can already report an error from createDb().
        connect(this, &StorageManager::error, m_agent, &XIMSSAgent::error);
    }
    registerCommands();
    openDatabase();
}

StorageManager::~StorageManager()
{
    const Locked locked(m_lock);
    clearRecursively(m_rootDir);
    clearRecursively(m_serverRootDir);
    m_fileListTransactions.clear();
    // The providers were built on m_db, so they go before the connection is closed.
    m_fileProvider.reset();
    m_dirProvider.reset();
    m_fileChanges.reset();
    m_dirChanges.reset();
    if (m_db.isValid()) {
        // The connection is this manager's own: close it and give its name back.
        const QString name = m_db.connectionName();
        m_db.close();
        // The member is replaced by an empty handle first, because Qt expects no QSqlDatabase
        // object to refer to a connection when it is removed by name.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
}

void StorageManager::registerPlugin()
{
    // The static's initializer runs once, so calling this again does not register the factory a
    // second time.
    static const bool registered = [] {
        XIMSSAgent::registerPluginFactory([](XIMSSAgent* agent) -> IBasePlugin* { return new StorageManager(agent); });
        return true;
    }();
    Q_UNUSED(registered)
}

StorageManager* StorageManager::of(XIMSSAgent* agent)
{
    return agent ? agent->getPlugin<StorageManager>() : nullptr;
}

StorageManager* StorageManager::current()
{
    return of(AgentManager::instance()->getCurrentAgent());
}

// Ends in one of three states: no valid database, which leaves m_db empty without disabling
// anything; a database that does not open, which disables the storage; or an open one, for which
// the providers are created and the tables prepared.
void StorageManager::openDatabase()
{
    QSqlDatabase database = OpenModuleDatabase(m_agent, QStringLiteral("storage"));
    if (!database.isValid()) {
        // No database folder yet (or no user name): the trees live in memory only.
        return;
    }
    if (!database.isOpen()) {
        const DBErrorInfo info(database.lastError());
        KLOG_CRITICAL(defaultLog(), "Couldn't open the storage database. {}", info.toQString());
        m_disabled = true;
        return;
    }
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), database);
    m_db = database;
    m_dirChanges = std::make_unique<OfflineChangesDbProvider>(QStringLiteral("Dir"), m_db, DbForeignKey());
    m_fileChanges = std::make_unique<OfflineChangesDbProvider>(QStringLiteral("File"), m_db, DbForeignKey());
    m_fileProvider = std::make_unique<StorageFileDbProvider>(m_db);
    m_dirProvider = std::make_unique<StorageFileDirDbProvider>(m_db);
    createDb();
}

void StorageManager::createDb()
{
    InitStorageDatabaseScripts();
    UpdateDbProvider update(m_db);
    // A failed update is reported but does not stop here: the tables may still be usable, and only
    // a failing prepare() below disables the storage.
    if (!update.checkUpdate(QStringLiteral("storage"))) {
        const DBErrorInfo info(update.lastError());
        KLOG_CRITICAL(defaultLog(), "Updating the storage database failed. {}", info.toQString());
        emitError(createDefaultNotifycationDbError(info));
    }
    const QList<DbProviderBase*> tables
        = { m_dirProvider.get(), m_dirChanges.get(), m_fileChanges.get(), m_fileProvider.get() };
    for (DbProviderBase* table : tables) {
        if (!table->prepare()) {
            // The account keeps working without its storage rather than ending the program.
            const DBErrorInfo info(table->lastError().isValid() ? table->lastError() : m_db.lastError());
            emitError(createDefaultNotifycationDbError(info));
            KLOG_CRITICAL(
                defaultLog(), "Preparing the storage tables failed; storage is disabled. {}", info.toQString());
            m_disabled = true;
            return;
        }
    }
}

// Runs the step at once when the calling thread does not hold the lock, otherwise at its outermost
// release. Steps must capture by value: a step left for later runs while the caller's lock is
// being destroyed, when locals declared after that lock are already gone.
void StorageManager::afterUnlock(std::function<void()> step) const
{
    // Signals and commands belong to the manager's thread (the worker only fills the server tree).
    checkThread();
    if (m_lock.isHeld()) {
        m_lock.later(std::move(step));
    } else {
        step();
    }
}

void StorageManager::emitError(const NotificationError& notification)
{
    afterUnlock([this, notification]() { Q_EMIT error(notification); });
}

void StorageManager::onManagerThread(std::function<void()> step)
{
    // The answers wait in order in a queue of the manager's own, so that a refresh can apply
    // those that came before it decides whether listings are still under way; one turn of
    // the manager's thread applies all that arrived meanwhile. Always queued: a request can
    // also complete on this thread inside the transaction engine, which holds its lock then.
    bool post = false;
    {
        QMutexLocker locker(&m_handedOverMutex);
        m_handedOver.push_back(std::move(step));
        // Posts only if no turn is pending. When three answers arrive before the manager's thread
        // gets to run, the first finds false and posts, the other two find true, and one
        // applyHandedOver() applies all three.
        post = !std::exchange(m_applyPosted, true);
    }
    if (post) {
        laterOnOwnThread(this, [this]() { applyHandedOver(); });
    }
}

void StorageManager::applyHandedOver()
{
    checkThread();
    // One at a time: a step may come back here (a refresh started by a receiver of its
    // signals), and the answers are applied in order all the same.
    for (;;) {
        std::function<void()> step;
        {
            QMutexLocker locker(&m_handedOverMutex);
            if (m_handedOver.empty()) {
                // Cleared under the same mutex as the check for an empty queue. Otherwise an
                // answer pushed between the two would see a turn still pending, post none, and
                // stay in the queue.
                m_applyPosted = false;
                return;
            }
            step = std::move(m_handedOver.front());
            m_handedOver.pop_front();
        }
        // Run with the mutex free, so other threads can hand over more answers meanwhile and the
        // step itself may do so or come back here.
        step();
    }
}

void StorageManager::checkThread() const
{
    LIB_ASSERT(QThread::currentThread() == thread(), "The storage manager is used off its own thread!");
}

// The flag is checked besides the pointers because a failed prepare() leaves the database valid
// and the providers in place, with only m_disabled set.
bool StorageManager::hasTables() const
{
    checkThread();
    return m_db.isValid() && m_dirProvider && m_fileProvider && !m_disabled;
}

bool StorageManager::isDisabled() const
{
    const Locked locked(m_lock);
    return m_disabled;
}

bool StorageManager::isConnected() const
{
    return m_agent && m_agent->state() == XIMSSAgent::Authorized;
}

bool StorageManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    Q_UNUSED(message)
    return false;
}

// Fills the tree from the tables and then makes the server tree a clone of it. The signals wait
// for the release of the lock, so a receiver of the first storageAdded() already finds the whole
// tree built.
void StorageManager::initialize()
{
    const Locked locked(m_lock);
    // Left before the check for tables, so the root is announced even when the account has no
    // database or reading it fails.
    afterUnlock([this, root = m_rootDir]() { Q_EMIT storageAdded(root); });
    if (!hasTables()) {
        return;
    }
    auto dirs = m_dirProvider->select();
    if (m_dirProvider->isError()) {
        reportDbError(DBErrorInfo(m_dirProvider->lastError()));
        return;
    }
    // Shorter full names first: a directory comes after every directory that can hold it.
    std::sort(
        dirs.begin(), dirs.end(), [](const QSharedPointer<StorageFileDir>& a, const QSharedPointer<StorageFileDir>& b) {
            // Comparing lengths is enough, since two names of equal length cannot contain one
            // another and may come in either order.
            return a->fullName().size() < b->fullName().size();
        });
    const auto files = m_fileProvider->select();
    if (m_fileProvider->isError()) {
        reportDbError(DBErrorInfo(m_fileProvider->lastError()));
        return;
    }
    // Directories go in before files, so that when a file's turn comes, every stored directory has
    // already been placed and can be found as its parent.
    QVector<QSharedPointer<StorageBase>> entries;
    entries.reserve(dirs.size() + files.size());
    for (const auto& dir : qAsConst(dirs)) {
        entries.append(dir);
    }
    for (const auto& file : files) {
        entries.append(file);
    }
    for (const QSharedPointer<StorageBase>& entry : qAsConst(entries)) {
        const QString parentPath = StorageBase::parentDirName(entry->fullName());
        const QSharedPointer<StorageBase> found = findStorage(m_rootDir, parentPath.isNull() ? QString() : parentPath);
        QSharedPointer<StorageFileDir> parent;
        if (found) {
            parent = found.dynamicCast<StorageFileDir>();
            if (!parent) {
                continue; // the parent path names a file
            }
        } else {
            // An entry whose parent is not in the tree is put below the root instead of being
            // dropped.
            parent = m_rootDir;
        }
        entry->setParent(parent);
        parent->addChild(entry);
        // Steps run in the order they were left, so a parent is announced before the entries
        // placed below it.
        afterUnlock([this, entry]() { Q_EMIT storageAdded(entry); });
    }
    clearRecursively(m_serverRootDir);
    m_serverRootDir = m_rootDir->clone({}).staticCast<StorageFileDir>();
    m_lastListedDir.clear();
}

void StorageManager::processConnected()
{
    const Locked locked(m_lock);
    KLOG_INFO(defaultLog(), "Storage connected.");
    // What was learned about the server on the previous connection is forgotten; a default
    // QTimeZone is an invalid one.
    m_prefsLookedUp = false;
    m_listingZone = QTimeZone();
    if (m_disabled) {
        return;
    }
    freeSpaceRequest();
    // Only an empty tree is listed right away; a tree filled from the tables is kept as it is at
    // this point.
    if (!m_rootDir->hasChildren()) {
        refreshStorageFileDir(QString());
    }
    replayJournals();
}

// A restored connection goes through the same steps as a new one, so the journals are replayed
// after every reconnection too.
void StorageManager::processRestored()
{
    KLOG_INFO(defaultLog(), "Storage reconnected.");
    processConnected();
}

void StorageManager::processDisconnected()
{
    KLOG_INFO(defaultLog(), "Storage disconnected.");
}

// The copy refers to the manager's own connection, which Qt allows to be used only on the thread
// that created it. The lock covers the copying, not the queries made afterwards.
QSqlDatabase StorageManager::getDbEngine() const
{
    const Locked locked(m_lock);
    return m_db;
}

QSharedPointer<StorageFileDir> StorageManager::getRootDir() const
{
    const Locked locked(m_lock);
    // Only the pointer is copied under the lock; the caller shares the live tree, not a snapshot
    // of it.
    return m_rootDir;
}

QSharedPointer<StorageFileDir> StorageManager::serverRootDir() const
{
    const Locked locked(m_lock);
    return m_serverRootDir;
}

StorageInfo StorageManager::info() const
{
    const Locked locked(m_lock);
    return m_info;
}

QString StorageManager::getRefreshingPath() const
{
    const Locked locked(m_lock);
    return m_refreshingPath;
}

bool StorageManager::isWorkingRefresh() const
{
    return !getRefreshingPath().isEmpty();
}

void StorageManager::reportDbError(const DBErrorInfo& info)
{
    KLOG_CRITICAL(defaultLog(), "{}", info.toQString());
    emitError(createDefaultNotifycationDbError(info));
}

NotificationError StorageManager::createDefaultNotifycationDbError(const DBErrorInfo& info) const
{
    return NotificationError(tr("Failed db operation in file storage"), info.error().text(), info);
}

// Chooses the wording by the transaction's actual type. A failed listing of the directory "docs"
// without a file name gives "Failed to read storage items" with "docs" as its text.
NotificationError StorageManager::createNotificationError(Transaction* transaction) const
{
    QString action;
    QString text;
    if (const auto* list = dynamic_cast<Kestrune::Storage::tran_FileList*>(transaction)) {
        action = tr("read storage items");
        // A listing asked for a single file names that file, any other listing its directory.
        text = list->fileName().isEmpty() ? list->directory() : list->fileName();
    } else if (dynamic_cast<Kestrune::Storage::tran_FileDirInfo*>(transaction)) {
        action = tr("read storage info");
    } else if (dynamic_cast<Kestrune::Storage::tran_FileSubList*>(transaction)) {
        action = tr("read storage subscriptions");
    } else if (const auto* update = dynamic_cast<Kestrune::Storage::tran_FileSubUpdate*>(transaction)) {
        action = tr("update storage subscriptions");
        // One update can cover several files; "a" and "b" are shown as "a,b".
        text = update->files().toList().join(QLatin1Char(','));
    } else if (const auto* read = dynamic_cast<Kestrune::Storage::tran_FileAttrRead*>(transaction)) {
        action = tr("read file attributes");
        text = read->fileName();
    }
    return NotificationError(tr("Failed to %1").arg(action), text, TransactionErrorInfo(transaction));
}
