/*
 * Keeps the task list and project models in step with a TaskManager and runs the user's changes to
 * tasks one at a time. Signals of the manager arrive in the slots connected by the constructor,
 * which turn tasks into TaskItem objects and feed the models, while database reads and
 * transactions come back as futures whose continuations run on the bridge's thread. A user's
 * change becomes an action held in m_userActions, waits there until every list in
 * m_syncingMailboxes is read and the default list exists, and is started by execNextUserAction.
 * When it ends, onUserActionSettled drops it or moves it to m_failedUserActions, from where
 * onSyncFinished queues it again if it can be replayed. The queue, the failed map, the running
 * pointer and the set of unsent changes must therefore change together.
 */
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChangeReplay.h"
#include "Folders/MailboxCommands.h"
#include "Forms/Tasks/Models/ViewFirst.h"
#include "Forms/Tasks/OfflineActions/AcceptAction.h"
#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"
#include "Forms/Tasks/OfflineActions/CancelAction.h"
#include "Forms/Tasks/OfflineActions/DeclineAction.h"
#include "Forms/Tasks/OfflineActions/MoveAction.h"
#include "Forms/Tasks/OfflineActions/PublishAction.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Tasks/Parsing/TaskSerializable.h"
#include "Tasks/TaskManager.h"
#include "Transactions/MailboxMessages.h"
#include "Transactions/OwnThread.h"
#include <LibCore/QPromise.h>

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QPointer>

#include <limits>

namespace TasksUi {

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// Calls @p next with the finished @p future on @p context's thread, later, and only while
/// @p context lives.
template <typename T, typename Next>
void whenFinished(const QFuture<T>& future, QObject* context, Next next)
{
    // The watcher is a child of the context, so it goes with the context and the continuation is
    // then dropped together with everything it captured, promises included.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, next = std::move(next)]() mutable {
        const QFuture<T> done = watcher->future();
        watcher->deleteLater();
        next(done);
    });
    // Set only after the signal is connected, so that a future which is already finished still
    // reaches the continuation. Even then the call comes through the event loop, not from inside
    // whenFinished, and callers may go on changing their state after it returns.
    watcher->setFuture(future);
}

/// The failure a finished future carries; null when it ended clean or was only cancelled.
std::unique_ptr<QException> failureOf(QFuture<void> future)
{
    // The future is finished already, so waitForFinished() does not block here; it is called
    // because it throws again the exception the future stores. clone() keeps the exception's real
    // type, which ensureDefaultMailboxExists needs for its dynamic_cast checks.
    try {
        future.waitForFinished();
    } catch (const QException& error) {
        return std::unique_ptr<QException>(error.clone());
    } catch (...) {
        // Whatever is not a QException becomes a plain one, so the caller still sees a failure
        // instead of null.
        return std::make_unique<QException>();
    }
    return nullptr;
}

// Makes the answer for work that was not started, such as a request without an agent. The future
// is finished as well as cancelled: without reportFinished() a watcher on it would not fire and
// the chain behind it would hang.
template <typename T>
QFuture<T> cancelledFuture()
{
    QFutureInterface<T> none;
    none.reportStarted();
    none.reportCanceled();
    none.reportFinished();
    return none.future();
}

/// Takes the task of @p taskUid that @p model shows as a change not confirmed by the server.
std::optional<TaskItem> TakeLocal(TaskListModel* model, const QString& mailbox, const QString& taskUid)
{
    // Leaves from inside the loop right after the take, so the walk does not go on over a list
    // that has just lost an item. The search goes by taskUid, since the local item and the
    // server's copy may carry different uids; the take itself uses the uid of the item found.
    for (const TaskItem& held : model->taskItems()) {
        if (held.isLocal() && held.mailbox() == mailbox && held.task().taskUid == taskUid) {
            return model->takeByUid(mailbox, held.task().uid);
        }
    }
    return std::nullopt;
}

} // namespace

// The models and providers are made before the signals are connected, because the slots use them
// without checking. The lists the manager already knows and the stored actions come last and take
// the same paths as later ones.
TaskManagerBridge::TaskManagerBridge(Tasks::TaskManager* manager, QThreadPool* pool)
    : QObject(nullptr)
    , m_pool(pool)
    , m_manager(manager)
    , m_settings(QSharedPointer<Tasks::TasksSettings>::create(manager->agent()))
{
    // Registered by name so that a TaskItem can be an argument of queued signals and slots.
    qRegisterMetaType<TaskItem>("TaskItem");
    m_flatProjectModel = new FlatProjectModel(m_settings, this);
    m_treeProjectModel = new TreeProjectModel(m_settings, this);
    // Without an agent the task model starts with an empty peer name.
    m_taskModel = new TaskListModel(manager->agent() ? manager->agent()->peer() : QString(), m_settings, this);

    // Every provider clones the connection on the pool's thread, where it is then used alone.
    const QSqlDatabase database = m_manager->database();
    m_taskDbProvider = std::make_shared<TaskDbProviderAsync>(database, m_pool);
    m_publishActionDbProvider = std::make_shared<PublishActionDbProviderAsync>(database, m_pool);
    m_cancelActionDbProvider = std::make_shared<CancelActionDbProviderAsync>(database, m_pool);
    m_declineActionDbProvider = std::make_shared<DeclineActionDbProviderAsync>(database, m_pool);
    m_moveActionDbProvider = std::make_shared<MoveActionDbProviderAsync>(database, m_pool);
    m_acceptActionDbProvider = std::make_shared<AcceptActionDbProviderAsync>(database, m_pool);

    if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
        // The destructor undoes this subscription with the same cast pointer.
        prefs->subscribe(m_settings.staticCast<PrefsObserver>());
    }

    connect(m_settings.data(), &Tasks::TasksSettings::settingsUpdated, this, &TaskManagerBridge::onSettingsUpdated);
    connect(m_settings.data(), &Tasks::TasksSettings::taskboxUpdated, this, [this](const QString& name) {
        // The lists learn which of them is the default list, then the views.
        for (const QString& list : m_flatProjectModel->fullNames()) {
            m_flatProjectModel->updateMailbox(list);
            if (ProjectItem* item = m_treeProjectModel->projectItem(list)) {
                item->markDirty();
                m_treeProjectModel->updateMailbox(list);
            }
        }
        m_taskModel->update();
        Q_EMIT taskboxUpdated(name);
    });
    connect(m_manager, &Tasks::TaskManager::added, this, &TaskManagerBridge::add);
    connect(m_manager, &Tasks::TaskManager::addedPackage, this,
        [this](const QString& mailbox, const QList<Tasks::Task>& tasks) {
            // A list read again whole (after a new sign-in) brings the server's copy of a
            // change that ran when the connection went in a package, not one by one: the
            // change waiting for that copy is told here too. Before, it waited for good and
            // every queued change behind it. The package read from the local store tells
            // nobody: it is not the server's answer.
            for (const Tasks::Task& task : tasks) {
                runTaskAddedUpdateCallbacks(task);
            }
            addPackage(mailbox, tasks);
        });
    connect(m_manager, &Tasks::TaskManager::removedByUid, this, &TaskManagerBridge::removeByUid);
    connect(m_manager, &Tasks::TaskManager::update, this, &TaskManagerBridge::update);
    connect(m_manager, &Tasks::TaskManager::removedByOrigUid, this, &TaskManagerBridge::removeByOrigUid);
    connect(m_manager, &Tasks::TaskManager::removedByOrigUidPackage, this, &TaskManagerBridge::removeByOrigUidPackage);
    connect(m_manager, &Tasks::TaskManager::syncFinished, this, &TaskManagerBridge::onSyncFinished);
    // A removed list sends no further end of synchronisation, so its removal counts as one.
    // Otherwise its name would stay in m_syncingMailboxes and hold back all queued actions.
    connect(
        m_manager, qOverload<const QString&>(&FolderManager::mailboxRemoved), this, &TaskManagerBridge::onSyncFinished);
    connect(m_manager, &FolderManager::mailboxAdded, this, &TaskManagerBridge::onMailboxAdded);
    connect(m_manager, &FolderManager::mailboxRenamed, this, &TaskManagerBridge::onMailboxRenamed);
    if (Kestrune::Environment::XIMSSAgent* account = agent()) {
        // A lost connection leaves every list to be read again: a change made meanwhile, and
        // one that failed for the connection, run once all of them are. One list read before
        // another did not tell a change of the other list what the server holds now (a cancel
        // of a task another device had changed took the old copy for the server's and was
        // counted done without a word).
        connect(account, &Kestrune::Environment::XIMSSAgent::disconnected, this, [this]() {
            for (const QString& name : m_flatProjectModel->fullNames()) {
                // onSyncFinished takes out one entry per call, so a name that is already waiting
                // is not added again; entered twice here, it would need two ends of
                // synchronisation.
                if (!m_syncingMailboxes.contains(name)) {
                    m_syncingMailboxes.append(name);
                }
            }
        });
    }
    connect(m_manager, qOverload<const QString&>(&FolderManager::mailboxRemoved), this,
        &TaskManagerBridge::onMailboxRemoved);

    // Lists that were there before the signals were connected are not announced again, so they are
    // passed through the slot by hand.
    for (const auto& mailbox : m_manager->mailboxes()) {
        onMailboxAdded(mailbox);
    }
    // The rows arrive later through the event loop. By then the lists above stand in
    // m_syncingMailboxes, so a restored action waits for their synchronisation like a new one.
    readUserActions();
}

