#pragma once

// The per-account front of the task module on the GUI side. Every task view, banner,
// composer and embedded list of one account reaches tasks through its bridge: the models of
// the account's task lists and tasks, kept in step with the task manager's reports; reads of
// single tasks as futures; creating, renaming and removing task lists; and the queue of the
// user's changes (offline actions), run one at a time, kept in their tables until done and
// restored at the next start.
//
// Threads: the bridge lives on the GUI thread and is only called there. The database work
// runs on the pool it is given (one thread: every table connection is that thread's own);
// results come back to the GUI thread. Reports of the task manager arrive queued.

#include "Database/OfflineChangeReplay.h"
#include "Forms/Tasks/Database/ActionDbProviderAsync.h"
#include "Forms/Tasks/Database/TaskDbProviderAsync.h"
#include "Forms/Tasks/Models/ProjectModels.h"
#include "Forms/Tasks/Models/TaskListModel.h"
#include "Forms/Tasks/OfflineActions/ActionPayloads.h"
#include "Forms/Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"
#include "Tasks/TaskManager.h"
#include "Tasks/TasksSettings.h"

#include <QDateTime>
#include <QFlags>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <functional>
#include <map>
#include <memory>
#include <variant>

class QThreadPool;

namespace TasksUi {

class TaskManagerBridge : public QObject, public TaskActionHost
{
    Q_OBJECT

public:
    enum ActionPolicyFlag { SaveToDatabase = 0x1, Execute = 0x2 };
    Q_DECLARE_FLAGS(ActionPolicy, ActionPolicyFlag)

    /// Fills the models from the local tables for every list the manager knows and restores
    /// the actions stored in an earlier run. @p pool must have one thread and outlive the
    /// bridge's last database job.
    TaskManagerBridge(Tasks::TaskManager* manager, QThreadPool* pool);
    ~TaskManagerBridge() override;

    // TaskActionHost
    Kestrune::Environment::XIMSSAgent* agent() const override;
    std::weak_ptr<CancelActionDbProviderAsync> cancelActionDatabaseProvider() const override;
    std::weak_ptr<PublishActionDbProviderAsync> publishActionDatabaseProvider() const override;
    std::weak_ptr<MoveActionDbProviderAsync> moveActionDatabaseProvider() const override;
    std::weak_ptr<DeclineActionDbProviderAsync> declineActionDatabaseProvider() const override;
    std::weak_ptr<AcceptActionDbProviderAsync> acceptActionDatabaseProvider() const override;
    std::unique_ptr<IViewFirst> removeViewFirst(const QString& mailbox, quint32 uid) override;
    std::unique_ptr<IViewFirst> showViewFirst(const Tasks::Task& task, bool replaces) override;
    void addIgnoredTaskUid(const QString& taskUid) override;
    void removeIgnoredTaskUid(const QString& taskUid) override;
    void addPreAddOrUpdateCallback(std::function<bool(const Tasks::Task&)> callback) override;
    bool hasTask(const QString& mailbox, const QString& taskUid) const override;
    std::optional<Tasks::Task> listedTask(const QString& mailbox, const QString& taskUid) const override;
    std::optional<Tasks::Task> shownTask(const QString& mailbox, quint32 uid) const override;
    /// Every queued and failed action hears of it (ITaskOfflineAction::followStoredTask()).
    void taskStoredAt(const QString& mailbox, const QString& taskUid, quint32 uid) override;
    QFuture<Tasks::Task> fetchTask(const QString& mailbox, quint32 uid) override;
    QFuture<Tasks::Task> fetchTaskByOrigUid(const QString& mailbox, quint32 origUid) override;
    QFuture<Tasks::Task> storedCopy(const QString& mailbox, const QString& taskUid) override;
    /// Through the task manager's notices (FolderManager::error), on the manager's thread.
    void tell(const QString& title, const QString& text) override;

    Tasks::TaskManager* manager() const { return m_manager; }
    FlatProjectModel* flatProjectModel() const { return m_flatProjectModel; }
    /// The lists under the page's "Projects" root.
    TreeProjectModel* treeProjectModel() const { return m_treeProjectModel; }
    TaskListModel* taskModel() const { return m_taskModel; }
    QSharedPointer<Tasks::TasksSettings> settings() const { return m_settings; }
    std::weak_ptr<TaskDbProviderAsync> taskDatabaseProvider() const { return m_taskDbProvider; }

