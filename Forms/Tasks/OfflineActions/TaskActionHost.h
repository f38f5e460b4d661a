#pragma once

// What an offline task action needs of the account's task side (the task bridge): the agent
// its requests go through, the tables it keeps its payload in, and the changes it shows in the
// task views before the server confirmed them.

#include "Forms/Tasks/Database/ActionDbProviderAsync.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Task.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// One change of the task list model, owned by the action that made it. Destroying it does
/// not revert it.
class IViewFirst
{
public:
    virtual ~IViewFirst() = default;
    virtual void apply() = 0;
    virtual void revert() = 0;
};

namespace TasksUi {

class TaskActionHost
{
public:
    virtual ~TaskActionHost() = default;

    /// The account's agent; null once it is gone.
    virtual Kestrune::Environment::XIMSSAgent* agent() const = 0;
    virtual std::weak_ptr<CancelActionDbProviderAsync> cancelActionDatabaseProvider() const = 0;
    /// A change that takes the task (list, message UID) out of the task list; it takes
    /// nothing when the list has no such task.
    virtual std::unique_ptr<IViewFirst> removeViewFirst(const QString& mailbox, quint32 uid) = 0;

    virtual std::weak_ptr<PublishActionDbProviderAsync> publishActionDatabaseProvider() const { return {}; }
    /// A change that shows @p task, not yet confirmed by the server, in its list: added as a new
    /// item, or in place of the item with the same iCalendar UID when @p replaces. Null when the
    /// task's list is not in the views.
    virtual std::unique_ptr<IViewFirst> showViewFirst(const Tasks::Task& task, bool replaces)
    {
        Q_UNUSED(task)
        Q_UNUSED(replaces)
        return nullptr;
    }
    /// While an iCalendar UID is ignored, bulk loads of task lists leave its tasks out.
    virtual void addIgnoredTaskUid(const QString& taskUid) { Q_UNUSED(taskUid) }
    virtual void removeIgnoredTaskUid(const QString& taskUid) { Q_UNUSED(taskUid) }
    /// @p callback sees every single task that arrives from the server, before the views take
    /// it, and is dropped once it returned true.
    virtual void addPreAddOrUpdateCallback(std::function<bool(const Tasks::Task&)> callback) { Q_UNUSED(callback) }

    virtual std::weak_ptr<MoveActionDbProviderAsync> moveActionDatabaseProvider() const { return {}; }
    virtual std::weak_ptr<DeclineActionDbProviderAsync> declineActionDatabaseProvider() const { return {}; }
    virtual std::weak_ptr<AcceptActionDbProviderAsync> acceptActionDatabaseProvider() const { return {}; }
    /// Whether the views show a task of @p mailbox with the iCalendar UID @p taskUid.
    virtual bool hasTask(const QString& mailbox, const QString& taskUid) const
    {
        Q_UNUSED(mailbox)
        Q_UNUSED(taskUid)
        return false;
    }
    /// The task of @p mailbox with the iCalendar UID @p taskUid as the views hold it (the
    /// server's copy the last synchronisation brought); nothing when they hold none.
    virtual std::optional<Tasks::Task> listedTask(const QString& mailbox, const QString& taskUid) const
    {
        Q_UNUSED(mailbox)
        Q_UNUSED(taskUid)
        return std::nullopt;
    }
    /// The task of @p mailbox with the message UID @p uid as the views show it, a change the
    /// server has not confirmed yet included; nothing when they show none.
    virtual std::optional<Tasks::Task> shownTask(const QString& mailbox, quint32 uid) const
    {
        Q_UNUSED(mailbox)
        Q_UNUSED(uid)
        return std::nullopt;
    }
    /// A publish of the task @p taskUid of @p mailbox is done: the server holds it under the
    /// message UID @p uid. The changes of that task made after the publish, which name it by the
    /// UID the views showed, name it by this one from now on (their rows too).
    virtual void taskStoredAt(const QString& mailbox, const QString& taskUid, quint32 uid)
    {
        Q_UNUSED(mailbox)
        Q_UNUSED(taskUid)
        Q_UNUSED(uid)
    }
    /// The server's copy of the task of @p mailbox with the iCalendar UID @p taskUid, as the
    /// list's last synchronisation stored it: fails with ObjectNotFound when the list holds
    /// none; cancelled without a failure when the host cannot tell (the change then goes out
    /// unchecked).
    virtual QFuture<Tasks::Task> storedCopy(const QString& mailbox, const QString& taskUid)
    {
        Q_UNUSED(mailbox)
        Q_UNUSED(taskUid)
        QFutureInterface<Tasks::Task> unknown;
        unknown.reportStarted();
        unknown.reportCanceled();
        unknown.reportFinished();
        return unknown.future();
    }
    /// Tells the user of a change that was not sent (another device changed or removed its
    /// task): @p title and @p text are shown as they are.
    virtual void tell(const QString& title, const QString& text)
    {
        Q_UNUSED(title)
        Q_UNUSED(text)
    }
    /// The stored task of a list whose original UID (that of its first version) is @p origUid;
    /// fails with ObjectNotFound when there is none.
    virtual QFuture<Tasks::Task> fetchTaskByOrigUid(const QString& mailbox, quint32 origUid)
    {
        return fetchTask(mailbox, origUid);
    }
    /// The stored task of a list by message UID; fails with ObjectNotFound when there is none.
    virtual QFuture<Tasks::Task> fetchTask(const QString& mailbox, quint32 uid)
    {
        Q_UNUSED(mailbox)
        Q_UNUSED(uid)
        QFutureInterface<Tasks::Task> none;
        none.reportStarted();
        none.reportException(ObjectNotFound());
        none.reportFinished();
        return none.future();
    }
};

} // namespace TasksUi
