// The accept action against the loopback server, with its pending row in a real tasks
// database: an invitation or a stored task is shown at once, accepted in its list's calendar
// with the user's status and reply choice, and the action ends when the server's copy arrives,
// or fails when the task cannot be read or its copy does not come back in time.

#include "../Support/TaskActionTestHost.h"
#include "../Support/TaskActionTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Forms/Tasks/OfflineActions/AcceptAction.h"
#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Mail/EMail.h"
#include "Mimetic/EMailFactory.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

const QString List = QStringLiteral("Tasks");

QString invitation(const QString& taskUid)
{
    return QStringLiteral(
        "<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\"><vtodo>"
        "<uid>%1</uid><summary>Task %1</summary>"
        "<organizer CN=\"Bob\">MAILTO:bob@example.test</organizer><attendee CN=\"Alice\" "
        "PARTSTAT=\"NEEDS-ACTION\">MAILTO:alice@example.test</attendee></vtodo></vCalendar></iCalendar>")
        .arg(taskUid);
}

QString thrownClass(const QFuture<void>& future)
{
    try {
        QFuture<void>(future).waitForFinished();
    } catch (const ObjectNotFound&) {
        return QStringLiteral("ObjectNotFound");
    } catch (const TaskNotArrived&) {
        return QStringLiteral("TaskNotArrived");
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
    options.showing = [](const Tasks::Task& task, bool replaces) {
        return QStringLiteral("%1 %2 %3").arg(replaces ? "edit" : "new", task.mailbox, task.taskUid);
    };
    return options;
}

/// The task side of one client run: the agent, the accept table on the tasks database, the
/// stored tasks, the task lists' changes and the callbacks that wait for arriving tasks.
class Host : public TaskActionTest::Host<AcceptActionDbProviderAsync>
{
public:
    Host(const QSqlDatabase& db, XIMSSAgent* agent)
        : TaskActionTest::Host<AcceptActionDbProviderAsync>(db, agent, hostOptions())
    {
    }
};

} // namespace

class TestAcceptAction : public QObject, protected TaskActionFixture
{
    Q_OBJECT

    QStringList serverTasks()
    {
        QStringList out;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message : state.findAccount(QStringLiteral("alice"))->mail.find(List)->messages) {
                out << QString::fromUtf8(message.raw);
            }
        });
        return out;
    }
    QStringList accepts() const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("calendarAccept")) {
                    out << QString::fromUtf8(element.toXml());
                }
            }
        }
        return out;
    }
    static void runUntilAccepted(Host& /*host*/, AcceptAction& action)
    {
        action.exec();
        QTRY_VERIFY_WITH_TIMEOUT(action.future().isFinished() || action.awaitsServerCopy(), 10000);
    }
    static AcceptActionPayload invited(const QString& taskUid)
    {
        AcceptActionPayload p;
        p.mailbox = List;
        p.partstat = Kestrune::Calendars::Accepted;
        p.replyComment = QStringLiteral("On it");
        p.object = invitation(taskUid);
        return p;
    }