TaskManagerBridge::~TaskManagerBridge()
{
    // No continuation may reach the bridge while its members go.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>()) {
        delete watcher;
    }
    m_ignoredTaskUids.clear();
    m_mailboxAddedCallbacks.clear();
    m_preAddOrUpdateCallbacks.clear();
    // A plain pointer to an action owned by m_userActions, so it is cleared before its owner. The
    // actions go before the providers and the models, because the view changes made by
    // removeViewFirst and showViewFirst were built on *m_taskModel.
    m_runningAction = nullptr;
    m_failedUserActions.clear();
    m_userActions.clear();
    m_acceptActionDbProvider.reset();
    m_moveActionDbProvider.reset();
    m_declineActionDbProvider.reset();
    m_cancelActionDbProvider.reset();
    m_publishActionDbProvider.reset();
    m_taskDbProvider.reset();
    // The task model goes before the project models, since its items were created from entries of
    // the flat project model.
    delete m_taskModel;
    delete m_treeProjectModel;
    delete m_flatProjectModel;
    if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
        prefs->unsubscribe(m_settings.staticCast<PrefsObserver>());
    }
}

// --- Host of the actions --------------------------------------------------------------------

Kestrune::Environment::XIMSSAgent* TaskManagerBridge::agent() const
{
    return m_manager ? m_manager->agent() : nullptr;
}

// The action providers are handed out as weak pointers: the bridge alone decides how long they
// live, and a user has to lock the pointer and cope with null, which it gets once the destructor
// has reset them.
std::weak_ptr<CancelActionDbProviderAsync> TaskManagerBridge::cancelActionDatabaseProvider() const
{
    return m_cancelActionDbProvider;
}

std::weak_ptr<PublishActionDbProviderAsync> TaskManagerBridge::publishActionDatabaseProvider() const
{
    return m_publishActionDbProvider;
}

std::weak_ptr<MoveActionDbProviderAsync> TaskManagerBridge::moveActionDatabaseProvider() const
{
    return m_moveActionDbProvider;
}

std::weak_ptr<DeclineActionDbProviderAsync> TaskManagerBridge::declineActionDatabaseProvider() const
{
    return m_declineActionDbProvider;
}

std::weak_ptr<AcceptActionDbProviderAsync> TaskManagerBridge::acceptActionDatabaseProvider() const
{
    return m_acceptActionDbProvider;
}

std::unique_ptr<IViewFirst> TaskManagerBridge::removeViewFirst(const QString& mailbox, quint32 uid)
{
    return std::make_unique<RemoveViewFirst>(*m_taskModel, mailbox, uid);
}

// Builds the change of the view that shows the user's edit before the server confirms it: an
// exchange when the edit replaces a shown task, an addition when the task is new. Returns null
// when the list has no entry in the flat project model, so the caller must check the result.
std::unique_ptr<IViewFirst> TaskManagerBridge::showViewFirst(const Tasks::Task& task, bool replaces)
{
    ProjectItem* project = m_flatProjectModel->projectItem(task.mailbox);
    if (!project) {
        return nullptr;
    }
    TaskItem item = TaskItem::CreateLocal(project, task);
    if (replaces) {
        return std::make_unique<ExchangeViewFirst>(*m_taskModel, std::move(item));
    }
    return std::make_unique<AddViewFirst>(*m_taskModel, std::move(item));
}

// The set is consulted by addPackage alone; a task that arrives by itself through add or update is
// shown even if its uid is in here.
void TaskManagerBridge::addIgnoredTaskUid(const QString& taskUid)
{
    KLOG_DEBUG(log(), "Added {} to ignore list...", taskUid);
    m_ignoredTaskUids.insert(taskUid);
}

void TaskManagerBridge::removeIgnoredTaskUid(const QString& taskUid)
{
    KLOG_DEBUG(log(), "Removing {} from ignore list...", taskUid);
    m_ignoredTaskUids.remove(taskUid);
}

// The callback's result decides its life: true means it got what it waited for and is dropped,
// false keeps it for the next task. It runs before the task reaches the model, and for tasks from
// the server only, not for those read from the local store.
void TaskManagerBridge::addPreAddOrUpdateCallback(std::function<bool(const Tasks::Task&)> callback)
{
    m_preAddOrUpdateCallbacks.append(std::move(callback));
}

