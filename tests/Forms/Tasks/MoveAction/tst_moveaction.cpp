// The move action against the loopback server, with its pending row in a real tasks database:
// a copy is published in the target list, and only once the server's copy has arrived is the
// task cancelled in the source list; failed and repeated moves never lose or double the task.

#include "../Support/TaskActionTestHost.h"
#include "../Support/TaskActionTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/Database/TaskDbProviderAsync.h"
#include "Forms/Tasks/OfflineActions/MoveAction.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Database/TaskDbProvider.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

const QString Source = QStringLiteral("Tasks");
const QString Target = QStringLiteral("Work");

QString thrownClass(const QFuture<void>& future)
{
    try {
        QFuture<void>(future).waitForFinished();
    } catch (const ObjectNotFound&) {
        return QStringLiteral("ObjectNotFound");
    } catch (const Exceptions::CalendarOpen::MailboxDoesNotExist&) {
        return QStringLiteral("CalendarOpen::MailboxDoesNotExist");
    } catch (const Exceptions::XimssOperationException& e) {
        return QStringLiteral("%1 %2").arg(e.error().name()).arg(e.error().responseCode());
    } catch (...) {
        return QStringLiteral("other");
    }
    return QStringLiteral("none");
}

/// How this action's task list names the changes it shows.
TaskActionTest::HostOptions hostOptions()
{
    TaskActionTest::HostOptions options;
    options.removal
        = [](const QString& mailbox, quint32 uid) { return QStringLiteral("remove %1/%2").arg(mailbox).arg(uid); };
    options.showing
        = [](const Tasks::Task& task, bool) { return QStringLiteral("add %1 %2").arg(task.mailbox, task.subject); };
    options.readsStoredTasks = true;
    return options;
}

/// The task side of one client run: the agent, the move table on the tasks database, the
/// stored tasks the move reads (as the task bridge reads them), the task lists' changes and
/// the callbacks that wait for tasks arriving from the server.
class Host : public TaskActionTest::Host<MoveActionDbProviderAsync>
{
public:
    Host(const QSqlDatabase& db, XIMSSAgent* agent)
        : TaskActionTest::Host<MoveActionDbProviderAsync>(db, agent, hostOptions())
    {
    }
};

} // namespace

class TestMoveAction : public QObject, protected TaskActionFixture
{
    Q_OBJECT

    /// Puts a task into the source list on the server and returns it as the local tables hold it.
    Tasks::Task put(const QString& taskUid)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putTask(state, QStringLiteral("alice"), Source,
                QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                               "<uid>%1</uid><summary>Task %1</summary></vtodo></vCalendar></iCalendar>")
                    .arg(taskUid));
        });
        Tasks::Task task;
        task.mailbox = Source;
        task.uid = quint32(uid);
        task.origUid = quint32(uid);
        task.taskUid = taskUid;
        task.subject = QStringLiteral("Task ") + taskUid;
        task.organizer = Tasks::User { QStringLiteral("alice@example.test"), QStringLiteral("Alice") };
        task.priority = Tasks::Priority::Low;
        task.completed = 100;
        for (const char* peer : { "bob@example.test", "carol@example.test", "dave@example.test" }) {
            task.participants << Kestrune::Calendars::Attendee(
                Kestrune::Mail::Address(QString::fromLatin1(peer), QString()), Kestrune::Calendars::Accepted);
        }
        return task;
    }
    /// Stores a new version of @p task on the server (as an edit does: a new message UID, the
    /// first one kept as its original UID) and returns it as the local tables hold it.
    Tasks::Task putVersion(const Tasks::Task& task, const QString& subject)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putTask(state, QStringLiteral("alice"), Source,
                QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                               "<uid>%1</uid><summary>%2</summary></vtodo></vCalendar></iCalendar>")
                    .arg(task.taskUid, subject),
                int(task.origUid));
        });
        Tasks::Task version = task;
        version.uid = quint32(uid);
        version.subject = subject;
        return version;
    }
    /// The VTODO texts of a list on the server.
    QStringList serverTasks(const QString& list)
    {
        QStringList out;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            if (const auto* mailbox = state.findAccount(QStringLiteral("alice"))->mail.find(list)) {
                for (const auto& message : mailbox->messages) {
                    out << QString::fromUtf8(message.raw);
                }
            }
        });
        return out;
    }
    QStringList requests() const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarPublish")
                    || element.name() == QLatin1String("calendarCancel")) {
                    out << element.name();
                }
            }
        }
        return out;
    }
    /// Starts the move and waits until the server took its publish and the move waits for the
    /// server's copy, or until it ended. The copy's interception is registered before the publish
    /// is sent, so the registration alone does not say that the server has the copy yet.
    void runUntilPublished(Host& host, MoveAction& move) const
    {
        const size_t before = host.callbacks.size();
        const int publishedBefore = requests().count(QStringLiteral("calendarPublish"));
        move.exec();
        QTRY_VERIFY_WITH_TIMEOUT(move.future().isFinished()
                || (host.callbacks.size() > before
                    && requests().count(QStringLiteral("calendarPublish")) > publishedBefore),
            10000);
    }
    QString copyUid(const MoveAction& move) const
    {
        return move.uuid() + QLatin1Char('@') + m_agent->getConnectionInfo()->getServer();
    }

