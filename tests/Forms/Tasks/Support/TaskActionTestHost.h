#pragma once

// The task side of one client run, as the task-action tests see it: the agent, the action's
// pending table on the tasks database, a task list that records the changes the actions show
// and take back, the stored tasks an action reads, the ignore list of bulk loads and the
// callbacks that wait for tasks arriving from the server.

#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/Database/ActionDbProviderAsync.h"
#include "Forms/Tasks/Database/TaskDbProviderAsync.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"
#include "Tasks/Database/TaskDbProvider.h"

#include <QFutureInterface>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QThreadPool>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace TaskActionTest {

/// Where the hosts of the actions differ.
struct HostOptions
{
    /// How the view log writes a change that is applied and one that is taken back:
    /// "<applied> <key>", "<reverted> <key>".
    QString applied = QStringLiteral("do");
    QString reverted = QStringLiteral("undo");
    /// The key of a change that takes (list, message UID) out of the views; unset: the views
    /// have no such task and nothing is taken.
    std::function<QString(const QString& mailbox, quint32 uid)> removal;
    /// The key of a change that shows a task (as new, or in place of one when replacing);
    /// unset: the task's list is not in the views.
    std::function<QString(const Tasks::Task& task, bool replaces)> showing;
    /// fetchTask() reads the tasks database, as the task bridge does, when no task of tasks
    /// matches; otherwise such a task is not found.
    bool readsStoredTasks = false;
    /// The list a task handed to arrive() comes in (empty: none named).
    QString arrivalMailbox;
};

/// A TaskActionHost over @p Table, the action's pending table (AcceptActionDbProviderAsync,
/// CancelActionDbProviderAsync, ...). All tables run on one pool thread that never expires.
template <typename Table>
class Host : public TasksUi::TaskActionHost
{
public:
    class Change : public IViewFirst
    {
    public:
        Change(const HostOptions& options, QStringList& log, const QString& key)
            : m_log(log)
            , m_applied(options.applied + QLatin1Char(' ') + key)
            , m_reverted(options.reverted + QLatin1Char(' ') + key)
        {
        }
        void apply() override { m_log << m_applied; }
        void revert() override { m_log << m_reverted; }

    private:
        QStringList& m_log;
        QString m_applied;
        QString m_reverted;
    };

    Host(const QSqlDatabase& db, Kestrune::Environment::XIMSSAgent* agent, HostOptions options)
        : m_options(std::move(options))
        , m_db(db)
        , m_agent(agent)
    {
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
        table = std::make_shared<Table>(db, &m_pool);
        if (m_options.readsStoredTasks) {
            taskTable = std::make_shared<TasksUi::TaskDbProviderAsync>(db, &m_pool);
        }
    }
    ~Host() override
    {
        table.reset();
        taskTable.reset();
        m_pool.waitForDone();
    }

    Kestrune::Environment::XIMSSAgent* agent() const override { return m_agent; }
    /// The connection comes (or goes): later requests go through @p agent.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent) { m_agent = agent; }
    std::weak_ptr<TasksUi::CancelActionDbProviderAsync> cancelActionDatabaseProvider() const override
    {
        return tableIf<TasksUi::CancelActionDbProviderAsync>();
    }
    std::weak_ptr<TasksUi::PublishActionDbProviderAsync> publishActionDatabaseProvider() const override
    {
        return tableIf<TasksUi::PublishActionDbProviderAsync>();
    }
    std::weak_ptr<TasksUi::MoveActionDbProviderAsync> moveActionDatabaseProvider() const override
    {
        return tableIf<TasksUi::MoveActionDbProviderAsync>();
    }
    std::weak_ptr<TasksUi::DeclineActionDbProviderAsync> declineActionDatabaseProvider() const override
    {
        return tableIf<TasksUi::DeclineActionDbProviderAsync>();
    }
    std::weak_ptr<TasksUi::AcceptActionDbProviderAsync> acceptActionDatabaseProvider() const override
    {
        return tableIf<TasksUi::AcceptActionDbProviderAsync>();
    }