    /// Tasks whose deadline has passed and that are not complete.
    qint64 overdueCount() const;
    /// Drops the settings of lists the manager no longer has.
    void verifyMailboxSettingsUpToDate();
    QFuture<void> setMailboxColor(const QString& mailbox, int colorIndex);
    /// @p callback sees each task list added from now on; it is dropped once it returned true.
    void addMailboxAddedCallback(std::function<bool(const QString&)> callback);

    // Reads
    QFuture<Tasks::Task> fetchTaskByObjectUid(const QString& taskUid);
    /// The stored task as an item of its list; ObjectNotFound when there is no such task or
    /// its list is not in the views.
    QFuture<TaskItem> fetchTaskItem(const QString& mailbox, quint32 uid);
    QFuture<TaskItem> fetchTaskItemByObjectUid(const QString& taskUid);
    /// Every list the bridge knows has been synchronised once since it was added.
    bool isSyncFinished() const { return m_syncingMailboxes.isEmpty(); }

    /// Writes a participant's reply, @p task as the reply carries it, into the organiser's
    /// copy in the list named by the task's mailbox.
    QFuture<void> calendarUpdate(const Tasks::Task& task);
    /// Whether @p reply, an answer of @p attendee, is older than the answer of that attendee
    /// to the same task that this account applied last: of an earlier SEQUENCE, or of the same
    /// one with an earlier DTSTAMP. A reply without a stamp (mail of older clients) is never
    /// older. The applied answers are kept in the account's tasks database, across restarts;
    /// the read is a database job, so it sees every answer whose applyReply() has finished.
    QFuture<bool> isOlderThanAppliedReply(const Tasks::Task& reply, const QString& attendee) const;
    /// calendarUpdate of @p reply; once the server has taken it, it is recorded as the last
    /// applied answer of @p attendee, and the future finishes after that record's write.
    QFuture<void> applyReply(const Tasks::Task& reply, const QString& attendee);

    // Task lists
    /// Creates the list on the server; the list reaches the views when the server lists it.
    /// Fails with the server's refusal.
    QFuture<void> createMailbox(const QString& fullName);
    /// Renames a known list (with the lists below it); a finished, cancelled future when the
    /// list is unknown.
    QFuture<void> renameMailbox(const QString& oldName, const QString& newName);
    QFuture<void> removeMailbox(const QString& fullName);
    /// Whether queued actions wait for the default list to be created.
    bool isDefaultMailboxMissing() const { return m_defaultMailboxMissing; }

    // User actions: each is shown at once; SaveToDatabase keeps it for a restart, Execute
    // queues it and gives its future (otherwise a cancelled one).
    QFuture<void> accept(AcceptActionPayload payload, ActionPolicy flags = ActionPolicy(SaveToDatabase | Execute));
    /// A cancel of a task made while offline whose publish (and every edit of it) was queued in
    /// this run and has not gone out yet takes them back instead: nothing is sent, no row stays,
    /// and the future is finished without a failure.
    QFuture<void> cancel(CancelActionPayload payload, ActionPolicy flags = ActionPolicy(SaveToDatabase | Execute));
    QFuture<void> decline(DeclineActionPayload payload, ActionPolicy flags = ActionPolicy(SaveToDatabase | Execute));
    QFuture<void> move(MoveActionPayload payload, ActionPolicy flags = ActionPolicy(SaveToDatabase | Execute));
    QFuture<void> publish(PublishActionPayload payload, ActionPolicy flags = ActionPolicy(SaveToDatabase | Execute));
    /// Cancels a task the user organises, declines any other.
    QFuture<void> autoRemoveTask(const Tasks::Task& task);
    /// Marks the task done, or open again when it is done.
    QFuture<void> autoToggleCompletion(const Tasks::Task& task);

    /// The uuids of the queued actions, in the order they will run: the order the user made
    /// them (restored actions after a restart in the order they were read back). An action of a
    /// task whose earlier action failed waits until that one is done (it runs again after the
    /// next synchronisation, or at the next start).
    QStringList queuedActions() const;
    /// The uuids of the actions that failed and wait for a retry or the next start.
    QStringList failedActions() const;
    /// The uuid of the running action; empty when none runs.
    QString runningAction() const;

Q_SIGNALS:
    void taskboxUpdated(const QString& mailbox);
    /// The task list model changed; @p tasksCount is the overdue count after the change.
    void taskListUpdate(qint64 tasksCount);

private Q_SLOTS:
    void add(const QString& mailbox, const Tasks::Task& task);
    void addPackage(const QString& mailbox, const QList<Tasks::Task>& tasks);
    void removeByUid(const QString& mailbox, int uid);
    void update(const QString& mailbox, const Tasks::Task& task);
    void removeByOrigUid(const QString& mailbox, int origUid);
    void removeByOrigUidPackage(const QString& mailbox, const QList<int>& origUids);
    void onSyncFinished(const QString& mailbox);
    void onSettingsUpdated(const QString& mailbox);

private:
    void runTaskAddedUpdateCallbacks(const Tasks::Task& task);
    void fetchTasksFromDatabase(const QString& mailbox);
    QFuture<TaskItem> itemFuture(QFuture<Tasks::Task> read, bool byTaskMailbox, const QString& mailbox);

