// Offline event changes across a kill: the real calendar module in a child process (this
// program, started with "--driver") queues many changes offline, then replays them against
// the loopback server and is killed (SIGKILL) in the middle of the replay, and started again
// on the same files until it is done. Every change must be on the server exactly once, the
// journal empty, and the local table one row per event, in step with the server.
//
//   <this program> --driver sync   DIR PORT   signs in and reads the calendar; "DONE"
//   <this program> --driver queue  DIR PORT [K]  offline: queues the plan's changes that are
//                                                not queued yet; "QUEUED <n>". With K it dies
//                                                (SIGKILL) at the K-th change, between the
//                                                change's object write and its journal row
//   <this program> --driver replay DIR PORT   signs in and replays; "DONE" when nothing is left
//
// The plan: Updates events "u<i>" get the summary "Changed u<i>", Publishes new events
// "New <i>" are made here and published with an invitation to bob, Cancels events "c<i>" are
// cancelled. Bob must get one invitation per new event, however often the replay is killed.

#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Commands/EventCommands.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Database/OfflineChangeReplay.h"

#include <XimssTestServer/CalendarStore.h>
#include <XimssTestServer/ServerState.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using Kestrune::Calendars::CalendarEvent;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QString Main = QStringLiteral("Calendar");
constexpr int Updates = 16;
constexpr int Publishes = 16;
constexpr int Cancels = 12;

QString vevent(const QString& uid, const QString& summary)
{
    return QStringLiteral(
        "<iCalendar xmlns=\"urn:ietf:params:xml:ns:xcal\"><vCalendar version=\"2.0\" method=\"PUBLISH\">"
        "<vevent organizer=\"yes\"><uid>%1</uid><dtstamp>20240301T080000Z</dtstamp>"
        "<dtstart>20240305T090000Z</dtstart><dtend>20240305T100000Z</dtend>"
        "<organizer CN=\"Alice\">MAILTO:alice@example.test</organizer><summary>%2</summary>"
        "</vevent></vCalendar></iCalendar>")
        .arg(uid, summary);
}