bool TaskManagerBridge::hasTask(const QString& mailbox, const QString& taskUid) const
{
    return m_taskModel->hasTask(mailbox, taskUid);
}

// Finds the task by its itemUid string, while shownTask goes by the numeric uid within the list.
// Both look only at what the model holds now, pending local edits included, and return nullopt
// when nothing matches.
std::optional<Tasks::Task> TaskManagerBridge::listedTask(const QString& mailbox, const QString& taskUid) const
{
    for (const TaskItem& item : m_taskModel->taskItems()) {
        if (item.mailbox() == mailbox && item.itemUid() == taskUid) {
            return item.task();
        }
    }
    return std::nullopt;
}

std::optional<Tasks::Task> TaskManagerBridge::shownTask(const QString& mailbox, quint32 uid) const
{
    for (const TaskItem& item : m_taskModel->taskItems()) {
        if (item.mailbox() == mailbox && item.uid() == uid) {
            return item.task();
        }
    }
    return std::nullopt;
}

// Failed actions are told as well as queued ones, because onSyncFinished may put them back into
// the queue, where an old place of the task would no longer fit.
void TaskManagerBridge::taskStoredAt(const QString& mailbox, const QString& taskUid, quint32 uid)
{
    for (const auto& entry : m_userActions) {
        entry.second->followStoredTask(mailbox, taskUid, uid);
    }
    for (const auto& entry : m_failedUserActions) {
        entry.second->followStoredTask(mailbox, taskUid, uid);
    }
}

// --- Settings ----------------------------------------------------------------------------------

qint64 TaskManagerBridge::overdueCount() const
{
    // The time is read once, so that all tasks are measured against the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    qint64 count = 0;
    for (const TaskItem& item : m_taskModel->taskItems()) {
        if (item.isOverdueAt(now)) {
            ++count;
        }
    }
    return count;
}

void TaskManagerBridge::verifyMailboxSettingsUpToDate()
{
    // Passes the names of all lists, not just the one that changed, because the settings are
    // compared with the whole set.
    QStringList names;
    for (const auto& mailbox : m_manager->mailboxes()) {
        names << mailbox->fullName();
    }
    m_settings->verifySettingsUpToDate(names);
}

QFuture<void> TaskManagerBridge::setMailboxColor(const QString& mailbox, int colorIndex)
{
    verifyMailboxSettingsUpToDate();
    return m_settings->setColor(mailbox, static_cast<quint32>(colorIndex));
}

// Same contract as addPreAddOrUpdateCallback: true drops the callback, false keeps it for the next
// list that is added.
void TaskManagerBridge::addMailboxAddedCallback(std::function<bool(const QString&)> callback)
{
    m_mailboxAddedCallbacks.append(std::move(callback));
}

void TaskManagerBridge::onSettingsUpdated(const QString& mailbox)
{
    // Settings may speak of a list that is not among the projects; nothing is refreshed then. The
    // flat model decides this, and the tree entry is looked up separately because it may be absent
    // on its own.
    if (!m_flatProjectModel->projectItem(mailbox)) {
        qWarning() << "No project available for mailbox =" << mailbox;
        return;
    }
    m_flatProjectModel->updateMailbox(mailbox);
    if (ProjectItem* item = m_treeProjectModel->projectItem(mailbox)) {
        item->markDirty();
        m_treeProjectModel->updateMailbox(mailbox);
    }
    m_taskModel->update();
}

// --- Reads -------------------------------------------------------------------------------------

QFuture<Tasks::Task> TaskManagerBridge::fetchTask(const QString& mailbox, quint32 uid)
{
    return m_taskDbProvider->selectByMailboxAndUid(mailbox, static_cast<int>(uid));
}

QFuture<Tasks::Task> TaskManagerBridge::fetchTaskByOrigUid(const QString& mailbox, quint32 origUid)
{
    return m_taskDbProvider->selectByMailboxAndOrigUid(mailbox, origUid);
}

// Looks in one list only, whereas fetchTaskByObjectUid takes the first match from whatever list
// holds it. The provider wants the task's uid before the list's name, the reverse of this method's
// order.
QFuture<Tasks::Task> TaskManagerBridge::storedCopy(const QString& mailbox, const QString& taskUid)
{
    return m_taskDbProvider->selectFirstByObjectUidAndMailbox(taskUid, mailbox);
}

void TaskManagerBridge::tell(const QString& title, const QString& text)
{
    if (m_manager) {
        // The notice goes out later on the manager's thread, so the lambda takes a guarded copy of
        // the pointer and checks it again: a manager deleted in between means the notice is
        // dropped. The bridge itself is not captured and may be gone by then.
        laterOnOwnThread(m_manager.data(), [manager = m_manager, title, text]() {
            if (manager) {
                Q_EMIT manager->error(NotificationError(title, text));
            }
        });
    }
}

QFuture<Tasks::Task> TaskManagerBridge::fetchTaskByObjectUid(const QString& taskUid)
{
    return m_taskDbProvider->selectFirstByObjectUid(taskUid);
}

QFuture<TaskItem> TaskManagerBridge::fetchTaskItem(const QString& mailbox, quint32 uid)
{
    // The list is known here, so the item is created under it. fetchTaskItemByObjectUid searches
    // across lists and passes true instead, which makes itemFuture take the list from the task
    // that was read.
    return itemFuture(m_taskDbProvider->selectByMailboxAndUid(mailbox, static_cast<int>(uid)), false, mailbox);
}

QFuture<TaskItem> TaskManagerBridge::fetchTaskItemByObjectUid(const QString& taskUid)
{
    return itemFuture(m_taskDbProvider->selectFirstByObjectUid(taskUid), true, QString());
}

QFuture<TaskItem> TaskManagerBridge::itemFuture(QFuture<Tasks::Task> read, bool byTaskMailbox, const QString& mailbox)
{
    // The promise is shared because the continuation has to be copyable. If the bridge goes first,
    // the last reference goes with the watcher and the caller's future ends cancelled.
    auto promise = std::make_shared<LibCore::QPromise<TaskItem>>();
    const QFuture<TaskItem> result = promise->future();
    whenFinished(read, this, [this, promise, byTaskMailbox, mailbox](QFuture<Tasks::Task> done) {
        try {
            if (done.resultCount() == 0) {
                // No result has two causes: a failed read, whose exception is thrown again here
                // and passed on by the catch below, or a read that found nothing, which goes on to
                // ObjectNotFound.
                done.waitForFinished();
                promise->setException(ObjectNotFound());
            } else {
                const Tasks::Task task = done.result();
                ProjectItem* project = m_flatProjectModel->projectItem(byTaskMailbox ? task.mailbox : mailbox);
                if (project) {
                    promise->addResult(TaskItem::Create(project, task));
                } else {
                    promise->setException(ObjectNotFound());
                }
            }
        } catch (const QException& error) {
            promise->setException(error);
        }
        promise->finish();
    });
    return result;
}