    std::unique_ptr<IViewFirst> removeViewFirst(const QString& mailbox, quint32 uid) override
    {
        if (!m_options.removal) {
            return nullptr;
        }
        return std::make_unique<Change>(m_options, views, m_options.removal(mailbox, uid));
    }
    std::unique_ptr<IViewFirst> showViewFirst(const Tasks::Task& task, bool replaces) override
    {
        if (!m_options.showing) {
            return nullptr;
        }
        return std::make_unique<Change>(m_options, views, m_options.showing(task, replaces));
    }
    void addIgnoredTaskUid(const QString& taskUid) override { ignored << taskUid; }
    void removeIgnoredTaskUid(const QString& taskUid) override { ignored.removeOne(taskUid); }
    void addPreAddOrUpdateCallback(std::function<bool(const Tasks::Task&)> callback) override
    {
        callbacks.push_back(std::move(callback));
    }
    /// A task of tasks, or one of shown, has the list and iCalendar UID.
    bool hasTask(const QString& mailbox, const QString& taskUid) const override
    {
        if (shown.contains(mailbox + QLatin1Char('|') + taskUid)) {
            return true;
        }
        for (const Tasks::Task& task : tasks) {
            if (task.mailbox == mailbox && task.taskUid == taskUid) {
                return true;
            }
        }
        return false;
    }
    /// The task of tasks with the list and iCalendar UID.
    std::optional<Tasks::Task> listedTask(const QString& mailbox, const QString& taskUid) const override
    {
        for (const Tasks::Task& task : tasks) {
            if (task.mailbox == mailbox && task.taskUid == taskUid) {
                return task;
            }
        }
        return std::nullopt;
    }
    /// A task of tasks with the list and message UID; else, when the options say so, read from
    /// the tasks database on the pool's thread as the task bridge reads it.
    QFuture<Tasks::Task> fetchTask(const QString& mailbox, quint32 uid) override
    {
        for (const Tasks::Task& task : tasks) {
            if (task.mailbox == mailbox && task.uid == uid) {
                QFutureInterface<Tasks::Task> found;
                found.reportStarted();
                found.reportResult(task);
                found.reportFinished();
                return found.future();
            }
        }
        if (taskTable) {
            return taskTable->selectByMailboxAndUid(mailbox, int(uid));
        }
        return TaskActionHost::fetchTask(mailbox, uid);
    }

    /// When the options say so, the list's stored copy read from the tasks database as the
    /// task bridge reads it; otherwise the host cannot tell.
    QFuture<Tasks::Task> storedCopy(const QString& mailbox, const QString& taskUid) override
    {
        if (taskTable) {
            return taskTable->selectFirstByObjectUidAndMailbox(taskUid, mailbox);
        }
        return TaskActionHost::storedCopy(mailbox, taskUid);
    }
    /// Kept in told as "<title>: <text>".
    void tell(const QString& title, const QString& text) override { told << title + QStringLiteral(": ") + text; }

    /// Stores the row of @p task alone as the task reader would have, on this thread's own
    /// connection.
    void storeTask(const Tasks::Task& task)
    {
        Tasks::TaskDbProvider rows(m_db);
        QVERIFY(rows.prepare());
        QVERIFY(rows.replace(QSharedPointer<Tasks::Task>::create(task)));
    }
    /// Stores @p task with its attendees and files as the task reader would have, on this
    /// thread's own connection.
    void store(const Tasks::Task& task)
    {
        Tasks::TaskDbProvider rows(m_db);
        Tasks::ParticipantDbProvider participants(m_db);
        Tasks::TaskFileDbProvider files(m_db);
        QVERIFY(rows.prepare() && participants.prepare() && files.prepare());
        QVERIFY(rows.replace(QSharedPointer<Tasks::Task>::create(task)));
        QVERIFY(participants.removeByUid(task.mailbox, int(task.uid)));
        QVERIFY(files.removeByUid(task.mailbox, int(task.uid)));
        Tasks::ParticipantDbProvider::Vector attendees;
        for (const auto& attendee : task.participants) {
            attendees << QSharedPointer<Kestrune::Calendars::Attendee>::create(attendee);
        }
        QVERIFY(participants.insert(task.mailbox, int(task.uid), attendees));
        Tasks::TaskFileDbProvider::Vector stored;
        for (const Tasks::File& file : task.files) {
            stored << QSharedPointer<Tasks::File>::create(file);
        }
        QVERIFY(files.insert(task.mailbox, int(task.uid), stored));
    }

    /// What the task reader would hand over when a task with @p taskUid arrives from the
    /// server: each waiting callback sees it, and those that return true go.
    void arrive(const QString& taskUid)
    {
        Tasks::Task task;
        task.mailbox = m_options.arrivalMailbox;
        task.taskUid = taskUid;
        for (auto it = callbacks.begin(); it != callbacks.end();) {
            it = (*it)(task) ? callbacks.erase(it) : std::next(it);
        }
    }

    /// The rows of the action's table.
    auto stored()
    {
        auto rows = table->select();
        rows.waitForFinished();
        return rows.result();
    }
    /// Waits until the writes queued so far are done.
    void settle() { stored(); }

    QStringList views;
    /// The tasks the views show, as "list|iCalendar UID".
    QSet<QString> shown;
    /// Tasks the views hold (found by hasTask() and fetchTask()).
    QList<Tasks::Task> tasks;
    QStringList ignored;
    /// What the actions told the user.
    QStringList told;
    std::vector<std::function<bool(const Tasks::Task&)>> callbacks;
    std::shared_ptr<Table> table;
    std::shared_ptr<TasksUi::TaskDbProviderAsync> taskTable;

private:
    template <typename Wanted>
    std::weak_ptr<Wanted> tableIf() const
    {
        if constexpr (std::is_same_v<Wanted, Table>) {
            return table;
        } else {
            return {};
        }
    }

    const HostOptions m_options;
    QSqlDatabase m_db;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QThreadPool m_pool;
};

} // namespace TaskActionTest
