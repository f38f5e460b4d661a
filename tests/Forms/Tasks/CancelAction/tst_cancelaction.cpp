// The cancel action against the loopback server, with its pending row in a real tasks
// database: the task leaves the views at once, the cancel runs in the list's calendar, a
// refusal brings the task back, and a stored cancel runs after a restart as the user asked.

#include "../Support/TaskActionTestHost.h"
#include "../Support/TaskActionTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/Tasks/OfflineActions/CancelAction.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Database/TaskDbProvider.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

const QString List = QStringLiteral("Tasks");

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
    options.applied = QStringLiteral("out");
    options.reverted = QStringLiteral("back");
    options.removal = [](const QString& mailbox, quint32 uid) { return QStringLiteral("%1/%2").arg(mailbox).arg(uid); };
    return options;
}

/// The task side of one client run: the agent, the cancel table on the tasks database and a
/// task list that records what the actions take out and put back.
class Host : public TaskActionTest::Host<CancelActionDbProviderAsync>
{
public:
    Host(const QSqlDatabase& db, XIMSSAgent* agent, bool readsStoredTasks = false)
        : TaskActionTest::Host<CancelActionDbProviderAsync>(db, agent, [readsStoredTasks]() {
            TaskActionTest::HostOptions options = hostOptions();
            options.readsStoredTasks = readsStoredTasks;
            return options;
        }())
    {
    }
};

} // namespace

class TestCancelAction : public QObject, protected TaskActionFixture
{
    Q_OBJECT

    /// Stores the task @p uid on the server; with @p origUid a new version of that object.
    int put(const QString& uid, const QString& summary = QString(), int origUid = 0)
    {
        int stored = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            stored = XimssTest::putTask(state, QStringLiteral("alice"), List,
                QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                               "<uid>%1</uid><summary>%2</summary><attendee CN=\"Bob\" PARTSTAT=\"NEEDS-ACTION\">"
                               "MAILTO:bob@example.test</attendee></vtodo></vCalendar></iCalendar>")
                    .arg(uid, summary.isEmpty() ? QStringLiteral("Task %1").arg(uid) : summary),
                origUid);
        });
        return stored;
    }
    int serverTaskCount()
    {
        int count = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            count = state.findAccount(QStringLiteral("alice"))->mail.find(List)->messages.size();
        });
        return count;
    }
    int calendarRequestCount() const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name().startsWith(QLatin1String("calendar")) ? 1 : 0;
            }
        }
        return count;
    }
    QStringList cancelRequests() const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarCancel")) {
                    out << QStringLiteral("UID=%1 sendRequests=%2")
                               .arg(element.attribute(QStringLiteral("UID")),
                                   element.attribute(QStringLiteral("sendRequests")));
                }
            }
        }
        return out;
    }
    /// Runs the action to its end.
    static void run(CancelAction& action)
    {
        action.exec();
        QTRY_VERIFY_WITH_TIMEOUT(action.future().isFinished(), 10000);
    }