void TaskManagerBridge::fetchTasksFromDatabase(const QString& mailbox)
{
    whenFinished(m_taskDbProvider->selectByMailbox(mailbox), this, [this, mailbox](QFuture<QList<Tasks::Task>> done) {
        // A failed read has no result and changes nothing in the model. The rows go straight to
        // addPackage, past the callbacks, since they are the local copy.
        if (done.resultCount() > 0) {
            addPackage(mailbox, done.result());
        }
    });
}

void TaskManagerBridge::onSyncFinished(const QString& mailbox)
{
    // With lists A and B waiting, the end of A only shortens the list and returns; the end of B
    // goes on to the retries and the queue. A name that is not waiting removes nothing, so when
    // the list is empty each later synchronisation also retries what failed.
    m_syncingMailboxes.removeOne(mailbox);
    if (!m_syncingMailboxes.isEmpty()) {
        return;
    }
    qDebug() << "sync finished";
    std::vector<std::unique_ptr<ITaskOfflineAction>> retried;
    for (auto it = m_failedUserActions.begin(); it != m_failedUserActions.end();) {
        // Actions that cannot be replayed stay in the failed map, where failedActions still
        // reports them. The others are moved out first and queued in a second loop, so the map is
        // not changed by anything else while it is walked.
        if (!OfflineJournal::isReplayable(*it->second->offlineChange())) {
            ++it;
            continue;
        }
        retried.push_back(std::move(it->second));
        it = m_failedUserActions.erase(it);
    }
    for (auto& action : retried) {
        // The reset must come before queueing: prepareUserAction watches the action's future, and
        // execNextUserAction passes over an action whose future is already finished.
        action->reset();
        prepareUserAction(std::move(action));
    }
    // Needed even when nothing was retried, because actions queued during the synchronisation were
    // not started by prepareUserAction.
    execNextUserAction();
}

// --- Model updates -------------------------------------------------------------------------

void TaskManagerBridge::runTaskAddedUpdateCallbacks(const Tasks::Task& task)
{
    KLOG_DEBUG(log(), "Running {} callback(s) for Task {}", m_preAddOrUpdateCallbacks.size(), task.taskUid);
    // A callback may register another one: walk a snapshot and keep the newcomers.
    const auto callbacks = std::move(m_preAddOrUpdateCallbacks);
    m_preAddOrUpdateCallbacks.clear();
    QList<std::function<bool(const Tasks::Task&)>> kept;
    for (const auto& callback : callbacks) {
        if (!callback(task)) {
            kept.append(callback);
        }
    }
    // Callbacks registered during the walk are put behind the kept ones and are not asked about
    // this task; they see the next one.
    kept.append(m_preAddOrUpdateCallbacks);
    m_preAddOrUpdateCallbacks = kept;
}

void TaskManagerBridge::add(const QString& mailbox, const Tasks::Task& task)
{
    ProjectItem* project = m_flatProjectModel->projectItem(mailbox);
    // The check below repeats the assertion so that a null project does not reach TaskItem::Create
    // where the assertion returns. A task of an unknown list is dropped before the callbacks hear
    // of it.
    LibAssertion::Assert(project != nullptr, "projectItem", LIBASSERTION_LOCATION);
    if (!project) {
        return;
    }
    // The callbacks go first, so an action waiting for the server's copy can react while the model
    // still shows the earlier state.
    runTaskAddedUpdateCallbacks(task);
    m_taskModel->addTask(TaskItem::Create(project, task));
    Q_EMIT taskListUpdate(overdueCount());
}

void TaskManagerBridge::update(const QString& mailbox, const Tasks::Task& task)
{
    runTaskAddedUpdateCallbacks(task);
    const TaskItem item = TaskItem::Create(m_flatProjectModel->projectItem(mailbox), task);
    // Three cases: a task known by its origUid is replaced, one shown only as an unconfirmed local
    // edit gives way to the server's copy, and one the model does not show in either form is not
    // added.
    if (m_taskModel->hasTask(mailbox, task.origUid)) {
        m_taskModel->update(item);
    } else if (TakeLocal(m_taskModel, mailbox, task.taskUid)) {
        // The server's copy of an edit came before the edit's own answer, while the views
        // still show the edit in place of the task: the copy takes the edit's place.
        m_taskModel->addTask(item);
    }
    Q_EMIT taskListUpdate(overdueCount());
}

void TaskManagerBridge::addPackage(const QString& mailbox, const QList<Tasks::Task>& tasks)
{
    ProjectItem* project = m_flatProjectModel->projectItem(mailbox);
    LibAssertion::Assert(project != nullptr, "projectItem", LIBASSERTION_LOCATION);
    if (!project) {
        return;
    }
    // The items are collected and handed over in one call, so the overdue count is worked out and
    // announced once for the package and not for each task. Tasks on the ignore list are left out
    // before that.
    QList<TaskItem> items;
    for (const Tasks::Task& task : tasks) {
        if (m_ignoredTaskUids.contains(task.taskUid)) {
            qDebug() << "Skipping" << task.taskUid;
            continue;
        }
        items.append(TaskItem::Create(project, task));
    }
    m_taskModel->addTasks(items);
    Q_EMIT taskListUpdate(overdueCount());
}

void TaskManagerBridge::removeByUid(const QString& mailbox, int uid)
{
    m_taskModel->removeByUid(mailbox, static_cast<quint32>(uid));
    Q_EMIT taskListUpdate(overdueCount());
}

void TaskManagerBridge::removeByOrigUid(const QString& mailbox, int origUid)
{
    m_taskModel->removeByOrigUid(mailbox, static_cast<quint32>(origUid));
    Q_EMIT taskListUpdate(overdueCount());
}

// Like addPackage, this reports the overdue count once, after the last removal.
void TaskManagerBridge::removeByOrigUidPackage(const QString& mailbox, const QList<int>& origUids)
{
    for (int origUid : origUids) {
        m_taskModel->removeByOrigUid(mailbox, static_cast<quint32>(origUid));
    }
    Q_EMIT taskListUpdate(overdueCount());
}

QFuture<void> TaskManagerBridge::calendarUpdate(const Tasks::Task& task)
{
    if (!agent()) {
        return cancelledFuture<void>();
    }
    const QString calendar = CalendarOperationExecutor::CalendarName(task.mailbox);
    // The serialised task is made here and copied into the factory, so that it does not depend on
    // the caller's reference when the transaction is built.
    const Tasks::TaskSerializable object(task, Tasks::Method::Reply);
    return CalendarOperationExecutor::Start(
        *agent(), task.mailbox, [calendar, object](QObject* receiver, Transaction::FinishCallback finish) {
            return new Kestrune::Calendars::tran_CalendarUpdate(calendar, object, receiver, std::move(finish));
        });
}

