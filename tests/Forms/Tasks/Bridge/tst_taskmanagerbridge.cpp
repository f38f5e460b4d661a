// The task bridge of an account against the loopback server, with the real task manager and
// a real tasks database: the models follow the stored tasks and the server, single tasks are
// read as futures, task lists are made, renamed and removed, and the user's changes run one
// at a time in uuid order, are kept when they fail and come back after a restart.

#include "../../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Database/NotificationError.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Tasks/TaskManager.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

const QString List = QStringLiteral("Tasks");

QString vtodo(const QString& uid, const QString& summary, const QString& extra = QString())
{
    return QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                          "<uid>%1</uid><organizer CN=\"Alice\">MAILTO:alice@example.test</organizer>"
                          "<summary>%2</summary>%3</vtodo></vCalendar></iCalendar>")
        .arg(uid, summary, extra);
}

/// The exception a finished future carries, by class name; empty when none.
template <typename T>
QString failure(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const ObjectNotFound&) {
        return QStringLiteral("ObjectNotFound");
    } catch (const Exceptions::MailboxCreate::MailboxExists&) {
        return QStringLiteral("MailboxExists");
    } catch (const QException&) {
        return QStringLiteral("other");
    }
    return QString();
}

/// The failed request of a finished future, "name code"; "none" when it ended clean.
QString failedRequest(QFuture<void> future)
{
    try {
        future.waitForFinished();
    } catch (const Exceptions::XimssOperationException& error) {
        return QStringLiteral("%1 %2").arg(error.error().name()).arg(error.error().responseCode());
    } catch (const QException&) {
        return QStringLiteral("other");
    }
    return QStringLiteral("none");
}

} // namespace

/// One run of the client: alice's agent, its task manager and the bridge on the kept tasks
/// database.
class Run
{
public:
    Run(AgentTest::Server& server, AgentTest::AccountsDb& accounts)
        : Run(server.record(), accounts)
    {
    }
    /// With @p initialize false the manager is left uninitialised, as the agent leaves it while
    /// the task page makes the account's bridge (it announces the account first).
    Run(QSharedPointer<XIMSSConnectionInfo> info, AgentTest::AccountsDb& accounts, bool initialize = true)
    {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<Tasks::TaskManager>();
        if (initialize) {
            manager->initialize();
        }
    }
    ~Run()
    {
        bridge.reset();
        pool.waitForDone();
        agent.reset();
    }
    void makeBridge() { bridge = std::make_unique<TaskManagerBridge>(manager, &pool); }
    bool signIn()
    {
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000);
    }
    QStringList subjects() const
    {
        QStringList out;
        for (const TaskItem& item : bridge->taskModel()->taskItems()) {
            out << item.task().subject;
        }
        out.sort();
        return out;
    }
    quint32 uidOf(const QString& taskUid) const
    {
        for (const TaskItem& item : bridge->taskModel()->taskItems()) {
            if (item.task().taskUid == taskUid) {
                return item.task().uid;
            }
        }
        return 0;
    }

    QThreadPool pool;
    std::unique_ptr<XIMSSAgent> agent;
    Tasks::TaskManager* manager = nullptr;
    std::unique_ptr<TaskManagerBridge> bridge;
};