void say(const QString& line)
{
    // One write a line: the test reads whole lines while they are written.
    const QByteArray bytes = line.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

// The child: alice's agent and calendar module on the files of DIR.
int runDriver(const QStringList& arguments)
{
    const QString mode = arguments.value(2);
    const QString dir = arguments.value(3);
    const quint16 port = quint16(arguments.value(4).toUInt());
    const int killAt = arguments.value(5).toInt();
    int passed = 0;
    if (killAt > 0) {
        OfflineJournal::setKillPoint([&passed, killAt]() {
            if (++passed == killAt) {
                ::raise(SIGKILL);
            }
        });
    }
    CalendarsManager::registerPlugin();
    if (!AgentManager::instance()->init(dir, false)) {
        say(QStringLiteral("NOTICE no registry"));
        return 2;
    }
    QSqlDatabase accounts = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("driver-accounts"));
    accounts.setDatabaseName(dir + QStringLiteral("/driver-accounts.db"));
    if (!accounts.open() || !AgentConnectionDbProvider(accounts).prepare()) {
        say(QStringLiteral("NOTICE no accounts database"));
        return 2;
    }
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), port);
    info->setSSL(false);
    info->setUserName(QStringLiteral("alice@example.test"));
    XIMSSAgent agent(accounts, info);
    agent.initializeAccountData(info);
    CalendarsManager* manager = agent.getPlugin<CalendarsManager>();
    if (!manager) {
        say(QStringLiteral("NOTICE no calendar module"));
        return 2;
    }
    manager->initialize();
    QObject::connect(manager, &FolderManager::error, manager, [](const NotificationError& notice) {
        say(QStringLiteral("NOTICE %1: %2").arg(notice.header(), notice.text()).simplified());
    });
    const auto count = [manager](const QString& sql, const QVariantList& values = {}) {
        QSqlQuery query(manager->getDbEngine());
        query.prepare(sql);
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    };

    bool read = false;
    QObject::connect(manager, &FolderManager::finishedReadingMailbox, manager,
        [&read](const QString& calendar) { read = read || calendar == Main; });
    int settled = 0;
    int unfinished = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        if (mode == QLatin1String("queue")) {
            if (unfinished > 0 || !manager->hasMailbox(Main)) {
                return;
            }
            if (settled++ > 0) {
                say(QStringLiteral("QUEUED %1")
                        .arg(count(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges"))));
                QCoreApplication::quit();
                return;
            }
            // Offline: each command is journalled, fails (not signed in) and deletes itself.
            const auto run = [&unfinished](AbstractCommand* command) {
                ++unfinished;
                QObject::connect(command, &AbstractCommand::finished, [&unfinished]() { --unfinished; });
                command->exec();
            };
            // A change that a killed run has kept already is not made again; one it has not
            // kept (neither its object nor its journal row) is.
            CalendarEventDbProvider events(manager->getDbEngine());
            using namespace Kestrune::Calendars;
            for (int i = 0; i < Updates; ++i) {
                const auto event = events.eventBy(QStringLiteral("u%1").arg(i));
                if (event && event->summary() != QStringLiteral("Changed u%1").arg(i)) {
                    event->setSummary(QStringLiteral("Changed u%1").arg(i));
                    run(manager->createEventCommand<CalendarEventUpdateCommand>(event, false, QString()));
                }
            }
            for (int i = 0; i < Publishes; ++i) {
                const QString summary = QStringLiteral("New %1").arg(i);
                if (count(QStringLiteral("SELECT COUNT(*) FROM Events WHERE Summary = ?"), { summary }) != 0) {
                    continue;
                }
                auto event = QSharedPointer<CalendarEvent>::create();
                event->setSummary(summary);
                event->setDateStart(QDateTime(QDate(2024, 4, 1), QTime(9, 0), Qt::UTC).addDays(i));
                event->setDateEnd(QDateTime(QDate(2024, 4, 1), QTime(10, 0), Qt::UTC).addDays(i));
                // Bob is invited: a publish sent twice would send him two invitations.
                event->setOrganizerFlag(true);
                event->setOrganizer(
                    Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QStringLiteral("Alice")));
                event->setAttendees({ Kestrune::Calendars::Attendee(
                    Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob"))) });
                // Fields, then the XML form, as the event editor makes them.
                event->applyDetails();
                if (!manager->publishNewEvent(event, manager->getMailbox(Main), true)) {
                    say(QStringLiteral("NOTICE %1 not kept").arg(summary));
                }
            }
            for (int i = 0; i < Cancels; ++i) {
                const auto event = events.eventBy(QStringLiteral("c%1").arg(i));
                if (event
                    && count(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges WHERE IID = ? AND "
                                            "Command = 'cancel'"),
                           { event->iid() })
                        == 0) {
                    if (auto* cancel
                        = manager->createEventCommand<CalendarEventCancelCommand>(event, false, QString())) {
                        run(cancel);
                    }
                }
            }
            return;
        }
        // Done when the calendar has been read, nothing is left to send, and every row has
        // its server copy: settled for half a second.
        CalendarEventOffilneDbProvider journal(manager->getDbEngine());
        const auto rows = journal.select();
        const bool sendable = journal.isError() || std::any_of(rows.cbegin(), rows.cend(), [](const auto& row) {
            return row->errorInfo().isEmpty() || row->errorInfo().isBreakNetworkError();
        });
        const bool idle = agent.state() == XIMSSAgent::Authorized && read && !sendable
            && count(QStringLiteral("SELECT COUNT(*) FROM Events WHERE UID = -1 OR ObjectState IN (1, 3)")) == 0;
        settled = idle ? settled + 1 : 0;
        if (settled >= 5) {
            say(QStringLiteral("DONE"));
            QCoreApplication::quit();
        }
    });
    tick.start(100);
    if (mode != QLatin1String("queue")) {
        agent.prepareState();
    }
    return QCoreApplication::exec();
}

} // namespace