QFuture<bool> TaskManagerBridge::isOlderThanAppliedReply(const Tasks::Task& reply, const QString& attendee) const
{
    // A missing sequence counts as 0 here and in applyReply. The two must agree, because this
    // compares with what applyReply recorded.
    return m_taskDbProvider->isOlderThanAppliedReply(
        reply.taskUid, attendee, reply.sequence.value_or(0), reply.dtStamp);
}

QFuture<void> TaskManagerBridge::applyReply(const Tasks::Task& reply, const QString& attendee)
{
    auto promise = std::make_shared<LibCore::QPromise<void>>();
    const QFuture<void> result = promise->future();
    whenFinished(calendarUpdate(reply), this, [this, promise, reply, attendee](QFuture<void> done) {
        // The failure is looked at before isCanceled(), because a future that holds an exception
        // also reports itself as cancelled. The other way round, a refusal by the server would
        // reach the caller as a mere cancellation.
        if (const auto failure = failureOf(done)) {
            promise->setException(*failure);
            promise->finish();
            return;
        }
        if (done.isCanceled()) {
            // Dropped with the promise: cancelled, as the update.
            return;
        }
        // The server holds the answer: it is the one to compare later replies with.
        whenFinished(
            m_taskDbProvider->noteAppliedReply(reply.taskUid, attendee, reply.sequence.value_or(0), reply.dtStamp),
            this, [promise, uid = reply.taskUid](QFuture<bool> noted) {
                // The server has already taken the answer, so a record that could not be written
                // is only logged and the caller's future still ends clean.
                if (noted.resultCount() == 0 || !noted.result()) {
                    KLOG_WARNING(log(), "The applied answer to task {} could not be recorded", uid);
                }
                promise->finish();
            });
    });
    return result;
}

// --- Task lists ----------------------------------------------------------------------------

QFuture<void> TaskManagerBridge::createMailbox(const QString& fullName)
{
    if (!agent()) {
        return cancelledFuture<void>();
    }
    const QString mailboxClass = m_manager->mailboxClass();
    const QFuture<void> created
        = StartAsFuture(*agent(), [mailboxClass, fullName](QObject* receiver, Transaction::FinishCallback finish) {
              return new tran_MailboxCreate(mailboxClass, fullName, receiver, std::move(finish));
          });
    // The manager is held by a guarded pointer because the answer may come after it is gone. The
    // list is read only after a successful creation; a failed future counts as cancelled too.
    QPointer<Tasks::TaskManager> manager(m_manager);
    whenFinished(created, this, [manager, fullName](QFuture<void> done) {
        if (manager && !done.isCanceled()) {
            manager->fetchMailboxInfo(fullName);
        }
    });
    return created;
}

namespace {

/// A future that follows one folder command: clean when it succeeded, failed with the typed
/// failure of the server's error when it failed.
QFuture<void> commandFuture(AbstractCommand* command)
{
    auto promise = std::make_shared<LibCore::QPromise<void>>();
    const QFuture<void> result = promise->future();
    // The exception is set on the failed signal but the future ends on finished, so a command has
    // to emit failed first for the failure to arrive. The lambdas belong to the command and keep
    // the promise alive as long as it exists.
    QObject::connect(command, &AbstractCommand::failed, command,
        [promise, command]() { SetPromiseException(*promise, command->errorInfo()); });
    QObject::connect(command, &AbstractCommand::finished, command, [promise]() { promise->finish(); });
    // A command dropped without an answer drops the promise with its connections, which
    // cancels the future.
    return result;
}

} // namespace

QFuture<void> TaskManagerBridge::renameMailbox(const QString& oldName, const QString& newName)
{
    const auto mailbox = m_manager->getMailbox(oldName);
    LibAssertion::Assert(!mailbox.isNull(), "ptr", LIBASSERTION_LOCATION);
    if (!mailbox) {
        return cancelledFuture<void>();
    }
    auto* command = m_manager->createFolderCommand<MailboxRename>(mailbox, mailbox->fullName(), newName);
    LibAssertion::Assert(command != nullptr, "command", LIBASSERTION_LOCATION);
    if (!command) {
        return cancelledFuture<void>();
    }
    // The signals are connected before exec(), so an answer given at once is not missed.
    const QFuture<void> result = commandFuture(command);
    command->exec();
    return result;
}

QFuture<void> TaskManagerBridge::removeMailbox(const QString& fullName)
{
    const auto mailbox = m_manager->getMailbox(fullName);
    LibAssertion::Assert(!mailbox.isNull(), "ptr", LIBASSERTION_LOCATION);
    if (!mailbox) {
        return cancelledFuture<void>();
    }
    auto* command = m_manager->createFolderCommand<MailboxRemove>(mailbox);
    if (!command) {
        // A list that waited for its creation goes locally at once.
        return cancelledFuture<void>();
    }
    const QFuture<void> result = commandFuture(command);
    command->exec();
    return result;
}

void TaskManagerBridge::checkIfNeedToCreateDefaultMailbox(const QString& mailbox)
{
    // Only the default list is created on demand. Once set, the flag stays until the list turns
    // up, and meanwhile execNextUserAction holds the whole queue; accept and publish call this
    // before queueing so that the new action already finds it set.
    if (mailbox != m_settings->mainMailbox() || m_defaultMailboxMissing) {
        return;
    }
    m_defaultMailboxMissing = !m_manager->hasMailbox(mailbox);
    if (m_defaultMailboxMissing) {
        KLOG_DEBUG(log(), "Need to create default Mailbox!");
    }
}

void TaskManagerBridge::ensureDefaultMailboxExists()
{
    // Each call of execNextUserAction lands here while the list is missing; this flag keeps a
    // second creation from starting beside the first.
    if (m_creatingDefaultMailbox) {
        return;
    }
    const QString name = m_settings->mainMailbox();
    if (m_manager->hasMailbox(name)) {
        // It came by another way (another client, a lost answer): nothing to create.
        m_defaultMailboxMissing = false;
        execNextUserAction();
        return;
    }
    KLOG_DEBUG(log(), "Creating default Mailbox...");
    m_creatingDefaultMailbox = true;
    whenFinished(createMailbox(name), this, [this](QFuture<void> done) {
        m_creatingDefaultMailbox = false;
        // On any other failure m_defaultMailboxMissing stays set, so the next attempt to run the
        // queue tries the creation again. On success the queue is not started from here: the new
        // list passes through onMailboxAdded, and the end of its synchronisation sets the queue
        // going.
        const auto failure = failureOf(done);
        if (!failure && !done.isCanceled()) {
            KLOG_DEBUG(log(), "Default Mailbox created!");
            m_defaultMailboxMissing = false;
        } else if (dynamic_cast<Exceptions::MailboxCreate::MailboxExists*>(failure.get())) {
            // Someone made it meanwhile: the server lists it with the next read.
            m_defaultMailboxMissing = false;
            m_manager->fetchMailboxInfo(m_settings->mainMailbox());
        } else if (dynamic_cast<Exceptions::MailboxCreate::MailboxLimit*>(failure.get())) {
            qDebug() << "limit reached!";
            LibAssertion::Assert(
                false, "false", "the default task list cannot be created: mailbox limit", LIBASSERTION_LOCATION);
        }
    });
}

