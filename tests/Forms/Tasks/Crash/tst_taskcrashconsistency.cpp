// The task client killed (SIGKILL) again and again while it runs a hundred stored actions:
// publishes of new tasks, edits, cancels, moves, declines and accepts, each against the
// loopback server; and, before that, while it stores them, between an action's change and its
// row. After the last run has finished them, the server holds every change exactly once (no task lost, none
// doubled, none left behind in the list it left) and the client keeps no action row.

#include "../../../Management/Agent/Support/AgentTestSupport.h"
#include "../../../Support/CrashRun.h"
#include "TaskCrashPlan.h"

#include <XimssTestServer/MailStore.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace TaskCrashPlan;

namespace {

QString seededXml(int n)
{
    if (n >= FirstOfBob) {
        return QStringLiteral("<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\"><vtodo>"
                              "<uid>%1</uid><sequence>0</sequence><organizer CN=\"Bob Example\">"
                              "MAILTO:bob@example.test</organizer><attendee CN=\"Alice Example\" "
                              "PARTSTAT=\"NEEDS-ACTION\">MAILTO:alice@example.test</attendee>"
                              "<summary>Task %2</summary></vtodo></vCalendar></iCalendar>")
            .arg(seededUid(n), two(n));
    }
    return QStringLiteral("<iCalendar><vCalendar method=\"PUBLISH\" version=\"2.0\"><vtodo organizer=\"yes\">"
                          "<uid>%1</uid><sequence>0</sequence><organizer CN=\"Alice Example\">"
                          "MAILTO:alice@example.test</organizer><summary>Task %2</summary></vtodo></vCalendar>"
                          "</iCalendar>")
        .arg(seededUid(n), two(n));
}

/// iCalendar UID and summary of each task in @p login's list, as "uid summary".
QStringList listed(XimssTest::ServerState& state, const QString& list)
{
    static const QRegularExpression uid(QStringLiteral("<uid>([^<]*)</uid>"));
    static const QRegularExpression summary(QStringLiteral("<summary>([^<]*)</summary>"));
    QStringList out;
    const XimssTest::Mailbox* mailbox = state.findAccount(QStringLiteral("alice"))->mail.find(list);
    for (const XimssTest::StoredMessage& message : mailbox->messages) {
        const QString text = QString::fromUtf8(message.raw);
        QString id = uid.match(text).captured(1);
        // A new task's UID is its action's uuid at the server's name.
        id = id.section(QLatin1Char('@'), 0, 0);
        out << id + QLatin1Char(' ') + summary.match(text).captured(1)
                + (text.contains(QLatin1String("<percent-complete>100")) ? QStringLiteral(" done") : QString());
    }
    out.sort();
    return out;
}

} // namespace

