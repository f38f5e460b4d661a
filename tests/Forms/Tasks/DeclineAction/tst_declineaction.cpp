// The decline action against the loopback server, with its pending row in a real tasks
// database: a stored task leaves the views at once and is declined in its list's calendar; a
// request that arrived by mail is answered without a calendar; a failure brings the task back,
// and a stored decline runs once after a restart.

#include "../Support/TaskActionTestHost.h"
#include "../Support/TaskActionTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/Database/TaskDbProviderAsync.h"
#include "Forms/Tasks/OfflineActions/DeclineAction.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Database/TaskDbProvider.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

const QString List = QStringLiteral("Tasks");

QString thrownClass(const QFuture<void>& future)
{
    try {
        QFuture<void>(future).waitForFinished();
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
    options.applied = QStringLiteral("out");
    options.reverted = QStringLiteral("back");
    options.removal = [](const QString& mailbox, quint32 uid) { return QStringLiteral("%1/%2").arg(mailbox).arg(uid); };
    options.readsStoredTasks = true;
    return options;
}

/// The task side of one client run: the agent, the decline table on the tasks database, the
/// stored tasks (read as the task bridge reads them) and a task list that records what the
/// actions take out and put back.
class Host : public TaskActionTest::Host<DeclineActionDbProviderAsync>
{
public:
    Host(const QSqlDatabase& db, XIMSSAgent* agent)
        : TaskActionTest::Host<DeclineActionDbProviderAsync>(db, agent, hostOptions())
    {
    }
};

} // namespace

class TestDeclineAction : public QObject, protected TaskActionFixture
{
    Q_OBJECT

    /// Puts an assigned task into the list on the server and returns it as the local tables hold it.
    Tasks::Task put(const QString& taskUid)
    {
        int uid = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            uid = XimssTest::putTask(state, QStringLiteral("alice"), List,
                QStringLiteral("<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\"><vtodo>"
                               "<uid>%1</uid><summary>Task %1</summary></vtodo></vCalendar></iCalendar>")
                    .arg(taskUid));
        });
        Tasks::Task task;
        task.mailbox = List;
        task.uid = quint32(uid);
        task.origUid = quint32(uid);
        task.taskUid = taskUid;
        task.subject = QStringLiteral("Task ") + taskUid;
        task.organizer = Tasks::User { QStringLiteral("bob@example.test"), QStringLiteral("Bob") };
        return task;
    }
    int serverTaskCount()
    {
        int count = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            count = state.findAccount(QStringLiteral("alice"))->mail.find(List)->messages.size();
        });
        return count;
    }
    /// The "calendarDecline" elements sent, as XML text.
    QStringList declines() const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarDecline")) {
                    out << QString::fromUtf8(element.toXml());
                }
            }
        }
        return out;
    }
    static void run(DeclineAction& action)
    {
        action.exec();
        QTRY_VERIFY_WITH_TIMEOUT(action.future().isFinished(), 10000);
    }

