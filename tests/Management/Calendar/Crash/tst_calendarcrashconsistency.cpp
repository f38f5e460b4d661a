// The calendar client killed (SIGKILL) again and again while it replays changes made offline
// (summaries changed, new events with an invitation to bob, cancels, an edit and then a cancel of
// one event), with its session restored or, after a server restart, a new one; and the
// deterministic case of a publish or cancel the server carried out while its answer was held
// back 3 s and the client killed after 1 s. In the end the server holds the events as planned,
// bob has one invitation per new event, the client's cache matches the server and no journal
// row is left (CalendarCrashHarness.h; the long rounds are bench_modulecrash).

#include "../../Agent/Support/AgentTestSupport.h"
#include "CalendarCrashHarness.h"

class TestCalendarCrashConsistency : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void aKilledReplayLosesNoChangeAndDoesNoneTwice_data()
    {
        CrashTest::addRoundRows({ QStringLiteral("calendarPublish"), QStringLiteral("calendarCancel") },
            { QStringLiteral("publish"), QStringLiteral("cancel") });
        CrashTest::addServerKillRow();
    }
    void aKilledReplayLosesNoChangeAndDoesNoneTwice()
    {
        m_server.reset();
        const CrashTest::Round how = CrashTest::currentRound();
        const CrashTest::Tally tally
            = CalendarCrash::Harness(m_server.server, QStringLiteral(CALENDAR_CRASH_DRIVER)).round(how);
        qInfo().noquote() << tally.row(QString::fromLatin1(QTest::currentDataTag()));
        if (!tally.clean()) {
            // Whole: a failure's message is cut short.
            qInfo().noquote() << tally.problems.join(QLatin1String("\n"));
        }
        QVERIFY2(tally.clean(), qPrintable(tally.problems.join(QLatin1String("\n"))));
        QVERIFY(how.delayedTag.isEmpty() || tally.kills == 1);
    }
};

QTEST_GUILESS_MAIN(TestCalendarCrashConsistency)
#include "tst_calendarcrashconsistency.moc"