void TaskManagerBridge::onMailboxAdded(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    const QString name = mailbox->fullName();
    // Entered first, so that actions queued by the callbacks at the end of this method wait until
    // the list has been read.
    m_syncingMailboxes.append(name);
    if (name == m_settings->mainMailbox()) {
        m_defaultMailboxMissing = false;
    }
    // Both project models need the list before its tasks come, because addPackage rejects tasks of
    // a list without a project. The callbacks run last and find the list in place.
    m_flatProjectModel->addMailbox(mailbox);
    m_treeProjectModel->addMailbox(mailbox);
    fetchTasksFromDatabase(name);
    runMailboxAddedCallback(name);
}

void TaskManagerBridge::runMailboxAddedCallback(const QString& name)
{
    KLOG_DEBUG(log(), "Running {} callback(s) for Mailbox {}", m_mailboxAddedCallbacks.size(), name);
    // Works like runTaskAddedUpdateCallbacks: the list is emptied before the walk, callbacks that
    // return false are kept, and those registered meanwhile follow behind them.
    const auto callbacks = std::move(m_mailboxAddedCallbacks);
    m_mailboxAddedCallbacks.clear();
    QList<std::function<bool(const QString&)>> kept;
    for (const auto& callback : callbacks) {
        if (!callback(name)) {
            kept.append(callback);
        }
    }
    kept.append(m_mailboxAddedCallbacks);
    m_mailboxAddedCallbacks = kept;
}

void TaskManagerBridge::onMailboxRenamed(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName)
{
    const QString newName = mailbox->fullName();
    updatePrefsOnRename(oldName, newName);
    // A list still waiting for its first synchronisation waits under its new name.
    const int syncing = m_syncingMailboxes.indexOf(oldName);
    if (syncing >= 0) {
        m_syncingMailboxes[syncing] = newName;
    }
    // The stored rows are renamed first and read back only afterwards; a read started beside the
    // rename could find no rows under the new name. In between, the tasks shown under the old name
    // are removed, so none is left pointing to a list that no longer has that name.
    whenFinished(
        m_taskDbProvider->updateMailbox(oldName, newName), this, [this, mailbox, oldName, newName](QFuture<bool>) {
            m_taskModel->removeTasksByMailbox(oldName);
            m_flatProjectModel->renameMailbox(mailbox, oldName);
            m_treeProjectModel->renameMailbox(mailbox, oldName);
            whenFinished(
                m_taskDbProvider->selectByMailbox(newName), this, [this, newName](QFuture<QList<Tasks::Task>> done) {
                    if (done.resultCount() > 0) {
                        addPackage(newName, done.result());
                    }
                });
        });
}

void TaskManagerBridge::onMailboxRemoved(const QString& name)
{
    updatePrefsOnRemove(name);
    // The views follow once the database has answered, whatever the answer was. The list's tasks
    // leave the model before its project entries do.
    whenFinished(m_taskDbProvider->removeByMailbox(name), this, [this, name](QFuture<bool>) {
        m_taskModel->removeTasksByMailbox(name);
        m_flatProjectModel->deleteMailbox(name);
        m_treeProjectModel->deleteMailbox(name);
    });
}

void TaskManagerBridge::updatePrefsOnRename(const QString& oldName, const QString& newName)
{
    // The TasksBox preference names the default list, so it has to follow when that list is
    // renamed. On removal updatePrefsOnRemove sets it back to its default value instead.
    if (oldName == m_settings->mainMailbox()) {
        if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
            prefs->setValue(QStringLiteral("TasksBox"), newName, true);
        }
    }
    // The list keeps its settings (colour, selection) under the new name.
    m_settings->renameMailbox(oldName, newName);
    verifyMailboxSettingsUpToDate();
}

void TaskManagerBridge::updatePrefsOnRemove(const QString& name)
{
    if (name == m_settings->mainMailbox()) {
        if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
            prefs->setValueToDefault(QStringLiteral("TasksBox"), true);
        }
    }
    m_settings->removeMailbox(name);
    verifyMailboxSettingsUpToDate();
}

// --- User actions ----------------------------------------------------------------------------

template <typename Action, typename Payload>
QFuture<void> TaskManagerBridge::enqueue(Payload payload, ActionPolicy flags)
{
    // Returned as it is when the policy does not ask for execution: cancelled then means that
    // nothing was run, not that something failed.
    QFuture<void> result = cancelledFuture<void>();
    std::unique_ptr<ITaskOfflineAction> action = Action::Create(*this, std::move(payload));
    if (flags.testFlag(SaveToDatabase)) {
        // Stored before it is queued, so that a change interrupted by the end of the program is
        // found again by readUserActions.
        action->saveToDatabase();
    }
    if (flags.testFlag(Execute)) {
        // The future and the uuid are taken now, because the action is moved into the queue below
        // and must not be touched afterwards.
        result = action->future();
        const QString uuid = action->uuid();
        const bool fresh = m_userActions.count(uuid) == 0;
        prepareUserAction(std::move(action));
        // Marked as unsent only when the action is new to the queue and still waits after
        // prepareUserAction, which may have started it at once. Restored and retried actions do
        // not pass through here and so are never marked: they may have reached the server before.
        if (fresh && m_userActions.count(uuid) > 0 && runningAction() != uuid) {
            m_unsent.insert(uuid);
        }
    }
    return result;
}

QFuture<void> TaskManagerBridge::accept(AcceptActionPayload payload, ActionPolicy flags)
{
    checkIfNeedToCreateDefaultMailbox(payload.mailbox);
    return enqueue<AcceptAction>(std::move(payload), flags);
}

QFuture<void> TaskManagerBridge::cancel(CancelActionPayload payload, ActionPolicy flags)
{
    // Uids above 2147483647 belong to tasks that exist only here, so 2147483647 itself takes the
    // usual way and 2147483648 may be taken back. If takeBackUnsent declines, the cancel is queued
    // like any other.
    if (flags.testFlag(Execute) && payload.uid > quint32(std::numeric_limits<int>::max())
        && takeBackUnsent(payload.mailbox, payload.taskUid)) {
        // A task the user made and removed before it went out: the server never hears of it.
        QFutureInterface<void> done;
        done.reportStarted();
        done.reportFinished();
        return done.future();
    }
    return enqueue<CancelAction>(std::move(payload), flags);
}