private Q_SLOTS:
    void initTestCase() { startServer(QStringLiteral("move-accounts")); }

    void init() { startRun({ Source, Target }); }

    void cleanup() { endRun(); }

    // The source task is cancelled only after the server's copy of the published one arrived;
    // the copy carries the first assignee only.
    void moveCancelsOnlyAfterTheCopyArrived()
    {
        Host host(m_tasksDb, m_agent.get());
        const Tasks::Task task = put(QStringLiteral("m-1"));
        host.store(task);
        auto move = MoveAction::Create(host, MoveActionPayload { QString(), Source, Target, task.uid });
        QCOMPARE(move->uuid().size(), 36);
        QVERIFY(host.views.isEmpty());
        move->saveToDatabase();

        runUntilPublished(host, *move);
        QVERIFY(!move->future().isFinished());
        QCOMPARE(
            host.views, (QStringList { "do add Work Task m-1", QStringLiteral("do remove Tasks/%1").arg(task.uid) }));
        QCOMPARE(requests(), QStringList { "calendarPublish" });
        const QStringList copies = serverTasks(Target);
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies[0].contains(QStringLiteral("<uid>%1</uid>").arg(copyUid(*move))));
        QVERIFY(copies[0].contains(QStringLiteral("bob@example.test")));
        QVERIFY(!copies[0].contains(QStringLiteral("carol@example.test")));
        QCOMPARE(serverTasks(Source).size(), 1);

        host.arrive(copyUid(*move));
        QTRY_VERIFY_WITH_TIMEOUT(move->future().isFinished(), 10000);
        QCOMPARE(thrownClass(move->future()), QStringLiteral("none"));
        QCOMPARE(requests(), (QStringList { "calendarPublish", "calendarCancel" }));
        QVERIFY(serverTasks(Source).isEmpty());
        QCOMPARE(serverTasks(Target).size(), 1);
        QVERIFY(host.stored().isEmpty());
    }

    // A move of a task the local tables do not hold sends nothing and keeps its row.
    void moveOfAnUnknownTaskFailsWithoutRequest()
    {
        Host host(m_tasksDb, m_agent.get());
        auto move = MoveAction::Create(host, MoveActionPayload { QString(), Source, Target, 7 });
        move->saveToDatabase();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Failed to fetch task!")));
        move->exec();
        QTRY_VERIFY_WITH_TIMEOUT(move->future().isFinished(), 10000);
        QCOMPARE(thrownClass(move->future()), QStringLiteral("ObjectNotFound"));
        QVERIFY(requests().isEmpty());
        QVERIFY(host.views.isEmpty());
        QCOMPARE(host.stored().size(), 1);
    }

    // A refused publish sends no cancel: the task stays in its list, on the server and in the views.
    void failedPublishLeavesTheSourceTask()
    {
        Host host(m_tasksDb, m_agent.get());
        const Tasks::Task task = put(QStringLiteral("m-2"));
        host.store(task);
        auto move
            = MoveAction::Create(host, MoveActionPayload { QString(), Source, QStringLiteral("Nowhere"), task.uid });
        move->saveToDatabase();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Calendar operation failed!")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Operation: 'calendarOpen'")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Publish operation failed!")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Calendar operation failed!")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Operation: 'calendarOpen'")));
        runUntilPublished(host, *move);
        QTRY_VERIFY_WITH_TIMEOUT(move->future().isFinished(), 10000);
        QCOMPARE(thrownClass(move->future()), QStringLiteral("CalendarOpen::MailboxDoesNotExist"));
        QVERIFY(move->isFatal());
        QVERIFY(!requests().contains(QStringLiteral("calendarCancel")));
        QCOMPARE(serverTasks(Source).size(), 1);
        const QString removal = QStringLiteral("remove Tasks/%1").arg(task.uid);
        QCOMPARE(host.views,
            (QStringList {
                "do add Nowhere Task m-2", "do " + removal, "undo add Nowhere Task m-2", "undo " + removal }));
        QCOMPARE(host.stored().size(), 1);
    }

    // The client dies after the copy was published but before the source was cancelled; the
    // stored move runs again after the restart: the copy is replaced, not doubled, and the
    // source task goes.
    void interruptedMoveRunsAgainWithoutADouble()
    {
        Tasks::Task task;
        QString uuid;
        {
            Host first(m_tasksDb, m_agent.get());
            task = put(QStringLiteral("m-3"));
            first.store(task);
            auto move = MoveAction::Create(first, MoveActionPayload { QString(), Source, Target, task.uid });
            uuid = move->uuid();
            move->saveToDatabase();
            runUntilPublished(first, *move);
            QCOMPARE(serverTasks(Target).size(), 1);
        }
        QCOMPARE(serverTasks(Source).size(), 1);

        Host restarted(m_tasksDb, m_agent.get());
        restarted.store(task);
        const QList<MoveActionPayload> pending = restarted.stored();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].uuid, uuid);
        auto again = MoveAction::Create(restarted, pending[0]);
        runUntilPublished(restarted, *again);
        QCOMPARE(serverTasks(Target).size(), 1);
        restarted.arrive(copyUid(*again));
        QTRY_VERIFY_WITH_TIMEOUT(again->future().isFinished(), 10000);
        QCOMPARE(thrownClass(again->future()), QStringLiteral("none"));
        QVERIFY(serverTasks(Source).isEmpty());
        QCOMPARE(serverTasks(Target).size(), 1);
        QVERIFY(restarted.stored().isEmpty());
    }

    // Two devices of one account: this one moved a task while offline, the other changed (stored
    // again under a new message UID) or removed it meanwhile. Once the list was read, the move
    // is dropped: nothing is sent, the other device's version stays where it is, the row goes
    // and the user is told once, with both versions.
    void aMoveOfATaskAnotherDeviceChangedIsDroppedAndTheUserIsTold_data()
    {
        QTest::addColumn<bool>("changedThere");
        QTest::addColumn<QString>("told");
        QTest::newRow("changed there") << true
                                       << "Changed on another device: Theirs: this move was not carried out (Task "
                                          "m-5); the version of another device is kept (Theirs).";
        QTest::newRow("removed there") << false
                                       << "Removed on another device: Task m-5: this move was not carried out; the "
                                          "task was removed on another device.";
    }
    void aMoveOfATaskAnotherDeviceChangedIsDroppedAndTheUserIsTold()
    {
        QFETCH(bool, changedThere);
        QFETCH(QString, told);
        Host host(m_tasksDb, nullptr);
        const Tasks::Task task = put(QStringLiteral("m-5"));
        host.store(task);
        auto move = MoveAction::Create(host, MoveActionPayload { QString(), Source, Target, task.uid });
        move->saveToDatabase();
        move->exec();
        QTRY_VERIFY_WITH_TIMEOUT(move->future().isFinished(), 10000);
        QVERIFY(!move->isFatal());
        QCOMPARE(host.stored().size(), 1);

        // The other device's change or removal, and the listing that brought it.
        QVERIFY(Tasks::TaskDbProvider(m_tasksDb).removeByUid(Source, int(task.uid)));
        if (!changedThere) {
            m_server.server.withState([&](XimssTest::ServerState& state) {
                state.findAccount(QStringLiteral("alice"))->mail.find(Source)->messages.clear();
            });
        } else {
            Tasks::Task theirs = task;
            m_server.server.withState([&](XimssTest::ServerState& state) {
                theirs.uid = quint32(XimssTest::putTask(state, QStringLiteral("alice"), Source,
                    QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo "
                                   "organizer=\"yes\"><uid>m-5</uid><sequence>1</sequence><summary>Theirs</summary>"
                                   "</vtodo></vCalendar></iCalendar>"),
                    int(task.uid)));
            });
            theirs.subject = QStringLiteral("Theirs");
            theirs.sequence = 1u;
            host.store(theirs);
        }
        m_server.server.clearRequests();

        host.setAgent(m_agent.get());
        move->reset();
        move->exec();
        QTRY_VERIFY_WITH_TIMEOUT(move->future().isFinished(), 10000);
        QCOMPARE(thrownClass(move->future()), QStringLiteral("none"));
        QVERIFY(requests().isEmpty());
        QVERIFY(serverTasks(Target).isEmpty());
        const QStringList kept = serverTasks(Source);
        QCOMPARE(kept.size(), changedThere ? 1 : 0);
        QVERIFY(!changedThere || kept[0].contains(QStringLiteral("Theirs")));
        QCOMPARE(host.told, QStringList { told });
        QVERIFY(host.stored().isEmpty());
        // The copy shown in the target list and the task taken out of the source list are back
        // as the server holds them.
        QCOMPARE(host.views.filter(QRegularExpression(QStringLiteral("^do "))).size(),
            host.views.filter(QRegularExpression(QStringLiteral("^undo "))).size());
    }

    // The client dies after both steps went out but before the move's row went: after the
    // restart the source task is gone from the tables and its copy is in the target list, so
    // the move counts as done, sends nothing and drops its row (it failed for good before).
    void moveWhoseStepsWentOutBeforeAKillCountsAsDone()
    {
        MoveActionPayload stored;
        QString copy;
        quint32 uid = 0;
        {
            Host first(m_tasksDb, m_agent.get());
            const Tasks::Task task = put(QStringLiteral("m-4"));
            uid = task.uid;
            first.store(task);
            auto move = MoveAction::Create(first, MoveActionPayload { QString(), Source, Target, task.uid });
            move->saveToDatabase();
            runUntilPublished(first, *move);
            first.arrive(copyUid(*move));
            QTRY_VERIFY_WITH_TIMEOUT(move->future().isFinished(), 10000);
            QCOMPARE(thrownClass(move->future()), QStringLiteral("none"));
            // Killed before the removal of its row reached the file.
            move->saveToDatabase();
            stored = first.stored().value(0);
            copy = copyUid(*move);
        }
        QVERIFY(serverTasks(Source).isEmpty());
        QCOMPARE(serverTasks(Target).size(), 1);
        // The task reader took the cancelled task out of the tables.
        QVERIFY(Tasks::TaskDbProvider(m_tasksDb).removeByUid(Source, int(uid)));
        m_server.server.clearRequests();

        Host restarted(m_tasksDb, m_agent.get());
        restarted.shown.insert(Target + QLatin1Char('|') + copy);
        QCOMPARE(restarted.stored().size(), 1);
        auto again = MoveAction::Create(restarted, stored);
        again->exec();
        QTRY_VERIFY_WITH_TIMEOUT(again->future().isFinished(), 10000);
        QCOMPARE(thrownClass(again->future()), QStringLiteral("none"));
        QVERIFY(requests().isEmpty());
        QVERIFY(restarted.views.isEmpty());
        QVERIFY(restarted.stored().isEmpty());
        QCOMPARE(serverTasks(Target).size(), 1);
    }

    // The move names the task by a message UID that is not the task's first one (it followed a
    // publish that stored the task again). A queued edit of the task went out, the list stored
    // the new version and dropped the one the row names, and the client was killed before the
    // row followed. After the restart the edit, found done, tells the move the new message UID
    // (or, its row gone already, tells nothing): the move moves the edited task, once.
    void moveWhoseRowMissedAnEditBeforeAKillFollowsItAfterTheRestart_data()
    {
        QTest::addColumn<bool>("editTells");
        QTest::newRow("the edit tells the new message UID") << true;
        QTest::newRow("nothing tells it") << false;
    }

    void moveWhoseRowMissedAnEditBeforeAKillFollowsItAfterTheRestart()
    {
        QFETCH(bool, editTells);
        MoveActionPayload stored;
        Tasks::Task edited;
        {
            Host first(m_tasksDb, m_agent.get());
            const Tasks::Task made = put(QStringLiteral("m-5"));
            const Tasks::Task named = putVersion(made, QStringLiteral("Task m-5"));
            QVERIFY(named.uid != named.origUid);
            first.store(named);
            auto move = MoveAction::Create(first, MoveActionPayload { QString(), Source, Target, named.uid });
            QTRY_COMPARE_WITH_TIMEOUT(move->taskKey(), named.taskUid, 10000);
            move->saveToDatabase();
            first.settle();
            edited = putVersion(named, QStringLiteral("Task m-5, edited"));
            QVERIFY(Tasks::TaskDbProvider(m_tasksDb).removeByUid(Source, int(named.uid)));
            first.store(edited);
            stored = first.stored().value(0);
        }
        m_server.server.clearRequests();

        Host restarted(m_tasksDb, m_agent.get());
        const QList<MoveActionPayload> pending = restarted.stored();
        QCOMPARE(pending.size(), 1);
        auto again = MoveAction::Create(restarted, pending[0]);
        restarted.settle();
        if (editTells) {
            again->followStoredTask(Source, edited.taskUid, edited.uid);
            restarted.settle();
            QCOMPARE(restarted.stored().value(0).uid, edited.uid);
        }
        runUntilPublished(restarted, *again);
        restarted.arrive(copyUid(*again));
        QTRY_VERIFY_WITH_TIMEOUT(again->future().isFinished(), 10000);
        QCOMPARE(thrownClass(again->future()), QStringLiteral("none"));
        QVERIFY(serverTasks(Source).isEmpty());
        const QStringList moved = serverTasks(Target);
        QCOMPARE(moved.size(), 1);
        QVERIFY(moved[0].contains(QStringLiteral("Task m-5, edited")));
        QCOMPARE(requests(), QStringList({ QStringLiteral("calendarPublish"), QStringLiteral("calendarCancel") }));
        QVERIFY(restarted.stored().isEmpty());
    }
};

QTEST_MAIN(TestMoveAction)
#include "tst_moveaction.moc"