    void onMailboxAdded(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void onMailboxRenamed(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);
    void onMailboxRemoved(const QString& name);
    void updatePrefsOnRename(const QString& oldName, const QString& newName);
    void updatePrefsOnRemove(const QString& name);
    void runMailboxAddedCallback(const QString& name);
    void checkIfNeedToCreateDefaultMailbox(const QString& mailbox);
    void ensureDefaultMailboxExists();

    template <typename Action, typename Payload>
    QFuture<void> enqueue(Payload payload, ActionPolicy flags);
    void prepareUserAction(std::unique_ptr<ITaskOfflineAction> action);
    void onUserActionSettled(ITaskOfflineAction* action);
    void execNextUserAction();
    /// The queued actions by their rows' keys (OfflineJournal::sortInUserOrder).
    QVector<ITaskOfflineAction*> queueInUserOrder() const;
    void removeUserAction(const QString& uuid);
    /// Takes back the queued publishes of the new task @p taskUid of @p mailbox and its edits,
    /// when all were made in this run and none has run; false (nothing changed) otherwise.
    bool takeBackUnsent(const QString& mailbox, const QString& taskUid);
    /// A stored action's payload, the record its journal row rebuilds the action from.
    using StoredAction = std::variant<AcceptActionPayload, CancelActionPayload, DeclineActionPayload, MoveActionPayload,
        PublishActionPayload>;
    /// One registry line per action kind: the action stored under @p name, made again from
    /// its payload (its change shown again).
    template <typename Action, typename Payload>
    void addStoredAction(const QString& name);
    void readUserActions();
    template <typename Payload, typename Table>
    void restoreFrom(const std::shared_ptr<Table>& table, const QString& name, bool targetsList);

    QThreadPool* m_pool;
    QPointer<Tasks::TaskManager> m_manager;
    QSharedPointer<Tasks::TasksSettings> m_settings;
    FlatProjectModel* m_flatProjectModel;
    TreeProjectModel* m_treeProjectModel;
    TaskListModel* m_taskModel;
    std::shared_ptr<TaskDbProviderAsync> m_taskDbProvider;
    std::shared_ptr<PublishActionDbProviderAsync> m_publishActionDbProvider;
    std::shared_ptr<CancelActionDbProviderAsync> m_cancelActionDbProvider;
    std::shared_ptr<DeclineActionDbProviderAsync> m_declineActionDbProvider;
    std::shared_ptr<MoveActionDbProviderAsync> m_moveActionDbProvider;
    std::shared_ptr<AcceptActionDbProviderAsync> m_acceptActionDbProvider;
    QStringList m_syncingMailboxes;
    bool m_defaultMailboxMissing = false;
    bool m_creatingDefaultMailbox = false;
    /// The action that runs; only its own settling clears it.
    ITaskOfflineAction* m_runningAction = nullptr;
    /// By uuid; the order of running is the rows' (queueInUserOrder()).
    std::map<QString, std::unique_ptr<ITaskOfflineAction>> m_userActions;
    /// The last key handed to a queued action's row.
    int m_lastQueueKey = 0;
    std::map<QString, std::unique_ptr<ITaskOfflineAction>> m_failedUserActions;
    /// The queued actions made by the user in this run that have not run yet (not restored
    /// ones: an earlier run may have sent those).
    QSet<QString> m_unsent;
    /// The journal engine's registry of the stored actions, by action name.
    OfflineChangeReplay<StoredAction, ITaskOfflineAction> m_storedActions;
    QList<std::function<bool(const Tasks::Task&)>> m_preAddOrUpdateCallbacks;
    QList<std::function<bool(const QString&)>> m_mailboxAddedCallbacks;
    QSet<QString> m_ignoredTaskUids;
};

} // namespace TasksUi

Q_DECLARE_OPERATORS_FOR_FLAGS(TasksUi::TaskManagerBridge::ActionPolicy)
