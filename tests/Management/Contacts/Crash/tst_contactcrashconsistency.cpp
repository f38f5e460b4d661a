// The contacts client killed (SIGKILL) again and again while it replays sixty-eight changes queued
// offline (new contacts, edits, removals, an edit and then a removal of one contact, a new one
// and then its edit, a new one and then its removal, two edits of one contact), with its session restored or, after a
// server restart, a new one; and the deterministic case of a save or removal the server carried out while its answer
// was held back 3 s and the client killed after 1 s. In the end the server holds each card once, as planned, the
// client's rows match it and no journal row is left (ContactCrashHarness.h; the long rounds are bench_modulecrash).

#include "../../Agent/Support/AgentTestSupport.h"
#include "ContactCrashHarness.h"

class TestContactCrashConsistency : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void aKilledReplayLosesNoChangeAndDoesNoneTwice_data()
    {
        CrashTest::addRoundRows({ QStringLiteral("contactAppend"), QStringLiteral("messageRemove") },
            { QStringLiteral("save"), QStringLiteral("removal") });
        CrashTest::addServerKillRow();
    }
    void aKilledReplayLosesNoChangeAndDoesNoneTwice()
    {
        m_server.reset();
        const CrashTest::Round how = CrashTest::currentRound();
        const CrashTest::Tally tally
            = ContactCrash::Harness(m_server.server, QStringLiteral(CONTACT_CRASH_DRIVER)).round(how);
        qInfo().noquote() << tally.row(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(tally.clean(), qPrintable(tally.problems.join(QLatin1String("\n"))));
        QVERIFY(how.delayedTag.isEmpty() || tally.kills == 1);
    }
};

QTEST_GUILESS_MAIN(TestContactCrashConsistency)
#include "tst_contactcrashconsistency.moc"