class TestTaskManagerBridge : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<Run> run() { return std::make_unique<Run>(m_server, *m_accounts); }

    /// A signed-in run whose bridge has seen every list synchronised once.
    std::unique_ptr<Run> syncedRun(int tasks)
    {
        auto client = run();
        client->makeBridge();
        QSignalSpy finished(client->manager, &Tasks::TaskManager::syncFinished);
        if (!client->signIn() || !MaerluneTest::waitFor([&]() { return !finished.isEmpty(); }, 10000)
            || !MaerluneTest::waitFor([&]() { return client->bridge->taskModel()->rowCount() == tasks; }, 10000)
            || !MaerluneTest::waitFor([&]() { return client->bridge->isSyncFinished(); }, 10000)) {
            return nullptr;
        }
        return client;
    }

    int put(const QString& xml, const QString& list = List)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putTask(state, QStringLiteral("alice"), list, xml);
        });
        return uid;
    }
    QStringList requests(const QString& tag, const QString& attribute) const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == tag) {
                    out << element.attribute(attribute);
                }
            }
        }
        return out;
    }
    /// The calendar requests in the order the server got them.
    QStringList calendarSteps() const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name().startsWith(QLatin1String("calendar"))) {
                    out << element.name() + QLatin1Char(' ') + element.attribute(QStringLiteral("UID"));
                }
            }
        }
        return out;
    }
    /// The subjects of the tasks in alice's @p list on the server, in the list's order.
    QStringList serverSubjects(const QString& list)
    {
        static const QRegularExpression summary(QStringLiteral("<summary>([^<]*)</summary>"));
        QStringList out;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message : state.findAccount(QStringLiteral("alice"))->mail.find(list)->messages) {
                out << summary.match(QString::fromUtf8(message.raw)).captured(1);
            }
        });
        return out;
    }
    /// Makes @p list the account's default task list, as another client would.
    static bool makeDefault(Run& client, const QString& list)
    {
        client.agent->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("TasksBox"), list, false);
        return MaerluneTest::waitFor([&] { return client.bridge->settings()->mainMailbox() == list; }, 5000);
    }
    bool serverHasList(const QString& name)
    {
        bool found = false;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            found = state.findAccount(QStringLiteral("alice"))->mail.mailboxes.contains(name);
        });
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Tasks::TaskManager::registerPlugin();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("bridge-accounts"));
        QVERIFY(m_accounts->ok);
    }
    void init()
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            for (const QString& name : { List, QStringLiteral("Work"), QStringLiteral("Job") }) {
                alice->mail.mailboxes.remove(name);
            }
            XimssTest::resetTaskList(state, QStringLiteral("alice"), List);
            state.syncPoints.clear();
        });
    }
    void cleanup() { m_dir.reset(); }

    // The task page makes a new account's bridge before the agent initialises the task
    // manager, and the bridge's pool thread makes the action tables at once: after the
    // manager's start every table is there, whole, and a kept composer's row is written.
    void theBridgesTablesOnANewFileStayWholeThroughTheManagersStart()
    {
        Run client(m_server.record(), *m_accounts, false);
        client.makeBridge();
        client.bridge->publishActionDatabaseProvider().lock()->drained().waitForFinished();
        client.pool.waitForDone();
        client.manager->initialize();

        const QString file = m_dir->filePath(QStringLiteral("alice@example.test_tasks.db"));
        QCOMPARE(AgentTest::tableRows(file,
                     QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'UserAction_%' ORDER BY name")),
            (QStringList { "UserAction_Accept", "UserAction_Cancel", "UserAction_Decline", "UserAction_Move",
                "UserAction_Publish" }));
        QVERIFY(AgentTest::tableRows(file, QStringLiteral("SELECT name FROM pragma_table_info('UserAction_Publish')"))
                    .contains(QStringLiteral("Participation")));
        PublishActionPayload kept;
        kept.uuid = QStringLiteral("kept-at-quit");
        kept.subject = QStringLiteral("Kept");
        PublishActionPayload::Participation participation;
        participation.assignee = QStringLiteral("bob@example.test");
        kept.participation = participation;
        QFuture<bool> written = client.bridge->publishActionDatabaseProvider().lock()->upsert(kept);
        written.waitForFinished();
        QVERIFY(written.result());
        QCOMPARE(AgentTest::tableRows(file, QStringLiteral("SELECT UUID FROM UserAction_Publish")),
            QStringList { QStringLiteral("kept-at-quit") });
    }

    void theModelsFollowTheStoredTasksAndTheServer()
    {
        const QString past
            = QDateTime::currentDateTimeUtc().addDays(-1).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        put(vtodo(QStringLiteral("t1"), QStringLiteral("Late"), QStringLiteral("<due>%1</due>").arg(past)));
        put(vtodo(QStringLiteral("t2"), QStringLiteral("Done late"),
            QStringLiteral("<due>%1</due><percent-complete>100</percent-complete>").arg(past)));
        put(vtodo(QStringLiteral("t3"), QStringLiteral("Open")));
        {
            auto first = syncedRun(3);
            QVERIFY(first);
            QCOMPARE(first->subjects(), (QStringList { "Done late", "Late", "Open" }));
            // Overdue: a passed deadline on a task that is not complete.
            QCOMPARE(first->bridge->overdueCount(), qint64(1));

            // Live reports of the server: an added task, then its removal.
            QSignalSpy updates(first->bridge.get(), &TaskManagerBridge::taskListUpdate);
            const int four = put(vtodo(QStringLiteral("t4"), QStringLiteral("Four")));
            QTRY_COMPARE_WITH_TIMEOUT(first->subjects(), (QStringList { "Done late", "Four", "Late", "Open" }), 10000);
            QVERIFY(!updates.isEmpty());
            QCOMPARE(updates.last().first().toLongLong(), qint64(1));
            m_server.server.withState([&](XimssTest::ServerState& state) {
                XimssTest::removeTask(state, QStringLiteral("alice"), List, four);
            });
            QTRY_COMPARE_WITH_TIMEOUT(first->subjects(), (QStringList { "Done late", "Late", "Open" }), 10000);
        }

        // The next start shows the stored tasks before it is signed in.
        auto second = run();
        second->makeBridge();
        QCOMPARE(second->bridge->flatProjectModel()->fullNames(), QStringList { List });
        QTRY_COMPARE_WITH_TIMEOUT(second->subjects(), (QStringList { "Done late", "Late", "Open" }), 10000);
        QVERIFY(!second->bridge->isSyncFinished());

        const quint32 late = second->uidOf(QStringLiteral("t1"));
        QFuture<TaskItem> item = second->bridge->fetchTaskItem(List, late);
        QTRY_VERIFY_WITH_TIMEOUT(item.isFinished(), 10000);
        QCOMPARE(failure(item), QString());
        QCOMPARE(item.result().task().subject, QStringLiteral("Late"));
        QCOMPARE(item.result().mailbox(), List);

        QFuture<TaskItem> byUid = second->bridge->fetchTaskItemByObjectUid(QStringLiteral("t3"));
        QTRY_VERIFY_WITH_TIMEOUT(byUid.isFinished(), 10000);
        QCOMPARE(byUid.result().task().subject, QStringLiteral("Open"));

        // A task that is not stored, and one whose list is not in the views.
        QFuture<TaskItem> missing = second->bridge->fetchTaskItem(List, 99999);
        QTRY_VERIFY_WITH_TIMEOUT(missing.isFinished(), 10000);
        QCOMPARE(failure(missing), QStringLiteral("ObjectNotFound"));
        QFuture<TaskItem> otherList = second->bridge->fetchTaskItem(QStringLiteral("Elsewhere"), late);
        QTRY_VERIFY_WITH_TIMEOUT(otherList.isFinished(), 10000);
        QCOMPARE(failure(otherList), QStringLiteral("ObjectNotFound"));
        QFuture<Tasks::Task> task = second->bridge->fetchTaskByObjectUid(QStringLiteral("t2"));
        QTRY_VERIFY_WITH_TIMEOUT(task.isFinished(), 10000);
        QCOMPARE(task.result().completed.value_or(0), quint8(100));
    }

    // A server restarted on its kept state ends the session and forgets where each list's
    // synchronisation stood: the client signs in again and reads every list from the start.
    // A task edited once is a stored message whose UID is not its first; it stays one row.
    void aRestartedServerLeavesOneRowPerTask()
    {
        QTemporaryDir stateDir;
        const QString stateFile = stateDir.filePath(QStringLiteral("state.bin"));
        auto first = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(first->loadFixtureJson(AgentTest::fixture()));
        QVERIFY(first->useStateFile(stateFile));
        QVERIFY(first->listen());
        const quint16 port = first->port();
        first->withState([](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), List);
            const int draft = XimssTest::putTask(
                state, QStringLiteral("alice"), List, vtodo(QStringLiteral("edited"), QStringLiteral("Draft")));
            XimssTest::putTask(
                state, QStringLiteral("alice"), List, vtodo(QStringLiteral("edited"), QStringLiteral("Edited")), draft);
            XimssTest::putTask(
                state, QStringLiteral("alice"), List, vtodo(QStringLiteral("plain"), QStringLiteral("Plain")));
        });
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), port);
        info->setSSL(false);
        Run client(info, *m_accounts);
        client.makeBridge();
        QSignalSpy finished(client.manager, &Tasks::TaskManager::syncFinished);
        QVERIFY(client.signIn());
        QTRY_VERIFY_WITH_TIMEOUT(client.bridge->isSyncFinished(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(client.subjects(), (QStringList { "Edited", "Plain" }), 10000);

        first.reset();
        finished.clear();
        XimssTest::XimssTestServer restarted;
        QVERIFY(restarted.useStateFile(stateFile));
        QVERIFY(restarted.listen(port));
        QVERIFY(MaerluneTest::waitFor([&] { return !finished.isEmpty(); }, 60000));
        // Every report of the new round has reached the views.
        QTRY_VERIFY_WITH_TIMEOUT(client.bridge->isSyncFinished(), 10000);
        QCoreApplication::processEvents();
        QCOMPARE(client.subjects(), (QStringList { "Edited", "Plain" }));
        QCOMPARE(client.bridge->taskModel()->rowCount(), 2);
    }

    void taskListsAreMadeRenamedAndRemoved()
    {
        put(vtodo(QStringLiteral("t1"), QStringLiteral("One")));
        auto client = syncedRun(1);
        QVERIFY(client);
        TaskManagerBridge& bridge = *client->bridge;

        QFuture<void> created = bridge.createMailbox(QStringLiteral("Work"));
        QTRY_VERIFY_WITH_TIMEOUT(created.isFinished(), 10000);
        QCOMPARE(failure(created), QString());
        QTRY_VERIFY_WITH_TIMEOUT(bridge.flatProjectModel()->projectItem(QStringLiteral("Work")), 10000);
        QVERIFY(serverHasList(QStringLiteral("Work")));
        put(vtodo(QStringLiteral("w1"), QStringLiteral("Work task")), QStringLiteral("Work"));
        QTRY_COMPARE_WITH_TIMEOUT(client->subjects(), (QStringList { "One", "Work task" }), 10000);

        QFuture<void> again = bridge.createMailbox(QStringLiteral("Work"));
        QTRY_VERIFY_WITH_TIMEOUT(again.isFinished(), 10000);
        QCOMPARE(failure(again), QStringLiteral("MailboxExists"));

        // A renamed list keeps its colour and its tasks.
        bridge.setMailboxColor(QStringLiteral("Work"), 3);
        QFuture<void> renamed = bridge.renameMailbox(QStringLiteral("Work"), QStringLiteral("Job"));
        QTRY_VERIFY_WITH_TIMEOUT(renamed.isFinished(), 10000);
        QCOMPARE(failure(renamed), QString());
        QTRY_VERIFY_WITH_TIMEOUT(bridge.flatProjectModel()->projectItem(QStringLiteral("Job")), 10000);
        QVERIFY(!bridge.flatProjectModel()->projectItem(QStringLiteral("Work")));
        QCOMPARE(bridge.settings()->colorIndex(QStringLiteral("Job")), 3);
        QTRY_VERIFY_WITH_TIMEOUT(bridge.hasTask(QStringLiteral("Job"), QStringLiteral("w1")), 10000);
        QVERIFY(serverHasList(QStringLiteral("Job")));
        // Synchronised before, the list is so under its new name: actions do not wait for it.
        QVERIFY(bridge.isSyncFinished());

        QFuture<void> removed = bridge.removeMailbox(QStringLiteral("Job"));
        QTRY_VERIFY_WITH_TIMEOUT(removed.isFinished(), 10000);
        QCOMPARE(failure(removed), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!bridge.flatProjectModel()->projectItem(QStringLiteral("Job")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(client->subjects(), QStringList { "One" }, 10000);
        QVERIFY(!serverHasList(QStringLiteral("Job")));

        // An unknown list: nothing is sent and the future ends cancelled.
        m_server.server.clearRequests();
        QFuture<void> unknown = bridge.renameMailbox(QStringLiteral("Nowhere"), QStringLiteral("Else"));
        QVERIFY(unknown.isFinished() && unknown.isCanceled());
        QVERIFY(bridge.removeMailbox(QStringLiteral("Nowhere")).isCanceled());
        QVERIFY(requests(QStringLiteral("rename"), QStringLiteral("mailbox")).isEmpty());
    }

    void actionsRunOneAtATimeInTheOrderTheyWereMade()
    {
        put(vtodo(QStringLiteral("a"), QStringLiteral("A")));
        put(vtodo(QStringLiteral("b"), QStringLiteral("B")));
        put(vtodo(QStringLiteral("c"), QStringLiteral("C")));
        auto client = syncedRun(3);
        QVERIFY(client);
        TaskManagerBridge& bridge = *client->bridge;
        const quint32 a = client->uidOf(QStringLiteral("a"));
        const quint32 b = client->uidOf(QStringLiteral("b"));
        const quint32 c = client->uidOf(QStringLiteral("c"));
        m_server.server.clearRequests();

        // Submitted c, b, a: c starts at once, then the others in the order they were made,
        // whatever order their uuids sort in.
        QFuture<void> first = bridge.cancel(CancelActionPayload { QStringLiteral("3-c"), List, c, true });
        QFuture<void> second = bridge.cancel(CancelActionPayload { QStringLiteral("2-b"), List, b, true });
        QFuture<void> third = bridge.cancel(CancelActionPayload { QStringLiteral("1-a"), List, a, true });
        QCOMPARE(bridge.runningAction(), QStringLiteral("3-c"));
        QCOMPARE(bridge.queuedActions(), (QStringList { "3-c", "2-b", "1-a" }));
        // Each change shows at once.
        QCOMPARE(bridge.taskModel()->rowCount(), 0);

        // A second action of a queued uuid is dropped: it neither runs nor frees the queue.
        QFuture<void> duplicate = bridge.cancel(CancelActionPayload { QStringLiteral("1-a"), List, a, true });
        QVERIFY(duplicate.isCanceled());
        QCOMPARE(bridge.runningAction(), QStringLiteral("3-c"));
        QCOMPARE(bridge.queuedActions(), (QStringList { "3-c", "2-b", "1-a" }));

        for (const QFuture<void>& future : { first, second, third }) {
            QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
            QCOMPARE(failure(future), QString());
        }
        QTRY_VERIFY(bridge.queuedActions().isEmpty());
        const QString open = QStringLiteral("calendarOpen ");
        const QString close = QStringLiteral("calendarClose ");
        QCOMPARE(calendarSteps(),
            (QStringList { open, QStringLiteral("calendarCancel %1").arg(c), close, open,
                QStringLiteral("calendarCancel %1").arg(b), close, open, QStringLiteral("calendarCancel %1").arg(a),
                close }));
        QTRY_COMPARE_WITH_TIMEOUT(bridge.taskModel()->rowCount(), 0, 10000);
    }

    // A task made while offline and edited again before it went out: once online the server
    // holds it once, with the second edit.
    void aTaskMadeAndEditedAgainOfflineReachesTheServerWithTheEdit()
    {
        {
            auto first = syncedRun(0);
            QVERIFY(first);
        }
        auto client = run();
        client->makeBridge();
        TaskManagerBridge& bridge = *client->bridge;
        QTRY_VERIFY_WITH_TIMEOUT(bridge.flatProjectModel()->projectItem(List), 10000);
        PublishActionPayload made;
        made.mailbox = List;
        made.subject = QStringLiteral("First");
        made.organizer = Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice"));
        QFuture<void> created = bridge.publish(made);
        QCOMPARE(client->subjects(), QStringList { "First" });
        // The edit starts from the task as the list shows it, as the editor's does.
        PublishActionPayload edit
            = PublishActionPayload::ConstructForEdit(bridge.taskModel()->taskItems().first().task());
        edit.mailbox = List;
        edit.subject = QStringLiteral("Second");
        QFuture<void> edited = bridge.publish(edit);
        QCOMPARE(client->subjects(), QStringList { "Second" });
        QVERIFY(calendarSteps().isEmpty());

        QVERIFY(client->signIn());
        for (const QFuture<void>& future : { created, edited }) {
            QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
            QCOMPARE(failure(future), QString());
        }
        QCOMPARE(serverSubjects(List), QStringList { "Second" });
        // The views show the server's copy alone, without a leftover of either change.
        QTRY_COMPARE_WITH_TIMEOUT(client->subjects().join(u','), QStringLiteral("Second"), 10000);
        QVERIFY(bridge.failedActions().isEmpty());
        QFuture<QList<PublishActionPayload>> rows = bridge.publishActionDatabaseProvider().lock()->select();
        QTRY_VERIFY_WITH_TIMEOUT(rows.isFinished(), 10000);
        QVERIFY(rows.result().isEmpty());
    }

    // Offline, the user changes a task again through what the list shows of an earlier change
    // the server has not seen: a new task deleted, or edited and moved; an edited one deleted or
    // moved. The later change names the task the earlier one made: online, the server holds
    // what the user asked for, nothing fails, no row stays, and nobody is told of another
    // device. A new task deleted before it went out is never sent.
    void aChangeOfATaskMadeOrEditedOfflineFollowsTheEarlierChange_data()
    {
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("inList");
        QTest::addColumn<QStringList>("inWork");
        QTest::newRow("made, then deleted") << true << "delete" << QStringList() << QStringList();
        QTest::newRow("made and edited, then moved") << true << "move" << QStringList() << QStringList { "Second" };
        QTest::newRow("edited, then deleted") << false << "delete" << QStringList() << QStringList();
        QTest::newRow("edited, then moved") << false << "move" << QStringList() << QStringList { "Second" };
    }
    void aChangeOfATaskMadeOrEditedOfflineFollowsTheEarlierChange()
    {
        QFETCH(bool, made);
        QFETCH(QString, then);
        QFETCH(QStringList, inList);
        QFETCH(QStringList, inWork);
        if (!made) {
            put(vtodo(QStringLiteral("t"), QStringLiteral("First"), QStringLiteral("<sequence>0</sequence>")));
        }
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), QStringLiteral("Work"));
        });
        {
            auto first = syncedRun(made ? 0 : 1);
            QVERIFY(first);
        }
        auto client = run();
        client->makeBridge();
        TaskManagerBridge& bridge = *client->bridge;
        QSignalSpy notices(client->manager, &FolderManager::error);
        QTRY_VERIFY_WITH_TIMEOUT(bridge.flatProjectModel()->projectItem(QStringLiteral("Work")), 10000);
        QList<QFuture<void>> changes;
        if (made) {
            PublishActionPayload payload;
            payload.mailbox = List;
            payload.subject = QStringLiteral("First");
            payload.organizer = Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice"));
            changes << bridge.publish(payload);
        }
        QTRY_COMPARE_WITH_TIMEOUT(client->subjects(), QStringList { "First" }, 10000);
        if (!made || then == QLatin1String("move")) {
            // The edit starts from the task as the list shows it, as the editor's does.
            PublishActionPayload edit
                = PublishActionPayload::ConstructForEdit(bridge.taskModel()->taskItems().first().task());
            edit.mailbox = List;
            edit.subject = QStringLiteral("Second");
            changes << bridge.publish(edit);
            QCOMPARE(client->subjects(), QStringList { "Second" });
        }
        // What the user does next starts from the task as the list shows it, as the page's does.
        const Tasks::Task shown = bridge.taskModel()->taskItems().first().task();
        changes << (then == QLatin1String("delete")
                ? bridge.autoRemoveTask(shown)
                : bridge.move(MoveActionPayload { QString(), List, QStringLiteral("Work"), shown.uid }));
        QVERIFY(calendarSteps().isEmpty());

        QVERIFY(client->signIn());
        for (const QFuture<void>& change : qAsConst(changes)) {
            QTRY_VERIFY_WITH_TIMEOUT(change.isFinished(), 15000);
            QCOMPARE(failure(change), QString());
        }
        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(List), inList, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(QStringLiteral("Work")), inWork, 10000);
        if (made && then == QLatin1String("delete")) {
            QCOMPARE(calendarSteps(), QStringList());
        }
        QTRY_COMPARE_WITH_TIMEOUT(client->subjects(), inList + inWork, 10000);
        QVERIFY(bridge.failedActions().isEmpty());
        QCOMPARE(notices.count(), 0);
        int rows = 0;
        const auto count = [&](auto table) {
            auto select = table->select();
            QTRY_VERIFY_WITH_TIMEOUT(select.isFinished(), 10000);
            rows += select.result().size();
        };
        count(bridge.publishActionDatabaseProvider().lock());
        count(bridge.cancelActionDatabaseProvider().lock());
        count(bridge.moveActionDatabaseProvider().lock());
        QCOMPARE(rows, 0);
    }

    // A task edited and then moved offline, both stored; the client stopped after the server
    // had taken the edit and before the edit ended, and the next start read the list, which
    // holds the edited task under a new message UID before the two run again. The edit counts
    // as done and the move moves the edited task: the move, naming the task's first message
    // UID, learns where the edit went.
    void aMoveBehindAnEditTheServerTookBeforeARestartMovesTheEditedTask()
    {
        const int uid
            = put(vtodo(QStringLiteral("t"), QStringLiteral("First"), QStringLiteral("<sequence>0</sequence>")));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), QStringLiteral("Work"));
        });
        {
            auto first = syncedRun(1);
            QVERIFY(first);
        }
        const auto stored = TaskManagerBridge::ActionPolicy(TaskManagerBridge::SaveToDatabase);
        {
            auto offline = run();
            offline->makeBridge();
            TaskManagerBridge& bridge = *offline->bridge;
            QTRY_COMPARE_WITH_TIMEOUT(offline->subjects(), QStringList { "First" }, 10000);
            PublishActionPayload edit
                = PublishActionPayload::ConstructForEdit(bridge.taskModel()->taskItems().first().task());
            edit.uuid = QStringLiteral("a-edit");
            edit.mailbox = List;
            edit.subject = QStringLiteral("Second");
            bridge.publish(edit, stored);
            const Tasks::Task shown = bridge.taskModel()->taskItems().first().task();
            QCOMPARE(shown.uid, quint32(uid));
            bridge.move(
                MoveActionPayload { QStringLiteral("b-move"), List, QStringLiteral("Work"), shown.uid }, stored);
            QFuture<QList<MoveActionPayload>> rows = bridge.moveActionDatabaseProvider().lock()->select();
            QTRY_VERIFY_WITH_TIMEOUT(rows.isFinished(), 10000);
            QCOMPARE(rows.result().size(), 1);
        }
        // The edit as the server took it (a new message of the same object), and a start that
        // read the list before it stopped again.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::putTask(state, QStringLiteral("alice"), List,
                vtodo(QStringLiteral("t"), QStringLiteral("Second"), QStringLiteral("<sequence>1</sequence>")), uid);
        });
        {
            auto reader = run();
            QSignalSpy finished(reader->manager, &Tasks::TaskManager::syncFinished);
            QVERIFY(reader->signIn());
            QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 2, 10000);
        }

        auto client = run();
        client->makeBridge();
        TaskManagerBridge& bridge = *client->bridge;
        QSignalSpy notices(client->manager, &FolderManager::error);
        QVERIFY(client->signIn());
        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(QStringLiteral("Work")), QStringList { "Second" }, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(serverSubjects(List), QStringList(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(bridge.queuedActions().isEmpty() && bridge.runningAction().isEmpty(), 15000);
        QVERIFY(bridge.failedActions().isEmpty());
        QCOMPARE(notices.count(), 0);
        QVERIFY(requests(QStringLiteral("calendarPublish"), QStringLiteral("calendar")).size() == 1);
    }

    // Two devices of one account: the other device changed a task while this one was away,
    // and this one, offline and not yet told, removed or moved the version it knew. Once the
    // list is read the change is not carried out: the other device's version stays, the row
    // goes, nothing fails, and the user is told once, with the versions.
    void aChangeOfATaskAnotherDeviceChangedBeforeIsDroppedAndTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("told");
        QTest::newRow("cancel") << "cancel"
                                << "Changed on another device|Theirs: this removal was not carried out; the version "
                                   "of another device is kept.";
        QTest::newRow("move") << "move"
                              << "Changed on another device|Theirs: this move was not carried out (Mine); the "
                                 "version of another device is kept (Theirs).";
    }
    void aChangeOfATaskAnotherDeviceChangedBeforeIsDroppedAndTold()
    {
        QFETCH(QString, change);
        QFETCH(QString, told);
        const int uid
            = put(vtodo(QStringLiteral("t"), QStringLiteral("Mine"), QStringLiteral("<sequence>0</sequence>")));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), QStringLiteral("Work"));
        });
        {
            auto first = syncedRun(1);
            QVERIFY(first);
        }
        // The other device's edit: a new version of the same object.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::putTask(state, QStringLiteral("alice"), List,
                vtodo(QStringLiteral("t"), QStringLiteral("Theirs"), QStringLiteral("<sequence>1</sequence>")), uid);
        });

        // This device starts offline and changes the version it keeps.
        auto client = run();
        client->makeBridge();
        TaskManagerBridge& bridge = *client->bridge;
        QSignalSpy notices(client->manager, &FolderManager::error);
        QTRY_COMPARE_WITH_TIMEOUT(client->subjects(), QStringList { "Mine" }, 10000);
        const Tasks::Task mine = bridge.taskModel()->taskItems().first().task();
        QCOMPARE(mine.uid, quint32(uid));
        QFuture<void> done = change == QLatin1String("cancel")
            ? bridge.autoRemoveTask(mine)
            : bridge.move(MoveActionPayload { QStringLiteral("m-1"), List, QStringLiteral("Work"), mine.uid });
        m_server.server.clearRequests();

        QVERIFY(client->signIn());
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 10000);
        QCOMPARE(failure(done), QString());
        QVERIFY(bridge.failedActions().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, 10000);
        const auto notice = notices.first().at(0).value<NotificationError>();
        QCOMPARE(notice.header() + QLatin1Char('|') + notice.text(), told);
        QVERIFY(requests(QStringLiteral("calendarPublish"), QStringLiteral("calendar")).isEmpty());
        QCOMPARE(serverSubjects(List), QStringList { "Theirs" });
        QVERIFY(serverSubjects(QStringLiteral("Work")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(client->subjects(), QStringList { "Theirs" }, 10000);
        int rows = -1;
        const auto count = [&](auto table) {
            auto select = table->select();
            QTRY_VERIFY_WITH_TIMEOUT(select.isFinished(), 10000);
            rows = select.result().size();
        };
        if (change == QLatin1String("cancel")) {
            count(bridge.cancelActionDatabaseProvider().lock());
        } else {
            count(bridge.moveActionDatabaseProvider().lock());
        }
        QCOMPARE(rows, 0);
    }

    // The connection goes while the client runs: every list is read again in the new session
    // before a change made meanwhile runs, so that the change sees what the server holds now.
    void aChangeMadeAfterTheConnectionWentWaitsUntilEveryListIsReadAgain()
    {
        const int uid = put(vtodo(QStringLiteral("t"), QStringLiteral("Mine")));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), QStringLiteral("Work"));
        });
        auto client = syncedRun(1);
        QVERIFY(client);
        TaskManagerBridge& bridge = *client->bridge;
        QSignalSpy gone(client->agent.get(), &XIMSSAgent::disconnected);
        // The new session's listings are held back until the test lets them go.
        m_server.server.injectFault(XimssTest::Fault::hold().forTag(QStringLiteral("mailboxSync")).always());
        QVERIFY(m_server.server.endSession(client->agent->getConnectionInfo()->getSessionId()));
        QTRY_VERIFY_WITH_TIMEOUT(!gone.isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!bridge.isSyncFinished(), 10000);

        QFuture<void> done = bridge.cancel(CancelActionPayload { QStringLiteral("c-1"), List, quint32(uid), false });
        QCOMPARE(bridge.queuedActions(), QStringList { "c-1" });
        QVERIFY(bridge.runningAction().isEmpty());

        m_server.server.clearScriptsAndFaults();
        m_server.server.releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 20000);
        QCOMPARE(failure(done), QString());
        QVERIFY(bridge.isSyncFinished());
        QVERIFY(serverSubjects(List).isEmpty());
    }

    // A list the server refuses to open when the lists are read again (gone meanwhile) ends its
    // part of the synchronisation: the others' end is the end, and the changes waiting for it
    // run. (The bridge waited for that list for the rest of the session.)
    void aListTheServerRefusesToOpenDoesNotHoldTheSynchronisation()
    {
        put(vtodo(QStringLiteral("t"), QStringLiteral("Mine")));
        auto client = syncedRun(1);
        QVERIFY(client);
        // The next session's first open of a list is refused.
        m_server.server.scriptReply(
            QStringLiteral("folderOpen"), XimssTest::ScriptedReply::error(500, QStringLiteral("Unknown Mailbox")));
        QSignalSpy gone(client->agent.get(), &XIMSSAgent::disconnected);
        QVERIFY(m_server.server.endSession(client->agent->getConnectionInfo()->getSessionId()));
        QTRY_VERIFY_WITH_TIMEOUT(!gone.isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(client->bridge->isSyncFinished(), 20000);
    }

    void failedActionsAreKeptAndStoredOnesRunAfterARestart()
    {
        put(vtodo(QStringLiteral("a"), QStringLiteral("A")));
        put(vtodo(QStringLiteral("b"), QStringLiteral("B")));
        quint32 a = 0;
        {
            auto client = syncedRun(2);
            QVERIFY(client);
            TaskManagerBridge& bridge = *client->bridge;
            a = client->uidOf(QStringLiteral("a"));

            // Refused by the server: kept as failed, the task back in its list.
            QFuture<void> refused
                = bridge.cancel(CancelActionPayload { QStringLiteral("9-gone"), QStringLiteral("Gone"), 5, true });
            QTRY_VERIFY_WITH_TIMEOUT(refused.isFinished(), 10000);
            QCOMPARE(failure(refused), QStringLiteral("other"));
            QCOMPARE(bridge.failedActions(), QStringList { "9-gone" });
            QVERIFY(bridge.runningAction().isEmpty());

            // Stored only: shown at once, nothing sent, the future cancelled.
            m_server.server.clearRequests();
            QFuture<void> stored = bridge.cancel(
                CancelActionPayload { QStringLiteral("1-a"), List, a, true }, TaskManagerBridge::SaveToDatabase);
            QVERIFY(stored.isCanceled());
            QVERIFY(!bridge.hasTask(List, QStringLiteral("a")));
            QVERIFY(bridge.queuedActions().isEmpty());
            // Once its row is written, nothing has gone out for it.
            QFuture<QList<CancelActionPayload>> rows = bridge.cancelActionDatabaseProvider().lock()->select();
            QTRY_VERIFY_WITH_TIMEOUT(rows.isFinished(), 10000);
            QStringList uuids;
            for (const CancelActionPayload& row : rows.result()) {
                uuids << row.uuid;
            }
            uuids.sort();
            QCOMPARE(uuids, (QStringList { "1-a", "9-gone" }));
            QVERIFY(calendarSteps().isEmpty());
        }

        // After the restart both come back; the stored one runs once the list is synchronised.
        m_server.server.clearRequests();
        auto client = run();
        client->makeBridge();
        TaskManagerBridge& bridge = *client->bridge;
        // In the order they were made (a table's rows come back in that order).
        QTRY_COMPARE_WITH_TIMEOUT(bridge.queuedActions(), (QStringList { "9-gone", "1-a" }), 10000);
        QVERIFY(bridge.runningAction().isEmpty());
        QVERIFY(client->signIn());
        QTRY_VERIFY_WITH_TIMEOUT(bridge.queuedActions().isEmpty() && bridge.runningAction().isEmpty(), 10000);
        QCOMPARE(bridge.failedActions(), QStringList { "9-gone" });
        // In the order they were made, each once: the refused one again, then the stored cancel.
        QCOMPARE(requests(QStringLiteral("calendarCancel"), QStringLiteral("UID")),
            (QStringList { QStringLiteral("5"), QString::number(a) }));
        QTRY_COMPARE_WITH_TIMEOUT(client->subjects(), QStringList { "B" }, 10000);
    }

    // The default list is created once before the queued actions run; when someone made it
    // meanwhile, the refusal as "already exists" clears the flag all the same, the list is read
    // and the action runs in it.
    void aMissingDefaultListIsCreatedBeforeQueuedActionsRun_data()
    {
        QTest::addColumn<bool>("madeMeanwhile");
        QTest::newRow("missing") << false;
        QTest::newRow("made meanwhile by another client") << true;
    }
    void aMissingDefaultListIsCreatedBeforeQueuedActionsRun()
    {
        QFETCH(bool, madeMeanwhile);
        auto client = syncedRun(0);
        QVERIFY(client);
        TaskManagerBridge& bridge = *client->bridge;
        QVERIFY(makeDefault(*client, QStringLiteral("Work")));
        if (madeMeanwhile) {
            m_server.server.withState([](XimssTest::ServerState& state) {
                XimssTest::resetTaskList(state, QStringLiteral("alice"), QStringLiteral("Work"));
            });
        }
        m_server.server.clearRequests();

        PublishActionPayload payload;
        payload.uuid = QStringLiteral("p1");
        payload.mailbox = QStringLiteral("Work");
        payload.subject = QStringLiteral("Plan");
        QFuture<void> published = bridge.publish(payload);
        QVERIFY(bridge.isDefaultMailboxMissing());
        QTRY_VERIFY_WITH_TIMEOUT(serverHasList(QStringLiteral("Work")), 10000);
        // One creation, then the action once the new list is synchronised.
        QTRY_VERIFY_WITH_TIMEOUT(!bridge.isDefaultMailboxMissing(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !requests(QStringLiteral("calendarPublish"), QStringLiteral("calendar")).isEmpty(), 10000);
        QCOMPARE(requests(QStringLiteral("mailboxCreate"), QStringLiteral("mailbox")), QStringList { "Work" });
        // Done once the server's copy is back, also when it came before the run had ended.
        QTRY_VERIFY_WITH_TIMEOUT(published.isFinished(), 10000);
        QCOMPARE(failure(published), QString());
        QCOMPARE(requests(QStringLiteral("calendarPublish"), QStringLiteral("calendar")).size(), 1);
        QVERIFY(bridge.hasTask(QStringLiteral("Work"), bridge.taskModel()->taskItems().value(0).task().taskUid));
        QVERIFY(!bridge.taskModel()->taskItems().value(0).isLocal());
    }

    // Marking a task done publishes an edit of that task, also when it has no sequence and
    // no participant: still one task on the server, with its UID, and no empty attendee.
    void completingATaskEditsItInPlace()
    {
        put(vtodo(QStringLiteral("t1"), QStringLiteral("Plain")));
        auto client = syncedRun(1);
        QVERIFY(client);
        TaskManagerBridge& bridge = *client->bridge;
        const Tasks::Task task = bridge.taskModel()->taskItems().first().task();
        QVERIFY(!task.sequence);
        QVERIFY(task.participants.isEmpty());
        m_server.server.clearRequests();

        QFuture<void> done = bridge.autoToggleCompletion(task);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 10000);
        QCOMPARE(failure(done), QString());
        QStringList published;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarPublish")) {
                    published << QString::fromUtf8(element.toXml());
                }
            }
        }
        QCOMPARE(published.size(), 1);
        QVERIFY2(published.first().contains(QLatin1String("<uid>t1</uid>")), qPrintable(published.first()));
        QVERIFY2(!published.first().contains(QLatin1String("attendee")), qPrintable(published.first()));
        QVERIFY2(published.first().contains(QLatin1String("<percent-complete>100</percent-complete>")),
            qPrintable(published.first()));
        const auto rows = [&bridge] {
            QStringList out;
            for (const TaskItem& item : bridge.taskModel()->taskItems()) {
                out << QStringLiteral("%1 %2 %3")
                           .arg(
                               item.task().taskUid, item.isLocal() ? QStringLiteral("local") : QStringLiteral("stored"))
                           .arg(item.task().completed.value_or(0));
            }
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(rows(), QStringList { "t1 stored 100" }, 10000);
        QCOMPARE(bridge.taskModel()->taskItems().first().task().taskUid, QStringLiteral("t1"));
        int stored = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            stored = state.findAccount(QStringLiteral("alice"))->mail.mailboxes.value(List).messages.size();
        });
        QCOMPARE(stored, 1);
    }

    // A participant's reply is written into the organiser's copy: the list is opened as a
    // calendar, updated without notices to anyone and closed, all three naming one calendar.
    void aReplyUpdatesTheOrganizersCopy()
    {
        put(vtodo(QStringLiteral("r1"), QStringLiteral("Review"),
            QStringLiteral("<attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\">MAILTO:bob@example.test</attendee>"
                           "<attendee CN=\"Carol\" PARTSTAT=\"NEEDS-ACTION\">MAILTO:carol@example.test</attendee>")));
        auto client = syncedRun(1);
        QVERIFY(client);
        // Bob's reply names bob alone, with his answer.
        Tasks::Task reply = client->bridge->taskModel()->taskItems().first().task();
        reply.participants = { Kestrune::Calendars::Attendee(
            Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")),
            Kestrune::Calendars::Accepted) };
        reply.subject = QStringLiteral("Bob's copy");
        m_server.server.clearRequests();

        QFuture<void> updated = client->bridge->calendarUpdate(reply);
        QTRY_VERIFY_WITH_TIMEOUT(updated.isFinished(), 10000);
        QCOMPARE(failedRequest(updated), QStringLiteral("none"));
        const QStringList calendars = requests(QStringLiteral("calendarOpen"), QStringLiteral("calendar"))
            + requests(QStringLiteral("calendarUpdate"), QStringLiteral("calendar"))
            + requests(QStringLiteral("calendarClose"), QStringLiteral("calendar"));
        QCOMPARE(calendarSteps(), (QStringList { "calendarOpen ", "calendarUpdate ", "calendarClose " }));
        QCOMPARE(calendars.size(), 3);
        QCOMPARE(calendars.count(calendars.first()), 3);
        QCOMPARE(calendars.first(), CalendarOperationExecutor::CalendarName(List));
        QCOMPARE(requests(QStringLiteral("calendarOpen"), QStringLiteral("mailbox")), QStringList { List });
        QCOMPARE(requests(QStringLiteral("calendarUpdate"), QStringLiteral("sendReply")), QStringList { "no" });
        QString object;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarUpdate")) {
                    object = QString::fromUtf8(element.toXml());
                }
            }
        }
        QVERIFY2(object.contains(QLatin1String("method=\"REPLY\"")), qPrintable(object));
        QVERIFY2(object.contains(QLatin1String("ACCEPTED")), qPrintable(object));
        // Only the answer reaches the organiser's copy.
        QTRY_VERIFY_WITH_TIMEOUT(client->bridge->taskModel()->rowCount() == 1
                && client->bridge->taskModel()->taskItems().first().task().participants.value(0).getPartstat()
                    == Kestrune::Calendars::Accepted,
            10000);
        const Tasks::Task stored = client->bridge->taskModel()->taskItems().first().task();
        QCOMPARE(stored.subject, QStringLiteral("Review"));
        QCOMPARE(stored.participants.size(), 2);
        QCOMPARE(stored.participants.at(1).getPartstat(), Kestrune::Calendars::NeedsAction);
    }

    // Whatever fails, the three requests go out in order; the future holds the first failure.
    void aFailedStepOfTheReplyUpdateStillClosesTheCalendar_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("failed");
        QTest::newRow("open") << QStringList { "calendarOpen" } << "calendarOpen 500";
        QTest::newRow("update and close") << QStringList { "calendarUpdate", "calendarClose" } << "calendarUpdate 500";
        QTest::newRow("close only") << QStringList { "calendarClose" } << "calendarClose 500";
    }
    void aFailedStepOfTheReplyUpdateStillClosesTheCalendar()
    {
        QFETCH(QStringList, refused);
        QFETCH(QString, failed);
        put(vtodo(QStringLiteral("r2"), QStringLiteral("Review")));
        auto client = syncedRun(1);
        QVERIFY(client);
        const Tasks::Task reply = client->bridge->taskModel()->taskItems().first().task();
        m_server.server.clearRequests();
        for (const QString& request : refused) {
            m_server.server.scriptReply(request, XimssTest::ScriptedReply::error(500, QStringLiteral("refused")));
        }
        QFuture<void> updated = client->bridge->calendarUpdate(reply);
        QTRY_VERIFY_WITH_TIMEOUT(updated.isFinished(), 10000);
        QVERIFY(updated.isCanceled());
        QCOMPARE(failedRequest(updated), failed);
        QCOMPARE(calendarSteps(), (QStringList { "calendarOpen ", "calendarUpdate ", "calendarClose " }));
    }
};

QTEST_GUILESS_MAIN(TestTaskManagerBridge)
#include "tst_taskmanagerbridge.moc"
