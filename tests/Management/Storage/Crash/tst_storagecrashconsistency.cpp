// The storage client killed (SIGKILL) again and again while it replays forty-five changes made
// offline (new folders, uploads, renames, removals, a rename and then a removal of one file,
// folder renames, an upload into a folder made offline, a copy, and chains of two changes of one
// entry: an upload then its rename or removal, two renames, a new folder then its rename, a copy
// then the copy's rename, move or removal), with its session restored or, after a
// server restart, a new one; and the deterministic case of a rename or removal the server
// carried out while its answer was held back 3 s and the client killed after 1 s, and of a copy
// answered and booked, the client killed before the listing that follows it came back. In the end
// the server holds the files as planned, the client's cache matches it and no journal row is
// left (StorageCrashHarness.h; the long rounds are bench_modulecrash).

#include "../../Agent/Support/AgentTestSupport.h"
#include "StorageCrashHarness.h"

class TestStorageCrashConsistency : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start()); }

    void aKilledReplayLosesNoChangeAndDoesNoneTwice_data()
    {
        // A copy answered and booked, the client killed while the listing of its folder (which
        // brings the copy into the tree) is on its way.
        CrashTest::addRoundRows({ QStringLiteral("fileRename"), QStringLiteral("fileRemove") },
            { QStringLiteral("rename"), QStringLiteral("removal") },
            { { QStringLiteral("copy booked, killed before its listing"), QStringLiteral("fileCopy"),
                QStringLiteral("fileList") } });
        CrashTest::addServerKillRow();
    }
    void aKilledReplayLosesNoChangeAndDoesNoneTwice()
    {
        m_server.reset();
        const CrashTest::Round how = CrashTest::currentRound();
        const CrashTest::Tally tally
            = StorageCrash::Harness(m_server.server, QStringLiteral(STORAGE_CRASH_DRIVER)).round(how);
        qInfo().noquote() << tally.row(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(tally.clean(), qPrintable(tally.problems.join(QLatin1String("\n"))));
        QVERIFY(how.delayedTag.isEmpty() || tally.kills == 1);
        QVERIFY(how.afterTag.isEmpty() || tally.kills == 1);
    }
};

QTEST_GUILESS_MAIN(TestStorageCrashConsistency)
#include "tst_storagecrashconsistency.moc"