// Decides first and changes afterwards: it succeeds only if every queued action of the task is an
// unsent publish in this list, none has failed and at least one creates the task. A new task with
// an edit behind it, both waiting, loses both; with a move queued as well, the result is false and
// nothing has been touched.
bool TaskManagerBridge::takeBackUnsent(const QString& mailbox, const QString& taskUid)
{
    if (taskUid.isEmpty()) {
        return false;
    }
    QVector<PublishAction*> publishes;
    bool madeHere = false;
    const auto ofTask = [&](const std::unique_ptr<ITaskOfflineAction>& action) { return action->taskKey() == taskUid; };
    for (const auto& entry : m_failedUserActions) {
        if (ofTask(entry.second)) {
            return false; // one of them ran
        }
    }
    for (const auto& entry : m_userActions) {
        if (!ofTask(entry.second)) {
            continue;
        }
        auto* publish = qobject_cast<PublishAction*>(entry.second.get());
        if (!publish || publish->payload().mailbox != mailbox || !m_unsent.contains(entry.first)
            || m_runningAction == publish) {
            return false;
        }
        madeHere = madeHere || publish->isNewTask();
        publishes.append(publish);
    }
    // Edits alone mean that the task existed before them, so its removal has to be sent.
    if (!madeHere) {
        return false;
    }
    // The last one first: each puts back what the one before it showed.
    const QVector<ITaskOfflineAction*> order = queueInUserOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        // The cast gives null for other kinds of action, and since publishes holds no null they
        // are passed over by the check below.
        auto* publish = qobject_cast<PublishAction*>(*it);
        if (!publishes.contains(publish)) {
            continue;
        }
        const QString uuid = publish->uuid();
        publish->infoln(QStringLiteral("The task was removed before it went out; it is not sent."), TASK_ACTION_LOC);
        publish->revertViewFirst();
        // Without this the publish would be restored from its table at the next start and sent
        // after all.
        publish->removeFromDatabase();
        m_unsent.remove(uuid);
        // Finished clean: whoever waits for it hears it ended; the queue lets it go.
        publish->finish();
    }
    return true;
}

QFuture<void> TaskManagerBridge::decline(DeclineActionPayload payload, ActionPolicy flags)
{
    return enqueue<DeclineAction>(std::move(payload), flags);
}

QFuture<void> TaskManagerBridge::move(MoveActionPayload payload, ActionPolicy flags)
{
    return enqueue<MoveAction>(std::move(payload), flags);
}

QFuture<void> TaskManagerBridge::publish(PublishActionPayload payload, ActionPolicy flags)
{
    checkIfNeedToCreateDefaultMailbox(payload.mailbox);
    return enqueue<PublishAction>(std::move(payload), flags);
}

QFuture<void> TaskManagerBridge::autoRemoveTask(const Tasks::Task& task)
{
    // An organizer's removal calls the task off and notifies the others; everyone else can only
    // decline their own part, with a reply.
    if (task.isOrganizer) {
        CancelActionPayload payload;
        payload.mailbox = task.mailbox;
        payload.uid = task.uid;
        payload.sendRequests = true;
        payload.taskUid = task.taskUid;
        payload.sequence = task.sequence;
        return cancel(std::move(payload));
    }
    DeclineActionPayload payload;
    payload.object = DeclineActionPayload::ExistingObjectData { task.mailbox, task.uid };
    payload.sendReply = true;
    return decline(std::move(payload));
}

QFuture<void> TaskManagerBridge::autoToggleCompletion(const Tasks::Task& task)
{
    // Only exactly 100 counts as complete: 100 goes back to 0, while 40 or a missing value goes to
    // 100.
    const quint8 completion = task.completed.value_or(0) == 100 ? 0 : 100;
    // An organizer changes the task itself and publishes it as an edit. An attendee answers with a
    // new participation status instead, Completed for 100 and NeedsAction for 0.
    if (task.isOrganizer) {
        PublishActionPayload payload = PublishActionPayload::ConstructForEdit(task);
        payload.mailbox = task.mailbox;
        payload.completion = completion;
        return publish(std::move(payload));
    }
    AcceptActionPayload payload;
    payload.mailbox = task.mailbox;
    payload.partstat = completion == 100 ? Kestrune::Calendars::Completed : Kestrune::Calendars::NeedsAction;
    payload.sendReply = true;
    payload.object = AcceptActionPayload::ExistingObjectData { task.mailbox, task.uid, completion, task.taskUid };
    return accept(std::move(payload));
}

void TaskManagerBridge::prepareUserAction(std::unique_ptr<ITaskOfflineAction> action)
{
    const QString uuid = action->uuid();
    if (m_userActions.count(uuid) > 0) {
        // The queue keeps the one it holds; this one goes with its caller, unobserved, so
        // that its end touches neither the queue nor the running flag.
        return;
    }
    ITaskOfflineAction* queued = action.get();
    // Its place in the user's order: handed out as the user (or the restore) queues it, kept
    // by a retry.
    if (queued->offlineChange()->id() < 0) {
        queued->offlineChange()->setId(++m_lastQueueKey);
    }
    m_userActions.emplace(uuid, std::move(action));
    whenFinished(queued->future(), this, [this, queued](QFuture<void>) { onUserActionSettled(queued); });
    // While lists are still being read the action just stays in the queue; onSyncFinished starts
    // it.
    if (isSyncFinished()) {
        execNextUserAction();
    }
}

void TaskManagerBridge::onUserActionSettled(ITaskOfflineAction* action)
{
    // Copied now, because a clean end deletes the action further down.
    const QString uuid = action->uuid();
    const auto it = m_userActions.find(uuid);
    // The queue may have let the action go, or hold another one under the same uuid; the end of
    // this one then concerns nobody.
    if (it == m_userActions.end() || it->second.get() != action) {
        return;
    }
    const QFuture<void> done = action->future();
    // Cancelled covers failure as well, since a future with an exception reports both. Only a
    // clean end removes the action for good; the rest is kept for a possible retry.
    if (!done.isCanceled()) {
        m_userActions.erase(it);
    } else {
        std::unique_ptr<ITaskOfflineAction> failed = std::move(it->second);
        m_userActions.erase(it);
        if (m_failedUserActions.count(uuid) == 0) {
            m_failedUserActions.emplace(uuid, std::move(failed));
        }
    }
    // After a clean end the action is already deleted, so only its address is compared here and
    // nothing is read through the pointer.
    if (m_runningAction == action) {
        m_runningAction = nullptr;
    }
    execNextUserAction();
}