private Q_SLOTS:
    void initTestCase() { startServer(QStringLiteral("decline-accounts")); }

    void init() { startRun({ List }); }

    void cleanup() { endRun(); }

    // A stored task leaves the views at once and its list on the server; the comment stays out
    // of a decline inside a calendar.
    void declineOfAStoredTaskRemovesItInItsCalendar()
    {
        Host host(m_tasksDb, m_agent.get());
        const Tasks::Task task = put(QStringLiteral("d-1"));
        host.storeTask(task);
        DeclineActionPayload payload;
        payload.object = DeclineExistingObjectData { List, task.uid };
        payload.comment = QStringLiteral("No time");
        auto action = DeclineAction::Create(host, payload);
        QCOMPARE(action->uuid().size(), 36);
        QCOMPARE(host.views, QStringList { QStringLiteral("out Tasks/%1").arg(task.uid) });
        action->saveToDatabase();
        run(*action);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
        QCOMPARE(serverTaskCount(), 0);
        const QStringList sent = declines();
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].contains(QStringLiteral("calendar=\"")));
        QVERIFY(sent[0].contains(QStringLiteral("<uid>d-1</uid>")));
        QVERIFY(!sent[0].contains(QStringLiteral("replyComment")));
        QCOMPARE(host.views.size(), 1);
        QVERIFY(host.stored().isEmpty());
    }

    // A request that arrived by mail is answered in no calendar: as the assignee with the
    // request's organiser, or as the organiser refusing an attendee's counter-proposal.
    void declineOfARequestByMail_data()
    {
        QTest::addColumn<bool>("counter");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("organizer");
        QTest::newRow("request") << false << "REQUEST"
                                 << "bob@example.test";
        QTest::newRow("counter-proposal") << true << "COUNTER"
                                          << "alice";
    }
    void declineOfARequestByMail()
    {
        QFETCH(bool, counter);
        QFETCH(QString, method);
        QFETCH(QString, organizer);
        Host host(m_tasksDb, m_agent.get());
        DeclineActionPayload payload;
        payload.object = DeclineIncomingRequestData { QStringLiteral("bob@example.test"), QStringLiteral("Bob"),
            QStringLiteral("Report"), QStringLiteral("r-1"), counter };
        payload.comment = QStringLiteral("Not <me> & not now");
        auto action = DeclineAction::Create(host, payload);
        QVERIFY(host.views.isEmpty());
        run(*action);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
        const QStringList sent = declines();
        QCOMPARE(sent.size(), 1);
        QVERIFY2(!sent[0].contains(QStringLiteral("calendar=")), qPrintable(sent[0]));
        QVERIFY2(sent[0].contains(QStringLiteral("method=\"%1\"").arg(method)), qPrintable(sent[0]));
        QVERIFY2(sent[0].contains(organizer), qPrintable(sent[0]));
        QVERIFY2(sent[0].contains(QStringLiteral("<replyComment>Not &lt;me&gt; &amp; not now</replyComment>")),
            qPrintable(sent[0]));
    }

    // A stored task the local tables no longer hold counts as declined, without a request.
    void declineOfATaskNoLongerStoredCountsAsDone()
    {
        Host host(m_tasksDb, m_agent.get());
        DeclineActionPayload payload;
        payload.object = DeclineExistingObjectData { List, 12 };
        auto action = DeclineAction::Create(host, payload);
        action->saveToDatabase();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Object is not in database")));
        run(*action);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
        QVERIFY(declines().isEmpty());
        QVERIFY(host.stored().isEmpty());
    }

    // Offline the decline fails in a way that lets it run again and brings the task back; the
    // stored decline outlives the client and runs after the restart; run once more (the server
    // already applied it) it still counts as done.
    void storedDeclineRunsOnceAfterARestart()
    {
        const Tasks::Task task = put(QStringLiteral("d-2"));
        DeclineActionPayload payload;
        payload.object = DeclineExistingObjectData { List, task.uid };
        {
            Host offline(m_tasksDb, nullptr);
            offline.store(task);
            auto action = DeclineAction::Create(offline, payload);
            payload.uuid = action->uuid();
            action->saveToDatabase();
            QTest::ignoreMessage(QtInfoMsg,
                QRegularExpression(QStringLiteral("Calendar operation interrupted; it runs again once connected.")));
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Operation: 'calendarDecline'")));
            run(*action);
            QVERIFY(!action->isFatal());
            QCOMPARE(offline.views,
                (QStringList {
                    QStringLiteral("out Tasks/%1").arg(task.uid), QStringLiteral("back Tasks/%1").arg(task.uid) }));
            QCOMPARE(serverTaskCount(), 1);
            QCOMPARE(offline.stored().size(), 1);
        }

        Host restarted(m_tasksDb, m_agent.get());
        restarted.store(task);
        const QList<DeclineActionPayload> pending = restarted.stored();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].uuid, payload.uuid);
        auto again = DeclineAction::Create(restarted, pending[0]);
        run(*again);
        QCOMPARE(thrownClass(again->future()), QStringLiteral("none"));
        QCOMPARE(serverTaskCount(), 0);
        QVERIFY(restarted.stored().isEmpty());

        again->saveToDatabase();
        again->reset();
        run(*again);
        QCOMPARE(thrownClass(again->future()), QStringLiteral("none"));
        QCOMPARE(serverTaskCount(), 0);
        QVERIFY(restarted.stored().isEmpty());
    }
};

QTEST_MAIN(TestDeclineAction)
#include "tst_declineaction.moc"
