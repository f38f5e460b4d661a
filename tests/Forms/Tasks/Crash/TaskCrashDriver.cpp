// A headless task client for the task crash-consistency test: alice's real agent, task manager
// and task bridge on the tasks database under --dir, driven from the command line. The test
// starts it, kills it at random moments and starts it again; all it knows between two runs is
// what the client itself keeps on disk.
//
//   TaskCrashDriver --port P --dir D --mode queue
//       signs in, reads the task lists and stores the plan's actions without running
//       them (see TaskCrashPlan.h); "QUEUED <n>" once their rows are written. When an earlier,
//       killed queueing kept some, it stays offline (the kept ones are not run) and stores only
//       the others, from the tasks it kept
//   TaskCrashDriver ... --mode queue --kill-at N
//       as above, killed (SIGKILL) at the N-th action between its change and its row
//   TaskCrashDriver --port P --dir D --mode replay   (or --mode sync, before anything is stored)
//       signs in; the bridge restores the stored actions and runs them; "DONE" when none is
//       left to run and the lists are read
//
// Lines go to the file of --report, one write each: "LEFT <queued actions>" every 100 ms,
// "WAITS <uuid>" for an action that failed on the way and waits to run again (a broken
// connection: the bridge runs it again after the next sync), "FAILED <uuid>" for each action
// still failed when the replay is done, "NOTICE <text>" for a set-up fault, "TOLD
// <title>" for a notice of the task module to the user, "EXITED" when the program has ended.

#include "../../../Support/CrashDriver.h"
#include "TaskCrashPlan.h"

#include "Agent/XIMSSAgent.h"
#include "Database/NotificationError.h"
#include "Database/OfflineChangeReplay.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/OfflineActions/PublishAction.h"
#include "Tasks/TaskManager.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <optional>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

using CrashDriver::say;

const QStringList ActionTables = { QStringLiteral("UserAction_Publish"), QStringLiteral("UserAction_Cancel"),
    QStringLiteral("UserAction_Move"), QStringLiteral("UserAction_Decline"), QStringLiteral("UserAction_Accept") };

class Driver : public QObject
{
public:
    explicit Driver(const CrashDriver::Options& options)
        : m_queue(options.mode == QLatin1String("queue"))
        , m_account(options)
        , m_agent(m_account.agent())
    {
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
        m_manager = m_agent->getPlugin<Tasks::TaskManager>();
    }
    ~Driver() override
    {
        m_bridge.reset();
        m_pool.waitForDone();
        m_account.end();
    }

