// Calendar requests on task lists against the loopback server: a list is opened as a
// calendar, one operation runs on it and the calendar is closed again, whatever failed.

#include "../../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Parsing/TaskSerializable.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;

namespace {

// Names both the mailbox and, through CalendarName, the calendar opened on it. It has static
// storage, so the lambdas below use it without capturing it.
const QString List = QStringLiteral("Tasks");

// Turns the outcome of a finished run into text that QCOMPARE can print. It waits on a copy
// because waitForFinished is not const; the copy shares the same result and rethrows the stored
// exception. The tests wait for isFinished first, so that the event loop keeps running until then.
QString thrownClass(const QFuture<void>& future)
{
    // Handlers are tried in order, so the specific classes stand before XimssOperationException;
    // one that derives from it would otherwise come back as a name and a code.
    try {
        QFuture<void>(future).waitForFinished();
    } catch (const Exceptions::CalendarCancel::IllegalParameter&) {
        return QStringLiteral("CalendarCancel::IllegalParameter");
    } catch (const Exceptions::CalendarClose::CalendarIsNotOpen&) {
        return QStringLiteral("CalendarClose::CalendarIsNotOpen");
    } catch (const Exceptions::CalendarOpen::CalendarIsOpen&) {
        return QStringLiteral("CalendarOpen::CalendarIsOpen");
    } catch (const Exceptions::CalendarOpen::MailboxDoesNotExist&) {
        return QStringLiteral("CalendarOpen::MailboxDoesNotExist");
    } catch (const Exceptions::XimssOperationException& e) {
        // A run stopped by the loss of its agent, for example, reads "calendarOperation 499".
        return QStringLiteral("%1 %2").arg(e.error().name()).arg(e.error().responseCode());
    } catch (...) {
        return QStringLiteral("other");
    }
    // Means that no exception was stored; a future cancelled without one would read the same.
    return QStringLiteral("none");
}

// Only the uid and the subject vary. Two calls with the same uid therefore describe two versions
// of one task, which the edit in publishOpensRunsAndCloses relies on.
Tasks::Task task(const QString& uid, const QString& subject)
{
    Tasks::Task task;
    task.taskUid = uid;
    task.subject = subject;
    task.isOrganizer = true;
    task.organizer.userName = QStringLiteral("alice@example.test");
    // Fixed times in UTC keep the published task the same on every machine and day.
    task.createdAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    task.dtStamp = task.createdAt;
    task.endAt = QDateTime(QDate(2026, 2, 1), QTime(17, 0), Qt::UTC);
    task.priority = Tasks::Priority::High;
    return task;
}

// Returns a factory, not a request: the run calls it to make its middle request. The folder must
// be the list given to Start, or the publish would name another calendar than the one the run
// opened.
RequestFactory publish(const Tasks::Task& value, const QString& folder = List)
{
    const QString calendar = CalendarOperationExecutor::CalendarName(folder);
    // Captured by value, because the factory is called after this function has returned and its
    // arguments may be gone.
    return [calendar, value](QObject* receiver, Transaction::FinishCallback finish) {
        return new Kestrune::Calendars::tran_CalendarPublish(
            calendar, Tasks::TaskSerializable(value), receiver, std::move(finish));
    };
}

// The uid is the server's message UID, as put() returns it, not the task's text uid. With
// sendRequests true the request carries no such attribute; with false it carries "no". The
// calendar is always that of List.
RequestFactory cancel(int uid, bool sendRequests = true)
{
    const QString calendar = CalendarOperationExecutor::CalendarName(List);
    return [calendar, uid, sendRequests](QObject* receiver, Transaction::FinishCallback finish) {
        return new Kestrune::Calendars::tran_CalendarCancel(calendar, uid, sendRequests, receiver, std::move(finish));
    };
}

} // namespace