class TestCalendarReplayCrash : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<QTemporaryDir> m_dir;

    struct Child
    {
        QProcess process;
        QByteArray output;
        bool saw(const QByteArray& line) const { return output.contains(line); }
    };

    std::unique_ptr<Child> start(const QString& mode, int killAt = 0)
    {
        auto child = std::make_unique<Child>();
        child->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_dir->filePath(QStringLiteral("home")));
        child->process.setProcessEnvironment(environment);
        child->process.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--driver"), mode, m_dir->path(), QString::number(m_server.server.port()),
                QString::number(killAt) });
        return child->process.waitForStarted(10000) ? std::move(child) : nullptr;
    }
    /// Reads the child's lines until @p condition holds or it has ended (or 60 s passed).
    static bool waitFor(Child& child, const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 60000) {
            if (child.process.state() == QProcess::NotRunning) {
                child.output += child.process.readAllStandardOutput();
                return condition();
            }
            child.process.waitForReadyRead(10);
            child.output += child.process.readAllStandardOutput();
        }
        return condition();
    }
    bool runToEnd(const QString& mode, const QByteArray& line)
    {
        const auto child = start(mode);
        if (!child) {
            return false;
        }
        const bool done = waitFor(*child, [&]() { return child->saw(line); });
        if (!child->process.waitForFinished(30000)) {
            child->process.kill();
            child->process.waitForFinished(10000);
        }
        if (!done) {
            qWarning().noquote() << "The" << mode << "run did not end:" << child->output;
        }
        return done;
    }
    /// The calendar requests that changed events, as the server received them.
    int changeRequests() const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name() == QLatin1String("calendarPublish")
                        || element.name() == QLatin1String("calendarUpdate")
                        || element.name() == QLatin1String("calendarCancel")
                    ? 1
                    : 0;
            }
        }
        return count;
    }
    /// The summaries of the events the server holds, one entry per stored message.
    QStringList serverSummaries()
    {
        QStringList summaries;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message : state.findAccount(QStringLiteral("alice"))->mail.find(Main)->messages) {
                const int at = message.raw.indexOf("<summary>");
                summaries << QString::fromUtf8(message.raw.mid(at + 9, message.raw.indexOf("</summary>") - at - 9));
            }
        });
        summaries.sort();
        return summaries;
    }
    QStringList rows(const QString& sql) const
    {
        return AgentTest::tableRows(m_dir->filePath(QStringLiteral("alice@example.test_calendar.db")), sql);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }
    // Each round from the same start: a new client folder and the calendar as the fixture has it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_server.reset();
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Mailbox calendar;
            calendar.name = Main;
            calendar.mailboxClass = QStringLiteral("IPF.Appointment");
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.insert(Main, calendar);
            if (XimssTest::Mailbox* inbox
                = state.findAccount(QStringLiteral("bob"))->mail.find(QStringLiteral("INBOX"))) {
                inbox->messages.clear();
            }
            for (int i = 0; i < Updates; ++i) {
                XimssTest::putEvent(state, QStringLiteral("alice"), Main,
                    vevent(QStringLiteral("u%1").arg(i), QStringLiteral("Event u%1").arg(i)), 0);
            }
            for (int i = 0; i < Cancels; ++i) {
                XimssTest::putEvent(state, QStringLiteral("alice"), Main,
                    vevent(QStringLiteral("c%1").arg(i), QStringLiteral("Cancelled c%1").arg(i)), 0);
            }
        });
    }

    // Three rounds, each killed at other moments.
    void aReplayKilledInTheMiddleAppliesEveryChangeOnce_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("first") << quint32(20240305);
        QTest::newRow("second") << quint32(7);
        QTest::newRow("third") << quint32(1999);
    }
    void aReplayKilledInTheMiddleAppliesEveryChangeOnce()
    {
        QVERIFY(runToEnd(QStringLiteral("sync"), "DONE"));
        QCOMPARE(
            rows(QStringLiteral("SELECT COUNT(*) FROM Events")), QStringList { QString::number(Updates + Cancels) });
        QVERIFY(runToEnd(QStringLiteral("queue"), "QUEUED"));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")),
            QStringList { QString::number(Updates + Publishes + Cancels) });
        m_server.server.clearRequests();

        // Killed three times, each after a random number of the remaining changes reached the
        // server, then run to its end.
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        for (int kill = 0; kill < 3; ++kill) {
            const int sent = changeRequests();
            const int left = rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")).value(0).toInt();
            if (left < 2) {
                break;
            }
            const int at = sent + 1 + int(random.bounded(quint32(left - 1)));
            const auto child = start(QStringLiteral("replay"));
            QVERIFY(child);
            QVERIFY(waitFor(*child, [&]() { return changeRequests() >= at || child->saw("DONE"); }));
            // A random moment after: while answers are on their way or being booked.
            QThread::msleep(random.bounded(12));
            ::kill(pid_t(child->process.processId()), SIGKILL);
            QVERIFY(child->process.waitForFinished(10000));
            qInfo("killed after %d change requests, %d rows were queued", changeRequests(), left);
        }
        QVERIFY(runToEnd(QStringLiteral("replay"), "DONE"));
        verifyEveryChangeOnce();
    }

    // A kill between a change's object write and its journal row, at an update, at a new
    // event and at a cancel: the change is kept whole or not at all, so the next run makes it
    // again (or finds it queued), and the replay applies every change once. (When the two writes
    // were separate statements, the update's new summary or the new event's row stayed without
    // a queued change: the change never reached the server.)
    void aKillBetweenAChangesTwoWritesLosesNothing_data()
    {
        QTest::addColumn<int>("killAt");
        QTest::newRow("an update") << 3;
        QTest::newRow("a new event") << Updates + 5;
        QTest::newRow("a cancel") << Updates + Publishes + 2;
    }
    void aKillBetweenAChangesTwoWritesLosesNothing()
    {
        QFETCH(int, killAt);
        QVERIFY(runToEnd(QStringLiteral("sync"), "DONE"));
        const auto killed = start(QStringLiteral("queue"), killAt);
        QVERIFY(killed);
        QVERIFY(killed->process.waitForFinished(60000));
        QCOMPARE(killed->process.exitStatus(), QProcess::CrashExit);
        killed->output += killed->process.readAllStandardOutput();
        QVERIFY(!killed->saw("QUEUED"));
        // The changes before the kill point are queued, the killed one is not.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")),
            QStringList { QString::number(killAt - 1) });

        QVERIFY(runToEnd(QStringLiteral("queue"), "QUEUED"));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")),
            QStringList { QString::number(Updates + Publishes + Cancels) });
        m_server.server.clearRequests();
        QVERIFY(runToEnd(QStringLiteral("replay"), "DONE"));
        QCOMPARE(changeRequests(), Updates + Publishes + Cancels);
        verifyEveryChangeOnce();
    }