    bool start()
    {
        if (!m_account.ok() || !m_manager) {
            return false;
        }
        m_manager->initialize();
        if (m_queue) {
            const std::optional<QSet<QString>> kept = storedUuids();
            if (!kept) {
                return false;
            }
            m_kept = *kept;
        }
        connect(m_manager, &FolderManager::error, this, &CrashDriver::told);
        m_bridge = std::make_unique<TaskManagerBridge>(m_manager, &m_pool);
        if (m_kept.isEmpty()) {
            m_agent->prepareState();
        }
        CrashDriver::every100ms(this, [this]() { check(); });
        return true;
    }

private:
    /// A connection of this thread to the tasks database; invalid when it cannot be opened.
    QSqlDatabase peek()
    {
        if (!m_peek.isValid()) {
            m_peek = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            m_peek.setDatabaseName(m_manager->database().databaseName());
            m_peek.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!m_peek.open()) {
                m_peek = QSqlDatabase();
            }
        }
        return m_peek;
    }

    /// The stored actions' rows; -1 on an error.
    int storedRows()
    {
        const std::optional<QSet<QString>> uuids = storedUuids();
        return uuids ? int(uuids->size()) : -1;
    }

    /// The uuids of the stored actions (a table not made yet holds none); nothing on an error.
    std::optional<QSet<QString>> storedUuids()
    {
        QSqlDatabase database = peek();
        if (!database.isOpen()) {
            return std::nullopt;
        }
        QSet<QString> uuids;
        const QStringList existing = database.tables();
        for (const QString& table : ActionTables) {
            if (!existing.contains(table)) {
                continue;
            }
            QSqlQuery query(database);
            if (!query.exec(QStringLiteral("SELECT \"UUID\" FROM \"%1\"").arg(table))) {
                return std::nullopt;
            }
            while (query.next()) {
                uuids.insert(query.value(0).toString());
            }
        }
        return uuids;
    }

    std::optional<Tasks::Task> shown(const QString& taskUid) const
    {
        for (const TaskItem& item : m_bridge->taskModel()->taskItems()) {
            if (item.task().taskUid == taskUid) {
                return item.task();
            }
        }
        return std::nullopt;
    }
    std::optional<Tasks::Task> seeded(int n) const { return shown(TaskCrashPlan::seededUid(n)); }

    /// The removal of @p task by its organiser, as the task page's deletion makes it
    /// (TaskManagerBridge::autoRemoveTask), under the plan's @p uuid.
    static CancelActionPayload removal(const QString& uuid, const Tasks::Task& task)
    {
        CancelActionPayload payload;
        payload.uuid = uuid;
        payload.mailbox = task.mailbox;
        payload.uid = task.uid;
        payload.sendRequests = true;
        payload.taskUid = task.taskUid;
        payload.sequence = task.sequence;
        return payload;
    }

    void queuePlan()
    {
        using namespace TaskCrashPlan;
        // The tasks of the kept actions are hidden by their changes; the others must be read.
        for (int step = 0; step < Actions; ++step) {
            const Kind kind = kindOf(step);
            const bool ofNew
                = kind == Kind::Publish || kind == Kind::EditNew || kind == Kind::RemoveNew || kind == Kind::MoveNew;
            if (!ofNew && !m_kept.contains(uuidOf(step)) && !seeded(seededOf(step))) {
                return; // not read yet
            }
            // A new task whose publish was kept is shown from the stored rows, which may come to
            // the list after the seeded tasks do.
            if (ofNew && kind != Kind::Publish && !m_kept.contains(uuidOf(step)) && m_kept.contains(uuidOf(newOf(step)))
                && !shown(PublishAction::NewTaskUid(*m_bridge, uuidOf(newOf(step))))) {
                return; // not read yet
            }
        }
        const auto stored = TaskManagerBridge::ActionPolicy(TaskManagerBridge::SaveToDatabase);
        for (int step = 0; step < Actions; ++step) {
            const QString uuid = uuidOf(step);
            if (m_kept.contains(uuid)) {
                continue;
            }
            if (kindOf(step) == Kind::Publish) {
                PublishActionPayload payload;
                payload.uuid = uuid;
                payload.mailbox = List;
                payload.subject = QStringLiteral("New ") + two(step);
                payload.organizer
                    = Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice Example"));
                m_bridge->publish(std::move(payload), stored);
                continue;
            }
            if (kindOf(step) == Kind::EditNew) {
                // The new task as the list shows it, made by its publish (kept from a killed
                // queueing, or made just now): edited again before it went out.
                const std::optional<Tasks::Task> made
                    = shown(PublishAction::NewTaskUid(*m_bridge, uuidOf(newOf(step))));
                if (!made) {
                    say(QStringLiteral("NOTICE the new task of %1 is not shown").arg(uuidOf(newOf(step))));
                    continue;
                }
                PublishActionPayload payload = PublishActionPayload::ConstructForEdit(*made);
                payload.uuid = uuid;
                payload.mailbox = List;
                payload.subject = QStringLiteral("New ") + two(newOf(step)) + QStringLiteral(", edited");
                m_bridge->publish(std::move(payload), stored);
                continue;
            }
            if (kindOf(step) == Kind::RemoveNew || kindOf(step) == Kind::MoveNew) {
                // The new task as the list shows it (made, and for a move edited, offline).
                const std::optional<Tasks::Task> made
                    = shown(PublishAction::NewTaskUid(*m_bridge, uuidOf(newOf(step))));
                if (!made) {
                    say(QStringLiteral("NOTICE the new task of %1 is not shown").arg(uuidOf(newOf(step))));
                    continue;
                }
                if (kindOf(step) == Kind::RemoveNew) {
                    m_bridge->cancel(removal(uuid, *made), stored);
                } else {
                    m_bridge->move(MoveActionPayload { uuid, List, Target, made->uid }, stored);
                }
                continue;
            }
            const int n = seededOf(step);
            const std::optional<Tasks::Task> shownTask = seeded(n);
            if (!shownTask) {
                say(QStringLiteral("NOTICE the task %1 is not shown").arg(seededUid(n)));
                continue;
            }
            const Tasks::Task task = *shownTask;
            switch (kindOf(step)) {
            case Kind::Edit: {
                PublishActionPayload payload = PublishActionPayload::ConstructForEdit(task);
                payload.uuid = uuid;
                payload.mailbox = List;
                payload.subject = QStringLiteral("Edited ") + two(n);
                m_bridge->publish(std::move(payload), stored);
                break;
            }
            case Kind::Cancel:
                m_bridge->cancel(CancelActionPayload { uuid, List, task.uid, false }, stored);
                break;
            case Kind::Move:
                m_bridge->move(MoveActionPayload { uuid, List, Target, task.uid }, stored);
                break;
            case Kind::Decline: {
                DeclineActionPayload payload;
                payload.uuid = uuid;
                payload.object = DeclineExistingObjectData { List, task.uid };
                // bob hears of the answer: a decline sent twice would tell him twice.
                payload.sendReply = true;
                m_bridge->decline(std::move(payload), stored);
                break;
            }
            case Kind::Accept: {
                AcceptActionPayload payload;
                payload.uuid = uuid;
                payload.mailbox = List;
                payload.partstat = Kestrune::Calendars::Completed;
                payload.sendReply = true;
                payload.object = AcceptExistingObjectData { List, task.uid, 100, task.taskUid };
                m_bridge->accept(std::move(payload), stored);
                break;
            }
            case Kind::RemoveEdited:
                // The edited task as the list shows it: the user deletes what the edit shows.
                m_bridge->cancel(removal(uuid, task), stored);
                break;
            case Kind::MoveEdited:
                m_bridge->move(MoveActionPayload { uuid, List, Target, task.uid }, stored);
                break;
            case Kind::Publish:
            case Kind::EditNew:
            case Kind::RemoveNew:
            case Kind::MoveNew:
                break;
            }
        }
        m_queued = true;
    }

    void check()
    {
        if (m_finished) {
            return;
        }
        if (m_queue) {
            if (!m_queued) {
                // After a killed queueing: offline, from the tasks kept on disk.
                const bool ready = m_kept.isEmpty()
                    ? m_agent->state() == XIMSSAgent::Authorized && m_bridge->isSyncFinished()
                    : m_bridge->taskModel()->rowCount() > 0;
                if (ready) {
                    queuePlan();
                }
                return;
            }
            const int rows = storedRows();
            if (rows == TaskCrashPlan::Actions) {
                finish(QStringLiteral("QUEUED %1").arg(rows));
            }
            return;
        }
        const QStringList queued = m_bridge->queuedActions();
        say(QStringLiteral("LEFT %1").arg(queued.size()));
        const QStringList failed = m_bridge->failedActions();
        for (const QString& uuid : failed) {
            if (!m_reportedFailures.contains(uuid)) {
                m_reportedFailures.insert(uuid);
                say(QStringLiteral("WAITS ") + uuid);
            }
        }
        const bool idle = m_agent->state() == XIMSSAgent::Authorized && m_bridge->isSyncFinished() && queued.isEmpty()
            && storedRows() == failed.size();
        if (m_settling.settled(idle)) {
            for (const QString& uuid : failed) {
                say(QStringLiteral("FAILED ") + uuid);
            }
            finish(QStringLiteral("DONE"));
        }
    }

    void finish(const QString& line)
    {
        m_finished = true;
        say(line);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    bool m_queue;
    CrashDriver::Account m_account;
    XIMSSAgent* m_agent = nullptr;
    QThreadPool m_pool;
    QSqlDatabase m_peek;
    Tasks::TaskManager* m_manager = nullptr;
    std::unique_ptr<TaskManagerBridge> m_bridge;
    QSet<QString> m_reportedFailures;
    /// The actions an earlier, killed queueing stored.
    QSet<QString> m_kept;
    CrashDriver::Settling m_settling;
    bool m_queued = false;
    bool m_finished = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TaskCrashDriver"));
    const CrashDriver::Options options = CrashDriver::start(app);
    Tasks::TaskManager::registerPlugin();
    return CrashDriver::run<Driver>(app, options, QStringLiteral("task"));
}