// Each test starts runs on a signed-in agent, lets the event loop finish them, then compares three
// things: what the future threw, which calendar requests the server logged, and which tasks it
// holds. The server and the accounts database last for the whole class; the agent, the directory
// and the list are new for each test.
class TestCalendarOperations : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    // Lends its database to each agent, so it is declared before m_agent and destroyed after it.
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<XIMSSAgent> m_agent;

    /// The calendar requests the server received, as "name calendar [attributes]", with the
    /// list's own calendar name written "<list>-Calendar".
    QStringList calendarRequests() const
    {
        QStringList out;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                // Requests of other kinds on the same connection are skipped, so the expected
                // lists hold calendar traffic only.
                if (!element.name().startsWith(QLatin1String("calendar"))) {
                    continue;
                }
                QString calendar = element.attribute(QStringLiteral("calendar"));
                for (const QString& list : { List, QStringLiteral("Nowhere") }) {
                    if (calendar == CalendarOperationExecutor::CalendarName(list)) {
                        calendar = list + QStringLiteral("-Calendar");
                    }
                }
                QString line = element.name() + QLatin1Char(' ') + calendar;
                // Attributes are added in this fixed order and left out when empty, so a cancel of
                // UID 7 without notices reads "calendarCancel Tasks-Calendar UID=7
                // sendRequests=no".
                for (const char* extra : { "mailbox", "UID", "sendRequests" }) {
                    const QString value = element.attribute(QLatin1String(extra));
                    if (!value.isEmpty()) {
                        line += QStringLiteral(" %1=%2").arg(QLatin1String(extra), value);
                    }
                }
                out << line;
            }
        }
        return out;
    }
    /// The subjects of the tasks in the server's list.
    QStringList serverSubjects()
    {
        QStringList subjects;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            // The account and the list must exist; init() resets the list before every test.
            for (const auto& message : state.findAccount(QStringLiteral("alice"))->mail.find(List)->messages) {
                const QString text = QString::fromUtf8(message.raw);
                // The 9 is the length of "<summary>". For "<summary>Plan</summary>" from is 9 and
                // the closing tag is at 13, so mid(9, 4) gives "Plan".
                const int from = text.indexOf(QLatin1String("<summary>")) + 9;
                subjects << text.mid(from, text.indexOf(QLatin1String("</summary>")) - from);
            }
        });
        return subjects;
    }
    // Writes straight into the server's state, so the request log stays empty, and returns the
    // message UID that cancel() needs. Both texts go into the XML unescaped and must be free of
    // markup.
    int put(const QString& uid, const QString& subject)
    {
        int stored = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            stored = XimssTest::putTask(state, QStringLiteral("alice"), List,
                QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                               "<uid>%1</uid><summary>%2</summary></vtodo></vCalendar></iCalendar>")
                    .arg(uid, subject));
        });
        return stored;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the test functions.
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("calendar-accounts"));
        QVERIFY(m_accounts->ok);
    }

    void init()
    {
        // The order matters: server state and list are reset before the agent signs in, so that it
        // meets a known, empty list.
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState(
            [](XimssTest::ServerState& state) { XimssTest::resetTaskList(state, QStringLiteral("alice"), List); });
        auto info = m_server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        m_agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        m_agent->initializeAccountData(info);
        m_agent->prepareState();
        // Runs the event loop until sign-in is through; the tests start their runs on an
        // authorized session.
        QTRY_COMPARE_WITH_TIMEOUT(m_agent->state(), XIMSSAgent::Authorized, 10000);
        // Comes last, so that requests made while signing in do not show up in a test's log.
        m_server.server.clearRequests();
    }

    void cleanup()
    {
        // The agent goes before the directory, whose files are deleted with it. Resetting is
        // harmless when a test has already dropped the agent.
        m_agent.reset();
        m_dir.reset();
    }

    void publishOpensRunsAndCloses()
    {
        const QFuture<void> done = CalendarOperationExecutor::Start(
            *m_agent, List, publish(task(QStringLiteral("t-1"), QStringLiteral("Write the report"))));
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 10000);
        QCOMPARE(thrownClass(done), QStringLiteral("none"));
        // The whole log is compared, so an extra, missing or reordered request fails too.
        QCOMPARE(calendarRequests(),
            (QStringList { "calendarOpen Tasks-Calendar mailbox=Tasks", "calendarPublish Tasks-Calendar",
                "calendarClose Tasks-Calendar" }));
        QCOMPARE(serverSubjects(), QStringList { "Write the report" });

        // Published again (an edit), the task replaces its stored version.
        const QFuture<void> again = CalendarOperationExecutor::Start(
            *m_agent, List, publish(task(QStringLiteral("t-1"), QStringLiteral("Write the final report"))));
        QTRY_VERIFY_WITH_TIMEOUT(again.isFinished(), 10000);
        QCOMPARE(thrownClass(again), QStringLiteral("none"));
        // A single entry shows that the edit did not add a second message beside the first.
        QCOMPARE(serverSubjects(), QStringList { "Write the final report" });
    }

    // Two runs on one list given together (a queued change and a reply applied meanwhile) go
    // one after the other: the first one's close would otherwise close the calendar under the
    // second, which found it open, and its operation would fail with "calendar is not opened".
    void runsOnOneListGoOneAfterTheOther()
    {
        const int uid = put(QStringLiteral("t-3"), QStringLiteral("Old"));
        const QFuture<void> first = CalendarOperationExecutor::Start(
            *m_agent, List, publish(task(QStringLiteral("t-4"), QStringLiteral("New"))));
        // Started without waiting for the first run, so both are pending at once.
        const QFuture<void> second = CalendarOperationExecutor::Start(*m_agent, List, cancel(uid, false));
        QTRY_VERIFY_WITH_TIMEOUT(first.isFinished() && second.isFinished(), 10000);
        QCOMPARE(thrownClass(first), QStringLiteral("none"));
        QCOMPARE(thrownClass(second), QStringLiteral("none"));
        // The first close must stand before the second open; overlapping runs would put the two
        // opens ahead of it.
        QCOMPARE(calendarRequests(),
            (QStringList { "calendarOpen Tasks-Calendar mailbox=Tasks", "calendarPublish Tasks-Calendar",
                "calendarClose Tasks-Calendar", "calendarOpen Tasks-Calendar mailbox=Tasks",
                QStringLiteral("calendarCancel Tasks-Calendar UID=%1 sendRequests=no").arg(uid),
                "calendarClose Tasks-Calendar" }));
        // "Old" was cancelled by the second run and "New" published by the first, so both
        // operations took effect.
        QCOMPARE(serverSubjects(), QStringList { "New" });
    }

    void cancelRemovesTheTaskAndKeepsTheUsersChoice()
    {
        const int uid = put(QStringLiteral("t-2"), QStringLiteral("Old"));
        const QFuture<void> done = CalendarOperationExecutor::Start(*m_agent, List, cancel(uid, false));
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 10000);
        QCOMPARE(thrownClass(done), QStringLiteral("none"));
        // Index 1 is the operation between open and close. value() gives an empty string if the
        // log is shorter, so that shows as a mismatch and not as a crash.
        QCOMPARE(calendarRequests().value(1),
            QStringLiteral("calendarCancel Tasks-Calendar UID=%1 sendRequests=no").arg(uid));
        QVERIFY(serverSubjects().isEmpty());
    }

    // The account goes while a run waits for its open: the run ends, and nobody waits on it;
    // it ends as stopped (to be run again), never as done.
    void aRunEndsStoppedWhenItsAccountGoes()
    {
        const QFuture<void> done = CalendarOperationExecutor::Start(
            *m_agent, List, publish(task(QStringLiteral("t-4"), QStringLiteral("Never sent"))));
        // No event loop has run since Start, so the run is still unfinished when its agent is
        // destroyed.
        m_agent.reset();
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 10000);
        // The error bears the name of the run as a whole, not of one of its three requests.
        QCOMPARE(thrownClass(done), QStringLiteral("calendarOperation 499"));
    }

    // Every run sends all three requests in order; the first failure is the run's. A calendar
    // that the session holds open already ("calendar has already been opened") is no failure.
    void firstFailureEndsTheRun_data()
    {
        // The situation is a key that the test body branches on; a new row needs a matching branch
        // there, or it falls into the unknown uid case.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("list does not exist")
            << "missing list"
            << "CalendarOpen::MailboxDoesNotExist"
            << QStringList { "calendarOpen Nowhere-Calendar mailbox=Nowhere", "calendarPublish Nowhere-Calendar",
                   "calendarClose Nowhere-Calendar" };
        // A calendar an earlier run of the session left open is used: nothing failed.
        QTest::newRow("calendar left open")
            << "left open"
            << "none"
            << QStringList { "calendarOpen Tasks-Calendar mailbox=Tasks", "calendarOpen Tasks-Calendar mailbox=Tasks",
                   "calendarPublish Tasks-Calendar", "calendarClose Tasks-Calendar" };
        // The list is empty after init(), so no message has UID 999. The cancel uses the default
        // for sendRequests, hence no such attribute in the expected line.
        QTest::newRow("cancel of a task that is not there")
            << "unknown uid"
            << "CalendarCancel::IllegalParameter"
            << QStringList { "calendarOpen Tasks-Calendar mailbox=Tasks", "calendarCancel Tasks-Calendar UID=999",
                   "calendarClose Tasks-Calendar" };
    }
    void firstFailureEndsTheRun()
    {
        QFETCH(QString, situation);
        QFETCH(QString, thrown);
        QFETCH(QStringList, sent);
        RequestFactory operation = publish(task(QStringLiteral("t-3"), QStringLiteral("Plan")));
        QString folder = List;
        if (situation == QLatin1String("missing list")) {
            folder = QStringLiteral("Nowhere");
            // Built anew, because publish() fixes the calendar name when it is called and the
            // first factory names that of List.
            operation = publish(task(QStringLiteral("t-3"), QStringLiteral("Plan")), folder);
        } else if (situation == QLatin1String("left open")) {
            // Sends an open with no close after it, so the session still holds the calendar when
            // the run begins. This is the first of the two opens the row expects.
            const QFuture<void> opened = StartAsFuture(*m_agent, [](QObject* receiver, Transaction::FinishCallback f) {
                return new Kestrune::Calendars::tran_CalendarOpen(
                    List, CalendarOperationExecutor::CalendarName(List), receiver, std::move(f));
            });
            // Must be finished before the run starts, so that the run's own open is the one that
            // finds the calendar open.
            QTRY_VERIFY_WITH_TIMEOUT(opened.isFinished(), 10000);
            QCOMPARE(thrownClass(opened), QStringLiteral("none"));
        } else {
            operation = cancel(999);
        }
        const QFuture<void> done = CalendarOperationExecutor::Start(*m_agent, folder, operation);
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 10000);
        QCOMPARE(thrownClass(done), thrown);
        QCOMPARE(calendarRequests(), sent);
        if (situation == QLatin1String("left open")) {
            // The operation itself still went through.
            QCOMPARE(serverSubjects(), QStringList { "Plan" });
        }
    }
};

// Supplies main() with an application object, which the event loop behind the timed waits needs.
QTEST_MAIN(TestCalendarOperations)
#include "tst_calendaroperations.moc"