private Q_SLOTS:
    void initTestCase() { startServer(QStringLiteral("accept-accounts")); }

    void init() { startRun({ List }); }

    void cleanup() { endRun(); }

    // An invitation is shown at once, accepted with the status, reply and comment the user
    // chose, and the row goes only when the server's copy arrived.
    void acceptedInvitationEndsWhenTheServerCopyArrives()
    {
        Host host(m_tasksDb, m_agent.get());
        auto action = AcceptAction::Create(host, invited(QStringLiteral("a-1")));
        QTRY_COMPARE_WITH_TIMEOUT(host.views, QStringList { QStringLiteral("do new Tasks a-1") }, 10000);
        action->saveToDatabase();
        runUntilAccepted(host, *action);
        QVERIFY(!action->future().isFinished());
        const QStringList sent = accepts();
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent[0].contains(QStringLiteral("PARTSTAT=\"ACCEPTED\"")), qPrintable(sent[0]));
        QVERIFY2(sent[0].contains(QStringLiteral("sendReply=\"yes\"")), qPrintable(sent[0]));
        QVERIFY2(sent[0].contains(QStringLiteral("<replyComment>On it</replyComment>")), qPrintable(sent[0]));
        QVERIFY2(sent[0].contains(QStringLiteral("method=\"REQUEST\"")), qPrintable(sent[0]));
        QCOMPARE(serverTasks().size(), 1);
        QCOMPARE(host.stored().size(), 1);
        // The organiser hears of the answer.
        QCOMPARE(schedulingMails(QStringLiteral("bob")), QStringList { QStringLiteral("REPLY Task a-1 ACCEPTED") });

        host.arrive(QStringLiteral("a-1"));
        QTRY_VERIFY_WITH_TIMEOUT(action->future().isFinished(), 10000);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
        QCOMPARE(host.views.last(), QStringLiteral("undo new Tasks a-1"));
        QVERIFY(host.stored().isEmpty());
    }

    // The organiser's reply mail says who answered, by name, and what was answered to which
    // task, in the language of the answering user: not "Task REPLY" from a bare address.
    void theReplyMailNamesTheAnswerTheTaskAndTheUser_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("partstat");
        QTest::addColumn<QString>("subject");
        QTest::newRow("accepted") << QString() << int(Kestrune::Calendars::Accepted) << "Accepted: Task r-1";
        QTest::newRow("tentative in German")
            << "German" << int(Kestrune::Calendars::Tentative) << QString::fromUtf8("Vorläufig: Task r-1");
        QTest::newRow("accepted in Russian")
            << "Russian" << int(Kestrune::Calendars::Accepted) << QString::fromUtf8("Принята: Task r-1");
    }
    void theReplyMailNamesTheAnswerTheTaskAndTheUser()
    {
        QFETCH(QString, language);
        QFETCH(int, partstat);
        QFETCH(QString, subject);
        QString realName;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            realName = alice->realName;
            alice->prefs.remove(QStringLiteral("Language"));
            if (!language.isEmpty()) {
                alice->prefs.insert(
                    QStringLiteral("Language"), XimssTest::XmlElement(QStringLiteral("Language")).setText(language));
            }
        });
        QVERIFY(!realName.isEmpty());
        Host host(m_tasksDb, m_agent.get());
        AcceptActionPayload p = invited(QStringLiteral("r-1"));
        p.partstat = Kestrune::Calendars::Partstat(partstat);
        auto action = AcceptAction::Create(host, p);
        QTRY_VERIFY_WITH_TIMEOUT(!host.views.isEmpty(), 10000);
        runUntilAccepted(host, *action);
        QTRY_COMPARE_WITH_TIMEOUT(schedulingMails(QStringLiteral("bob")).size(), 1, 10000);
        Kestrune::Mail::EMail reply;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            reply = EMailFactory::create(
                state.findAccount(QStringLiteral("bob"))->mail.find(QStringLiteral("INBOX"))->messages.first().raw);
        });
        QCOMPARE(reply.getSubject(), subject);
        QCOMPARE(reply.getFrom().getPeer(), QStringLiteral("alice@example.test"));
        QCOMPARE(reply.getFrom().getRealName(), realName);
        host.arrive(QStringLiteral("r-1"));
        QTRY_VERIFY_WITH_TIMEOUT(action->future().isFinished(), 10000);
    }

    // A task already in the list is exchanged in the views; a stored one is sent with the
    // completion the user set and without a reply when the user chose none.
    void acceptOfAStoredTaskSendsTheNewCompletion()
    {
        Host host(m_tasksDb, m_agent.get());
        Tasks::Task stored;
        stored.mailbox = List;
        stored.uid = 3;
        stored.taskUid = QStringLiteral("a-2");
        stored.subject = QStringLiteral("Stored");
        stored.completed = 0;
        host.tasks << stored;
        AcceptActionPayload p;
        p.mailbox = List;
        p.partstat = Kestrune::Calendars::Completed;
        p.sendReply = false;
        p.object = AcceptExistingObjectData { List, 3, 100, QStringLiteral("a-2") };
        auto action = AcceptAction::Create(host, p);
        QTRY_COMPARE_WITH_TIMEOUT(host.views, QStringList { QStringLiteral("do edit Tasks a-2") }, 10000);
        QCOMPARE(action->task().completed, std::optional<quint8>(100));
        runUntilAccepted(host, *action);
        const QStringList sent = accepts();
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent[0].contains(QStringLiteral("PARTSTAT=\"COMPLETED\"")), qPrintable(sent[0]));
        QVERIFY2(sent[0].contains(QStringLiteral("sendReply=\"no\"")), qPrintable(sent[0]));
        QVERIFY2(!sent[0].contains(QStringLiteral("replyComment")), qPrintable(sent[0]));
        QVERIFY2(sent[0].contains(QStringLiteral("100")), qPrintable(sent[0]));

        // The same invitation accepted again while it is in the list replaces it in the views.
        host.tasks << Tasks::Task { List, 4, 4, QStringLiteral("a-3") };
        auto again = AcceptAction::Create(host, invited(QStringLiteral("a-3")));
        QTRY_COMPARE_WITH_TIMEOUT(host.views.last(), QStringLiteral("do edit Tasks a-3"), 10000);
    }

    // A task that cannot be read is rejected with a clear error, the action ends and nothing
    // is sent, so the queue goes on.
    void unreadableTaskFailsWithoutRequest_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored task gone") << true;
        QTest::newRow("invitation without a task") << false;
    }
    void unreadableTaskFailsWithoutRequest()
    {
        QFETCH(bool, stored);
        Host host(m_tasksDb, m_agent.get());
        AcceptActionPayload p;
        p.mailbox = List;
        p.partstat = Kestrune::Calendars::Accepted;
        if (stored) {
            p.object = AcceptExistingObjectData { List, 9, 100, QString() };
        } else {
            p.object = QStringLiteral("<iCalendar/>");
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("holds no task")));
        }
        auto action = AcceptAction::Create(host, p);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read")));
        action->exec();
        QTRY_VERIFY_WITH_TIMEOUT(action->future().isFinished(), 10000);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("ObjectNotFound"));
        QVERIFY(host.views.isEmpty());
        QVERIFY(accepts().isEmpty());
    }

    // A stored task's accept that went out in a run killed before its row went: the server has
    // stored the task again under a new message UID, so the old one cannot be read. The accept
    // is done, not failed; without the task's iCalendar UID (a row from before it was kept)
    // there is no telling, and the clear error stays.
    void anAcceptAnsweredInAnEarlierRunCountsAsDone_data()
    {
        QTest::addColumn<QString>("keptTaskUid");
        QTest::addColumn<bool>("done");
        QTest::newRow("iCalendar UID kept") << QStringLiteral("a-9") << true;
        QTest::newRow("row without it") << QString() << false;
    }
    void anAcceptAnsweredInAnEarlierRunCountsAsDone()
    {
        QFETCH(QString, keptTaskUid);
        QFETCH(bool, done);
        Host host(m_tasksDb, m_agent.get());
        host.tasks << Tasks::Task { List, 12, 12, QStringLiteral("a-9") };
        AcceptActionPayload p;
        p.mailbox = List;
        p.partstat = Kestrune::Calendars::Completed;
        p.object = AcceptExistingObjectData { List, 9, 100, keptTaskUid };
        auto action = AcceptAction::Create(host, p);
        action->saveToDatabase();
        if (!done) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read")));
        }
        action->exec();
        QTRY_VERIFY_WITH_TIMEOUT(action->future().isFinished(), 10000);
        QCOMPARE(thrownClass(action->future()), done ? QStringLiteral("none") : QStringLiteral("ObjectNotFound"));
        QVERIFY(accepts().isEmpty());
    }

    // A stored task's accept that went out in a run killed before its row went, restored from
    // the old version the views held at the start, while this run's synchronisation stored
    // the server's new version with the answer in the list: the accept is done and not sent
    // again (the organiser would get a second reply). A later version without this answer
    // (changed elsewhere) does not stop it.
    void anAcceptTheListHoldsAfterTheRestoreIsNotSentAgain_data()
    {
        QTest::addColumn<int>("copyCompletion");
        QTest::addColumn<int>("sent");
        QTest::newRow("the new version carries the answer") << 100 << 0;
        QTest::newRow("the new version is another one") << 0 << 1;
    }
    void anAcceptTheListHoldsAfterTheRestoreIsNotSentAgain()
    {
        QFETCH(int, copyCompletion);
        QFETCH(int, sent);
        TaskActionTest::HostOptions options = hostOptions();
        options.readsStoredTasks = true;
        TaskActionTest::Host<AcceptActionDbProviderAsync> host(m_tasksDb, m_agent.get(), options);
        host.tasks << Tasks::Task { List, 9, 9, QStringLiteral("a-9") };
        AcceptActionPayload p;
        p.mailbox = List;
        p.partstat = Kestrune::Calendars::Completed;
        p.object = AcceptExistingObjectData { List, 9, 100, QStringLiteral("a-9") };
        auto action = AcceptAction::Create(host, p);
        action->saveToDatabase();
        QTRY_VERIFY_WITH_TIMEOUT(!host.views.isEmpty(), 10000);
        Tasks::Task copy { List, 12, 9, QStringLiteral("a-9") };
        copy.completed = quint8(copyCompletion);
        host.storeTask(copy);
        action->exec();
        QTRY_VERIFY_WITH_TIMEOUT(action->future().isFinished() || action->awaitsServerCopy(), 10000);
        QCOMPARE(accepts().size(), sent);
        if (sent == 0) {
            QCOMPARE(thrownClass(action->future()), QStringLiteral("none"));
            QVERIFY(host.stored().isEmpty());
        }
    }

    // An invitation's answer that the server carries out while the client ends before its
    // answer comes: after the restart the list holds the server's copy with the user's status,
    // so the stored action is done without sending it again and the organiser gets one reply.
    // A different answer than the copy holds still goes out.
    void anAnswerWhoseReplyIsLostIsNotSentAgain_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<QStringList>("repliesAfter");
        QTest::newRow("the copy holds the answer")
            << int(Kestrune::Calendars::Accepted) << QStringList { QStringLiteral("REPLY Task a-6 ACCEPTED") };
        QTest::newRow("the copy holds another answer")
            << int(Kestrune::Calendars::Tentative)
            << QStringList { QStringLiteral("REPLY Task a-6 ACCEPTED"), QStringLiteral("REPLY Task a-6 ACCEPTED") };
    }
    void anAnswerWhoseReplyIsLostIsNotSentAgain()
    {
        QFETCH(int, listed);
        QFETCH(QStringList, repliesAfter);
        {
            Host first(m_tasksDb, m_agent.get());
            // The server carries the answer out at once and holds its reply back for 3 s.
            m_server.server.injectFault(
                XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("calendarAccept")));
            auto action = AcceptAction::Create(first, invited(QStringLiteral("a-6")));
            action->saveToDatabase();
            action->exec();
            QTRY_COMPARE_WITH_TIMEOUT(schedulingMails(QStringLiteral("bob")),
                QStringList { QStringLiteral("REPLY Task a-6 ACCEPTED") }, 10000);
            // The client ends with the answer still on its way.
        }
        // The client ends before the reply; the next start signs in again on the same files.
        m_agent.reset();
        m_server.reset();
        auto info = m_server.record();
        m_agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        m_agent->initializeAccountData(info);
        m_agent->prepareState();
        QTRY_COMPARE_WITH_TIMEOUT(m_agent->state(), XIMSSAgent::Authorized, 10000);
        m_server.server.clearRequests();
        Host restarted(m_tasksDb, m_agent.get());
        // The synchronisation after the restart brought the server's copy into the list.
        Tasks::Task copy { List, 1, 1, QStringLiteral("a-6") };
        copy.participants << Kestrune::Calendars::Attendee(
            Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")),
            Kestrune::Calendars::Partstat(listed));
        restarted.tasks << copy;
        const QList<AcceptActionPayload> pending = restarted.stored();
        QCOMPARE(pending.size(), 1);
        auto again = AcceptAction::Create(restarted, pending[0]);
        again->exec();
        if (listed != int(Kestrune::Calendars::Accepted)) {
            QTRY_VERIFY_WITH_TIMEOUT(again->awaitsServerCopy() || again->future().isFinished(), 10000);
            QCOMPARE(accepts().size(), 1);
            QCOMPARE(schedulingMails(QStringLiteral("bob")), repliesAfter);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(again->future().isFinished(), 10000);
        QCOMPARE(thrownClass(again->future()), QStringLiteral("none"));
        QVERIFY(accepts().isEmpty());
        QCOMPARE(schedulingMails(QStringLiteral("bob")), repliesAfter);
        QVERIFY(restarted.stored().isEmpty());
    }

    // A list's calendar that an earlier run of this session opened and never closed (its
    // client ended first): the server answers the next open "calendar has already been
    // opened", and the action uses the open calendar instead of failing.
    void aCalendarLeftOpenInTheSessionIsUsed()
    {
        Host host(m_tasksDb, m_agent.get());
        std::atomic_bool opened { false };
        QObject receiver;
        m_agent->startTransaction(
            new Kestrune::Calendars::tran_CalendarOpen(List, CalendarOperationExecutor::CalendarName(List), &receiver,
                [&opened](Transaction* transaction) { opened = transaction->isSuccess(); }));
        QTRY_VERIFY_WITH_TIMEOUT(opened, 10000);
        auto action = AcceptAction::Create(host, invited(QStringLiteral("a-7")));
        runUntilAccepted(host, *action);
        QVERIFY2(!action->future().isFinished(), qPrintable(thrownClass(action->future())));
        QCOMPARE(accepts().size(), 1);
        QCOMPARE(serverTasks().size(), 1);
    }

    // The server took the accept but its copy never comes back through a single-task update:
    // the action ends with an error after its time limit instead of holding the queue; the
    // error stays (it is not a broken connection to run again after), and so does its row.
    void missingServerCopyEndsTheActionAfterItsLimit()
    {
        Host host(m_tasksDb, m_agent.get());
        auto action = AcceptAction::Create(host, invited(QStringLiteral("a-4")));
        action->setArrivalLimit(50);
        action->saveToDatabase();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not come back")));
        action->exec();
        QTRY_VERIFY_WITH_TIMEOUT(action->future().isFinished(), 10000);
        QCOMPARE(thrownClass(action->future()), QStringLiteral("TaskNotArrived"));
        QVERIFY(action->isFatal());
        QCOMPARE(host.stored().size(), 1);
    }

    // Offline the accept fails in a way that lets it run again; stored, it outlives the client
    // and goes out after the restart; a replay leaves one task on the server, not two.
    void storedAcceptRunsOnceAfterARestart()
    {
        QString uuid;
        {
            Host offline(m_tasksDb, nullptr);
            auto action = AcceptAction::Create(offline, invited(QStringLiteral("a-5")));
            uuid = action->uuid();
            action->saveToDatabase();
            QTest::ignoreMessage(QtInfoMsg,
                QRegularExpression(QStringLiteral("Calendar operation interrupted; it runs again once connected.")));
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Operation: 'calendarAccept'")));
            runUntilAccepted(offline, *action);
            QVERIFY(action->future().isFinished());
            QVERIFY(!action->isFatal());
            QCOMPARE(offline.stored().size(), 1);
        }
        Host restarted(m_tasksDb, m_agent.get());
        const QList<AcceptActionPayload> pending = restarted.stored();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].uuid, uuid);
        QCOMPARE(pending[0].replyComment, std::optional<QString>(QStringLiteral("On it")));
        auto again = AcceptAction::Create(restarted, pending[0]);
        runUntilAccepted(restarted, *again);
        auto replay = AcceptAction::Create(restarted, pending[0]);
        runUntilAccepted(restarted, *replay);
        QCOMPARE(serverTasks().size(), 1);
        restarted.arrive(QStringLiteral("a-5"));
        QTRY_VERIFY_WITH_TIMEOUT(replay->future().isFinished(), 10000);
        QCOMPARE(thrownClass(replay->future()), QStringLiteral("none"));
        QVERIFY(restarted.stored().isEmpty());
    }
};

QTEST_MAIN(TestAcceptAction)
#include "tst_acceptaction.moc"