void TaskManagerBridge::execNextUserAction()
{
    // Only one action runs at a time; onUserActionSettled clears the pointer and calls this again.
    if (m_runningAction) {
        return;
    }
    if (m_defaultMailboxMissing) {
        ensureDefaultMailboxExists();
        return;
    }
    // A later change of a task waits for the earlier one that failed on the way and runs
    // again: it changes what that one makes (a cancel or a move of a task whose publish has
    // not gone through). One refused for good has taken its change back already.
    QSet<QString> waiting;
    for (const auto& entry : m_failedUserActions) {
        const QString key = entry.second->taskKey();
        if (!key.isEmpty() && OfflineJournal::isReplayable(*entry.second->offlineChange())) {
            waiting.insert(key);
        }
    }
    // Starts the first action that may run and returns. If a publish of task T failed and can be
    // replayed, and the queue holds a move of T and then a publish of U, the move is passed over
    // and U goes out. Actions with an empty key neither wait nor make others wait.
    for (ITaskOfflineAction* next : queueInUserOrder()) {
        if (next->future().isFinished()) {
            continue; // taken back, its settling on its way
        }
        const QString key = next->taskKey();
        if (!key.isEmpty() && waiting.contains(key)) {
            continue;
        }
        if (OfflineJournal::isReplayable(*next->offlineChange())) {
            // From here on the change may reach the server, so takeBackUnsent must no longer find
            // it. The running pointer is set before exec(), so that a call arriving during exec()
            // finds the queue busy.
            m_unsent.remove(next->uuid());
            m_runningAction = next;
            m_runningAction->exec();
            return;
        }
        // An action that cannot run now also holds back the later ones of its task, or they would
        // overtake it.
        if (!key.isEmpty()) {
            waiting.insert(key);
        }
    }
}

QVector<ITaskOfflineAction*> TaskManagerBridge::queueInUserOrder() const
{
    // The map is keyed by uuid, which says nothing about the user's order. The change rows are
    // sorted instead and led back to their actions by address; the shared pointers in the vector
    // keep those addresses valid meanwhile. The returned pointers are not owned and hold only
    // while the queue keeps the actions.
    QVector<QSharedPointer<OfflineChange>> rows;
    QHash<OfflineChange*, ITaskOfflineAction*> actions;
    for (const auto& entry : m_userActions) {
        const QSharedPointer<OfflineChange> row = entry.second->offlineChange();
        rows.append(row);
        actions.insert(row.data(), entry.second.get());
    }
    OfflineJournal::sortInUserOrder(rows);
    QVector<ITaskOfflineAction*> ordered;
    ordered.reserve(rows.size());
    for (const auto& row : qAsConst(rows)) {
        ordered.append(actions.value(row.data()));
    }
    return ordered;
}

void TaskManagerBridge::removeUserAction(const QString& uuid)
{
    m_userActions.erase(uuid);
}

QStringList TaskManagerBridge::queuedActions() const
{
    QStringList uuids;
    for (const ITaskOfflineAction* action : queueInUserOrder()) {
        uuids << action->uuid();
    }
    return uuids;
}

QStringList TaskManagerBridge::failedActions() const
{
    QStringList uuids;
    for (const auto& entry : m_failedUserActions) {
        uuids << entry.first;
    }
    return uuids;
}

QString TaskManagerBridge::runningAction() const
{
    return m_runningAction ? m_runningAction->uuid() : QString();
}

// Registers how a stored payload of one kind becomes an action again. A record that is missing or
// holds another kind of payload gives null, and restoreFrom skips it.
template <typename Action, typename Payload>
void TaskManagerBridge::addStoredAction(const QString& name)
{
    m_storedActions.add(name, [this](const auto&, const QSharedPointer<StoredAction>& record) -> ITaskOfflineAction* {
        const Payload* payload = record ? std::get_if<Payload>(record.data()) : nullptr;
        if (!payload) {
            return nullptr;
        }
        try {
            // release() hands the ownership to the caller as a plain pointer; restoreFrom wraps it
            // again at once.
            return Action::Create(*this, *payload).release();
        } catch (...) {
            // That row stays in its table and comes back at the next start.
            return nullptr;
        }
    });
}

template <typename Payload, typename Table>
void TaskManagerBridge::restoreFrom(const std::shared_ptr<Table>& table, const QString& name, bool targetsList)
{
    whenFinished(table->select(), this, [this, name, targetsList](auto done) {
        if (done.resultCount() == 0) {
            return;
        }
        // A table's rows come back in the order they were written: the user's order.
        for (const Payload& payload : done.result()) {
            // The check is settled at compile time, so the branch is only built for these two
            // payloads. It repeats for restored actions what accept and publish do for new ones
            // before queueing.
            if constexpr (std::is_same_v<Payload,
                              AcceptActionPayload> || std::is_same_v<Payload, PublishActionPayload>) {
                if (targetsList) {
                    checkIfNeedToCreateDefaultMailbox(payload.mailbox);
                }
            }
            // The row carries just the command name, by which rebuild() finds the registered
            // factory; its place in the queue is given by prepareUserAction.
            auto row = QSharedPointer<OfflineChange>::create();
            row->setCommand(name);
            std::unique_ptr<ITaskOfflineAction> action(
                m_storedActions.rebuild(row, QSharedPointer<StoredAction>::create(payload)));
            if (action) {
                // Goes past enqueue on purpose: the payload is in its table already and must not
                // be saved twice, nor may it count as unsent.
                prepareUserAction(std::move(action));
            }
        }
    });
}

void TaskManagerBridge::readUserActions()
{
    const QString accept = QStringLiteral("TasksUi::AcceptAction");
    const QString cancel = QStringLiteral("TasksUi::CancelAction");
    const QString decline = QStringLiteral("TasksUi::DeclineAction");
    const QString move = QStringLiteral("TasksUi::MoveAction");
    const QString publish = QStringLiteral("TasksUi::PublishAction");
    // All factories are registered before the tables are read, under the same names the restored
    // rows carry. A name that differed between the two calls would leave its rows without a
    // factory.
    addStoredAction<AcceptAction, AcceptActionPayload>(accept);
    addStoredAction<CancelAction, CancelActionPayload>(cancel);
    addStoredAction<DeclineAction, DeclineActionPayload>(decline);
    addStoredAction<MoveAction, MoveActionPayload>(move);
    addStoredAction<PublishAction, PublishActionPayload>(publish);
    restoreFrom<PublishActionPayload>(m_publishActionDbProvider, publish, true);
    restoreFrom<CancelActionPayload>(m_cancelActionDbProvider, cancel, false);
    restoreFrom<DeclineActionPayload>(m_declineActionDbProvider, decline, false);
    restoreFrom<MoveActionPayload>(m_moveActionDbProvider, move, false);
    restoreFrom<AcceptActionPayload>(m_acceptActionDbProvider, accept, true);
}

} // namespace TasksUi