private:
    /// Every planned change is on the server exactly once, and the local table is one row per
    /// event in step with it, with nothing left queued.
    void verifyEveryChangeOnce()
    {
        QStringList expected;
        for (int i = 0; i < Updates; ++i) {
            expected << QStringLiteral("Changed u%1").arg(i);
        }
        for (int i = 0; i < Publishes; ++i) {
            expected << QStringLiteral("New %1").arg(i);
        }
        expected.sort();
        QCOMPARE(serverSummaries(), expected);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM CalendarEvent_OfflineChanges")), QStringList { "0" });
        // One row per event, each with its server copy, none in error or still queued.
        QStringList local = rows(QStringLiteral("SELECT Summary FROM Events"));
        local.sort();
        QCOMPARE(local, expected);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Events WHERE UID = -1 OR ObjectState IN (1, 3, 8)")),
            QStringList { "0" });
        // A success books the state alone: the stored XML form still follows the fields the
        // change wrote.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Events WHERE ObjectState <> 5 OR instr(Details, "
                                     "'<summary>' || Summary || '</summary>') = 0")),
            QStringList { "0" });
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(DISTINCT EventUID) FROM Events")),
            QStringList { QString::number(expected.size()) });
        // One invitation per new event in bob's INBOX, none twice.
        QStringList invitations;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const auto* inbox = state.findAccount(QStringLiteral("bob"))->mail.find(QStringLiteral("INBOX"));
            for (const auto& message : inbox ? inbox->messages : decltype(inbox->messages) {}) {
                const int at = message.raw.indexOf("<summary>");
                if (message.raw.contains("method=REQUEST\r\n") && at >= 0) {
                    invitations << QString::fromUtf8(
                        message.raw.mid(at + 9, message.raw.indexOf("</summary>", at) - at - 9));
                }
            }
        });
        invitations.sort();
        QStringList invited;
        for (int i = 0; i < Publishes; ++i) {
            invited << QStringLiteral("New %1").arg(i);
        }
        invited.sort();
        QCOMPARE(invitations, invited);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--driver") == 0) {
        return runDriver(app.arguments());
    }
    TestCalendarReplayCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calendarreplaycrash.moc"
