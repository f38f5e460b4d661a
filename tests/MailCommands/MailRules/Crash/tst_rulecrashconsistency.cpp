// The mail rule client killed (SIGKILL) again and again while it replays sixty-one changes made
// offline (new rules, renames, removals, priorities, and chains of changes of one rule: a rename
// then a removal, two renames, a new rule renamed and given a priority, a removal and a new rule
// of the same name),
// with its session restored or, after a server restart, a new one; and the deterministic case
// of a rename or removal the server carried out while its answer was held back 3 s and the
// client killed after 1 s. In the end the server holds the rules as planned, the client's
// cache matches it and no journal row is left (RuleCrashHarness.h; the long rounds are
// bench_modulecrash).

#include "../../../Management/Agent/Support/AgentTestSupport.h"
#include "RuleCrashHarness.h"

class TestRuleCrashConsistency : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void aKilledReplayLosesNoChangeAndDoesNoneTwice_data()
    {
        CrashTest::addRoundRows({ QStringLiteral("ruleRename"), QStringLiteral("ruleRemove") },
            { QStringLiteral("rename"), QStringLiteral("removal") });
        CrashTest::addServerKillRow();
    }
    void aKilledReplayLosesNoChangeAndDoesNoneTwice()
    {
        m_server.reset();
        const CrashTest::Round how = CrashTest::currentRound();
        const QString& delayedTag = how.delayedTag;
        const CrashTest::Tally tally
            = RuleCrash::Harness(m_server.server, QStringLiteral(RULE_CRASH_DRIVER)).round(how);
        qInfo().noquote() << tally.row(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(tally.clean(), qPrintable(tally.problems.join(QLatin1String("\n"))));
        QVERIFY(delayedTag.isEmpty() || tally.kills == 1);
    }
};

QTEST_GUILESS_MAIN(TestRuleCrashConsistency)
#include "tst_rulecrashconsistency.moc"
