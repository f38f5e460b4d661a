// Offline changes happen exactly once while the client is killed, the server restarts and
// replies are cut off: a short run of each of the harness's scenarios against the real client.

#include "CrashHarness.h"

#include <QtTest>

class CrashConsistencyTest : public QObject
{
    Q_OBJECT

private:
    static void check(const CrashHarness::Tally& tally, const QString& name)
    {
        qInfo().noquote() << tally.summary(name);
        for (const QString& problem : tally.problems) {
            qWarning().noquote() << problem;
        }
        QVERIFY(tally.rounds > 0);
        QVERIFY2(tally.clean(), qPrintable(tally.summary(name)));
    }

private Q_SLOTS:
    void replayKilledAtRandomMomentsIsExactlyOnce()
    {
        CrashHarness crashes(QStringLiteral(MAIL_CRASH_DRIVER), [](const QString& line) { qInfo().noquote() << line; });
        crashes.setRunTimeout(60000);
        check(crashes.replayWithKills(10, 30, 36, 7), QStringLiteral("kills during replay"));
    }

    // A kill between a change's object write and its journal row: the change is kept whole or
    // not at all, so the next queueing makes it again (or finds it kept) and it reaches the
    // server once. (When the two were separate writes, a new message stayed in its folder with
    // nothing queued to send it.)
    void queueingKilledBetweenAChangesTwoWritesLosesNothing()
    {
        CrashHarness kills(QStringLiteral(MAIL_CRASH_DRIVER), [](const QString& line) { qInfo().noquote() << line; });
        kills.setRunTimeout(60000);
        check(kills.queueWithKills(4, 30, 36, 19), QStringLiteral("kills between a change's two writes"));
    }

    void replayFinishesInTheSameRunAcrossServerRestarts()
    {
        CrashHarness restarts(
            QStringLiteral(MAIL_CRASH_DRIVER), [](const QString& line) { qInfo().noquote() << line; });
        restarts.setRunTimeout(60000);
        check(restarts.replayWithServerRestarts(2, 30, 36, 11), QStringLiteral("server restarts during replay"));
    }

    void repliesCutOffAfterTheServerActedAreNotDoneTwice()
    {
        CrashHarness cuts(QStringLiteral(MAIL_CRASH_DRIVER), [](const QString& line) { qInfo().noquote() << line; });
        cuts.setRunTimeout(60000);
        check(cuts.replayWithCutReplies(1, 30, 36, 13), QStringLiteral("replies cut during replay"));
    }

    void syncKilledWhileStoringKeepsEveryMessage()
    {
        CrashHarness syncs(QStringLiteral(MAIL_CRASH_DRIVER), [](const QString& line) { qInfo().noquote() << line; });
        syncs.setRunTimeout(60000);
        check(syncs.syncWithKills(3, 600, 17), QStringLiteral("kills during sync"));
    }
};

QTEST_GUILESS_MAIN(CrashConsistencyTest)
#include "tst_crashconsistency.moc"