class TestTaskCrashConsistency : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;

    using Run = CrashTest::Run;

    std::unique_ptr<Run> start(const QString& dir, const QString& mode, int number, const QStringList& extra = {})
    {
        return CrashTest::start(QStringLiteral(TASK_CRASH_DRIVER), dir, m_server.server.port(), mode, number, extra);
    }

    /// Requests that change a task list: each action sends one or two.
    static bool changesAList(const XimssTest::RecordedRequest& request)
    {
        for (const auto& element : request.ximssRequests()) {
            static const QStringList Changes { QStringLiteral("calendarPublish"), QStringLiteral("calendarCancel"),
                QStringLiteral("calendarAccept"), QStringLiteral("calendarDecline") };
            if (Changes.contains(element.name())) {
                return true;
            }
        }
        return false;
    }

    /// The client's tasks database; empty when there is not exactly one.
    static QString tasksDatabase(const QString& dir)
    {
        QStringList databases;
        QDirIterator files(QDir(dir).filePath(QStringLiteral("client")), { QStringLiteral("*tasks*") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!path.endsWith(QLatin1String("-journal")) && !path.endsWith(QLatin1String("-wal"))
                && !path.endsWith(QLatin1String("-shm"))) {
                databases << path;
            }
        }
        return databases.size() == 1 ? databases.first() : QString();
    }

    /// The tasks the client keeps for @p list, in the form of listed().
    static QStringList kept(const QString& dir, const QString& list)
    {
        QStringList out;
        for (const QString& row : AgentTest::tableRows(tasksDatabase(dir),
                 QStringLiteral("SELECT TaskUid, Subject, Completed FROM Task WHERE Mailbox = '%1'").arg(list))) {
            const QStringList columns = row.split(QLatin1Char('|'));
            out << columns.value(0).section(QLatin1Char('@'), 0, 0) + QLatin1Char(' ') + columns.value(1)
                    + (columns.value(2) == QLatin1String("100") ? QStringLiteral(" done") : QString());
        }
        out.sort();
        return out;
    }

    void restartServer() { CrashTest::restartServer(m_server.server); }

    /// The rows of the client's action tables; -1 when there is not exactly one tasks database.
    static int storedActions(const QString& dir)
    {
        const QString database = tasksDatabase(dir);
        if (database.isEmpty()) {
            return -1;
        }
        int rows = 0;
        for (const char* table : { "UserAction_Publish", "UserAction_Cancel", "UserAction_Move", "UserAction_Decline",
                 "UserAction_Accept" }) {
            const QStringList count = AgentTest::tableRows(
                database, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)));
            bool read = false;
            rows += count.size() == 1 ? count.first().toInt(&read) : 0;
            if (!read) {
                return -1;
            }
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void aKilledClientLosesNoActionAndAppliesNoneTwice_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("kills");
        // 0: stored in one go; otherwise the storing is killed at that action, between its change
        // and its row, and stored again.
        QTest::addColumn<int>("queueKill");
        // After each kill the server restarts: the next run signs in with a new session and
        // the lists are read again from the beginning.
        QTest::addColumn<bool>("restarts");
        QTest::newRow("seed 3, 6 kills") << quint32(3) << 6 << 0 << false;
        QTest::newRow("seed 29, 10 kills") << quint32(29) << 10 << 0 << false;
        QTest::newRow("seed 11, 4 kills, storing killed at 37") << quint32(11) << 4 << 37 << false;
        QTest::newRow("seed 5, 6 kills, new sessions") << quint32(5) << 6 << 0 << true;
        QTest::newRow("seed 17, 8 kills, new sessions") << quint32(17) << 8 << 0 << true;
    }

    void aKilledClientLosesNoActionAndAppliesNoneTwice()
    {
        QFETCH(quint32, seed);
        QFETCH(int, kills);
        QFETCH(int, queueKill);
        QFETCH(bool, restarts);
        m_server.reset();
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), List);
            XimssTest::resetTaskList(state, QStringLiteral("alice"), Target);
            state.syncPoints.clear();
            for (int n = 0; n < Seeded; ++n) {
                XimssTest::putTask(state, QStringLiteral("alice"), List, seededXml(n));
            }
        });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("client")));

        int runs = 0;
        if (queueKill > 0) {
            auto killed = start(dir.path(), QStringLiteral("queue"), ++runs,
                { QStringLiteral("--kill-at"), QString::number(queueKill) });
            QVERIFY(killed->ended(60000));
            QCOMPARE(killed->process.exitStatus(), QProcess::CrashExit);
            QVERIFY(!killed->said(QStringLiteral("QUEUED 100")));
            // The rows before the killed one are kept whole, the killed one not at all.
            QCOMPARE(storedActions(dir.path()), queueKill - 1);
        }
        {
            auto queue = start(dir.path(), QStringLiteral("queue"), ++runs);
            QTRY_VERIFY_WITH_TIMEOUT(queue->said(QStringLiteral("QUEUED 100")), 60000);
            QVERIFY(queue->ended(30000));
        }
        m_server.server.withState([](XimssTest::ServerState& state) {
            // Stored, not run: the lists are as they were.
            QCOMPARE(listed(state, List).size(), Seeded);
            QCOMPARE(listed(state, Target).size(), 0);
        });

        // Each run is killed at a random moment after a random number of list changes.
        QRandomGenerator random(seed);
        int changes = 0;
        connect(&m_server.server, &XimssTest::XimssTestServer::requestReceived, this,
            [&changes](const XimssTest::RecordedRequest& request) { changes += changesAList(request) ? 1 : 0; });
        QStringList failures;
        for (int kill = 0; kill < kills; ++kill) {
            auto replay = start(dir.path(), QStringLiteral("replay"), ++runs);
            const int until = changes + int(random.bounded(1, 30));
            QTRY_VERIFY_WITH_TIMEOUT(changes >= until || replay->said(QStringLiteral("DONE")), 60000);
            if (replay->said(QStringLiteral("DONE"))) {
                QVERIFY(replay->ended(30000));
                break;
            }
            // Now, or a little later: while the server acts, or after it answered.
            QVERIFY(replay->killSoon(random));
            failures << replay->lines().filter(QStringLiteral("FAILED "));
            // One device only: no change may be taken for another device's.
            failures << replay->lines().filter(QStringLiteral("TOLD "));
            if (restarts) {
                restartServer();
            }
        }
        QVERIFY2(changes > 0, "no run reached the server");

        // The last run finishes what is left.
        auto last = start(dir.path(), QStringLiteral("replay"), ++runs);
        QTRY_VERIFY_WITH_TIMEOUT(last->said(QStringLiteral("DONE")), 120000);
        QVERIFY(last->ended(30000));
        QVERIFY(last->said(QStringLiteral("EXITED")));
        failures << last->lines().filter(QStringLiteral("FAILED "));
        failures << last->lines().filter(QStringLiteral("TOLD "));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1String(", "))));
        disconnect(&m_server.server, &XimssTest::XimssTestServer::requestReceived, this, nullptr);

        QStringList expectedList;
        QStringList expectedTarget;
        for (int step = 0; step < Actions; ++step) {
            switch (kindOf(step)) {
            case Kind::Publish:
                expectedList << uuidOf(step) + QStringLiteral(" New ") + two(step);
                break;
            case Kind::Edit:
                expectedList << seededUid(seededOf(step)) + QStringLiteral(" Edited ") + two(seededOf(step));
                break;
            case Kind::Cancel:
                break;
            case Kind::Move:
                // The copy is a new object, named after the move.
                expectedTarget << uuidOf(step) + QStringLiteral(" Task ") + two(seededOf(step));
                break;
            case Kind::Decline:
                break;
            case Kind::Accept:
                expectedList << seededUid(seededOf(step)) + QStringLiteral(" Task ") + two(seededOf(step))
                        + QStringLiteral(" done");
                break;
            }
        }
        expectedList.sort();
        expectedTarget.sort();
        m_server.server.withState([&](XimssTest::ServerState& state) {
            QCOMPARE(listed(state, List), expectedList);
            QCOMPARE(listed(state, Target), expectedTarget);
        });
        QCOMPARE(storedActions(dir.path()), 0);
        // No stale or doubled local copy: the client keeps what the server holds.
        QCOMPARE(kept(dir.path(), List), expectedList);
        QCOMPARE(kept(dir.path(), Target), expectedTarget);
        qInfo().noquote() << QStringLiteral("%1 runs, %2 list changes sent").arg(runs).arg(changes);
    }
};

QTEST_GUILESS_MAIN(TestTaskCrashConsistency)
#include "tst_taskcrashconsistency.moc"
