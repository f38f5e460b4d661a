// The task client killed (SIGKILL) again and again while it runs a hundred and ten stored
// actions: publishes of new tasks (some edited again before they went out), edits, cancels,
// moves, and declines and accepts that answer bob, each
// against the loopback server, with its session restored or, after a server restart, a new
// one; before that, while it stores them, between an action's change and its row; and the
// deterministic case of a publish or a decline the server carried out while its answer was held
// back 3 s and the client killed after 1 s; and the server's own program killed three times
// under one replay and started again on its port and state. In the end the server holds every
// change exactly once (no task lost, none doubled, none left behind in the list it left), bob
// has one reply per answer, the client keeps what the server holds and no action row
// (TaskCrashHarness.h; the long rounds are bench_modulecrash).

#include "../../../Management/Agent/Support/AgentTestSupport.h"
#include "TaskCrashHarness.h"

class TestTaskCrashConsistency : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void aKilledClientLosesNoActionAndAppliesNoneTwice_data()
    {
        CrashTest::addRoundRows({ QStringLiteral("calendarPublish"), QStringLiteral("calendarDecline") },
            { QStringLiteral("publish"), QStringLiteral("decline") });
        QTest::newRow("session restored, 10 kills") << quint32(29) << 10 << false << QString() << QString() << 0 << 0;
        QTest::newRow("storing killed at 37, then 4 kills")
            << quint32(11) << 4 << false << QString() << QString() << 37 << 0;
        QTest::newRow("new sessions, 8 kills") << quint32(5) << 8 << true << QString() << QString() << 0 << 0;
        CrashTest::addServerKillRow();
    }
    void aKilledClientLosesNoActionAndAppliesNoneTwice()
    {
        m_server.reset();
        const CrashTest::Round how = CrashTest::currentRound();
        const CrashTest::Tally tally
            = TaskCrash::Harness(m_server.server, QStringLiteral(TASK_CRASH_DRIVER)).round(how);
        qInfo().noquote() << tally.row(QString::fromLatin1(QTest::currentDataTag()));
        if (!tally.clean()) {
            // Whole: a failure's message is cut short.
            qInfo().noquote() << tally.problems.join(QLatin1String("\n"));
        }
        QVERIFY2(tally.clean(), qPrintable(tally.problems.join(QLatin1String("\n"))));
        QVERIFY(how.delayedTag.isEmpty() || tally.kills == 1);
    }
};

QTEST_GUILESS_MAIN(TestTaskCrashConsistency)
#include "tst_taskcrashconsistency.moc"