private Q_SLOTS:
    void initTestCase() { startServer(QStringLiteral("cancel-accounts")); }

    void init() { startRun({ List }); }

    void cleanup() { endRun(); }

    void cancelTakesTheTaskOutAndRemovesItOnTheServer()
    {
        const int uid = put(QStringLiteral("t-1"));
        Host host(m_tasksDb, m_agent.get());
        auto action = CancelAction::Create(host, CancelActionPayload { QString(), List, quint32(uid) });
        QCOMPARE(action->uuid().size(), 36);
        QCOMPARE(host.views, QStringList { QStringLiteral("out Tasks/%1").arg(uid) });
        action->saveToDatabase();
        host.settle();
        QCOMPARE(host.stored().size(), 1);

        QTest::ignoreMessage(
            QtInfoMsg, qPrintable(QStringLiteral("[TasksUi::CancelAction (%1)]: Executing...").arg(action->uuid())));
        QTest::ignoreMessage(QtInfoMsg,
            qPrintable(QStringLiteral("[TasksUi::CancelAction (%1)]: Job is done, removing action from the queue.")
                           .arg(action->uuid())));
        run(*action);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
        QCOMPARE(serverTaskCount(), 0);
        QCOMPARE(cancelRequests(), QStringList { QStringLiteral("UID=%1 sendRequests=").arg(uid) });
        // The assignee hears of it.
        QCOMPARE(schedulingMails(QStringLiteral("bob")), QStringList { QStringLiteral("CANCEL Task t-1") });
        QCOMPARE(host.views.size(), 1);
        QVERIFY(host.stored().isEmpty());
    }

    void refusedCancelBringsTheTaskBack()
    {
        Host host(m_tasksDb, m_agent.get());
        auto action = CancelAction::Create(host, CancelActionPayload { QString(), QStringLiteral("Nowhere"), 5 });
        action->saveToDatabase();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Calendar operation failed!")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Operation: 'calendarOpen'")));
        run(*action);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("CalendarOpen::MailboxDoesNotExist"));
        QVERIFY(action->isFatal());
        QCOMPARE(host.views, (QStringList { "out Nowhere/5", "back Nowhere/5" }));
        // The row stays for the user to see what failed.
        QCOMPARE(host.stored().size(), 1);
    }

    void cancelWithoutTargetFailsWithoutRequest_data()
    {
        QTest::addColumn<QString>("mailbox");
        QTest::addColumn<quint32>("uid");
        QTest::newRow("no message UID") << List << 0u;
        QTest::newRow("no list") << QString() << 4u;
        QTest::newRow("UID beyond the server's range") << List << 3000000000u;
    }
    void cancelWithoutTargetFailsWithoutRequest()
    {
        QFETCH(QString, mailbox);
        QFETCH(quint32, uid);
        Host host(m_tasksDb, m_agent.get());
        auto action = CancelAction::Create(host, CancelActionPayload { QString(), mailbox, uid });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names no task")));
        action->exec();
        QVERIFY(action->future().isFinished());
        QCOMPARE(thrownClass(action->future()), QStringLiteral("ObjectNotFound"));
        QCOMPARE(host.views.size(), 2);
        QCOMPARE(calendarRequestCount(), 0);
    }

    // A cancel of a task whose version the server no longer has under the message UID the
    // cancel names (stored again under a new one). A later version in the list is another
    // device's change: it is kept, shown again, and the user is told, so that neither change is
    // lost silently. The version the user removed (or an older one) under a new UID, as this
    // client's own queued edit leaves it, is cancelled there. A task the list no longer holds
    // leaves the cancel done. A list that holds only the old message (not read since) cannot
    // tell a removal there from another device's edit: the cancel runs again after the next
    // listing, and a listing that still holds the old message leaves it done.
    void aCancelOfATaskStoredAgainGoesByTheVersion_data()
    {
        // The list's copy: "" none, else "<sequence> <subject> <old|new message UID>".
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QStringList>("cancelled"); // the message UIDs cancels named
        QTest::addColumn<int>("serverAfter");
        QTest::addColumn<bool>("shownAgain");
        QTest::addColumn<QString>("told");
        // The list's copy the listing after the first run brings ("" the first run's end holds).
        QTest::addColumn<QString>("listedNext");
        const QString kept = QStringLiteral("Changed on another device: Theirs: this removal was not carried out; the "
                                            "version of another device is kept.");
        QTest::newRow("another device's edit") << "1 Theirs new" << QStringList { "old" } << 1 << true << kept << "";
        QTest::newRow("this client's own version") << "0 Mine new" << QStringList { "old", "new" } << 0 << false << ""
                                                   << "";
        QTest::newRow("removed on another device too") << "" << QStringList { "old" } << 1 << false << ""
                                                       << "";
        QTest::newRow("another device's edit, the list not read since")
            << "0 Task old" << QStringList { "old", "old" } << 1 << true << kept << "1 Theirs new";
        QTest::newRow("the old message, listed again")
            << "0 Task old" << QStringList { "old", "old" } << 1 << false << ""
            << "0 Task old";
    }
    void aCancelOfATaskStoredAgainGoesByTheVersion()
    {
        QFETCH(QString, listed);
        QFETCH(QStringList, cancelled);
        QFETCH(int, serverAfter);
        QFETCH(bool, shownAgain);
        QFETCH(QString, told);
        QFETCH(QString, listedNext);
        const int uid = put(QStringLiteral("t-3"));
        const int again = put(QStringLiteral("t-3"), QStringLiteral("Again"), uid);
        QVERIFY(again > uid);
        const auto uidOf = [&](const QString& which) { return which == QLatin1String("new") ? again : uid; };
        Host host(m_tasksDb, m_agent.get(), true);
        const auto list = [&](const QString& copyText) {
            Tasks::Task copy;
            copy.mailbox = List;
            copy.taskUid = QStringLiteral("t-3");
            copy.sequence = copyText.section(QLatin1Char(' '), 0, 0).toUInt();
            copy.subject = copyText.section(QLatin1Char(' '), 1, 1);
            copy.uid = quint32(uidOf(copyText.section(QLatin1Char(' '), 2)));
            copy.origUid = quint32(uid);
            host.store(copy);
        };
        if (!listed.isEmpty()) {
            list(listed);
        }
        auto action = CancelAction::Create(
            host, CancelActionPayload { QString(), List, quint32(uid), std::nullopt, QStringLiteral("t-3"), 0u });
        action->saveToDatabase();
        if (!listedNext.isEmpty()) {
            // Not told yet, the row kept, and run again once the list was read.
            QTest::ignoreMessage(QtInfoMsg,
                QRegularExpression(QStringLiteral("Calendar operation interrupted; it runs again once connected.")));
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Operation: 'calendarCancel'")));
            run(*action);
            QCOMPARE(thrownClass(action->future()), QStringLiteral("calendarCancel 499"));
            QVERIFY(!action->isFatal());
            QVERIFY(host.told.isEmpty());
            QCOMPARE(host.stored().size(), 1);
            if (listedNext.endsWith(QLatin1String(" new"))) {
                QVERIFY(Tasks::TaskDbProvider(m_tasksDb).removeByUid(List, uid));
            }
            list(listedNext);
            action->reset();
        }
        run(*action);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
        QStringList requests;
        for (const QString& which : cancelled) {
            requests << QStringLiteral("UID=%1 sendRequests=").arg(uidOf(which));
        }
        QCOMPARE(cancelRequests(), requests);
        QCOMPARE(serverTaskCount(), serverAfter);
        const QString out = QStringLiteral("out Tasks/%1").arg(uid);
        QCOMPARE(host.views,
            shownAgain ? (QStringList { out, QStringLiteral("back Tasks/%1").arg(uid) }) : QStringList { out });
        QCOMPARE(host.told, told.isEmpty() ? QStringList() : QStringList { told });
        QVERIFY(host.stored().isEmpty());
    }

    // Offline the cancel fails in a way that lets it run again; stored, it outlives the client
    // and goes out after the restart without notices, as the user chose; run once more (a
    // replay of a cancel the server already applied) it counts as done.
    void storedCancelRunsOnceAfterARestart()
    {
        const int uid = put(QStringLiteral("t-2"));
        QString uuid;
        {
            Host offline(m_tasksDb, nullptr);
            auto action = CancelAction::Create(offline, CancelActionPayload { QString(), List, quint32(uid), false });
            uuid = action->uuid();
            action->saveToDatabase();
            QTest::ignoreMessage(QtInfoMsg,
                QRegularExpression(QStringLiteral("Calendar operation interrupted; it runs again once connected.")));
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Operation: 'calendarCancel'")));
            run(*action);
            QVERIFY(!action->isFatal());
            QCOMPARE(serverTaskCount(), 1);
            offline.settle();
        }

        Host restarted(m_tasksDb, m_agent.get());
        const QList<CancelActionPayload> pending = restarted.stored();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].uuid, uuid);
        auto again = CancelAction::Create(restarted, pending[0]);
        run(*again);
        QCOMPARE(thrownClass(again->future()), QStringLiteral("none"));
        QCOMPARE(serverTaskCount(), 0);
        QCOMPARE(cancelRequests(), QStringList { QStringLiteral("UID=%1 sendRequests=no").arg(uid) });
        QVERIFY(schedulingMails(QStringLiteral("bob")).isEmpty());
        QVERIFY(restarted.stored().isEmpty());

        // The same cancel replayed (it went out, but the client died before it removed its row).
        again->saveToDatabase();
        again->reset();
        run(*again);
        QCOMPARE(thrownClass(again->future()), QStringLiteral("none"));
        QVERIFY(restarted.stored().isEmpty());
    }
};

QTEST_MAIN(TestCancelAction)
#include "tst_cancelaction.moc"
