#pragma once

// The crash-consistency harness: the loopback test server in this process, its state kept in
// a file so that it can be restarted, and the real client (the headless MailCrashDriver) in
// child processes that are killed at random moments and started again. Each scenario ends by
// comparing the server's state and the client's store with the plan of changes:
//
//   lost        a planned change the server does not show (also one lost by a kill between its
//               object write and its journal row while it was queued)
//   twice       a change the server shows more than once (two copies, two submissions)
//   stuck       journal rows left over, or messages left in the error state
//   duplicates  local rows of one message more than once in a folder, or a message made
//               here still without its UID beside its server copy
//   stale       local rows of messages the change took out of their folder
//   hangs       runs that did not end within their time limit (at work or on the way out)
//   notices     errors the client showed the user: a plan expects none (a change the replay
//               still carries out is no failure)
//
// The CI test runs short scenarios; the benchmark program runs the long ones and prints the
// figures.

#include "../../tools/MailCrashDriver/CrashPlan.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>

class QProcess;

class CrashHarness
{
public:
    struct Tally
    {
        int rounds = 0;
        int changes = 0;
        int kills = 0;
        int serverRestarts = 0;
        int lost = 0;
        int twice = 0;
        int stuck = 0;
        int duplicates = 0;
        int stale = 0;
        int hangs = 0;
        int missingMessages = 0; ///< sync: server messages the store lacks after the restart
        int notices = 0; ///< errors the client showed (the plans expect none)
        qint64 wallMs = 0;
        /// Times of the rounds with a kill (or a restart, or cut replies), start to done, and of
        /// the floor rounds: the same work from the same start with nothing done to it.
        QVector<qint64> roundMs;
        QVector<qint64> floorMs;
        QStringList problems; ///< one line per finding, for the log

        bool clean() const
        {
            return lost == 0 && twice == 0 && stuck == 0 && duplicates == 0 && stale == 0 && hangs == 0
                && missingMessages == 0 && notices == 0 && problems.isEmpty();
        }
        QString summary(const QString& name) const;
    };

    /// @p driver: the MailCrashDriver program. @p log receives progress lines (may be empty).
    CrashHarness(const QString& driver, std::function<void(const QString&)> log = {});
    ~CrashHarness();

    /// Queues @p changes (a plan over an inbox of @p inbox messages) offline once, then runs
    /// @p rounds replays from that same start, each killed once at a random moment and started
    /// again until it is done.
    Tally replayWithKills(int rounds, int inbox, int changes, quint32 seed);
    /// As above, but the server is restarted @p restartsPerRound times during each replay,
    /// which must finish in the same client run.
    Tally replayWithServerRestarts(int rounds, int inbox, int changes, quint32 seed, int restartsPerRound = 1);
    /// As above, with replies cut off after the server acted, on random packages.
    Tally replayWithCutReplies(int rounds, int inbox, int changes, quint32 seed);
    /// Each round queues @p changes offline from the same start and is killed once between one
    /// change's object write and its journal row (a random change of the plan), queues again
    /// and replays to the end.
    Tally queueWithKills(int rounds, int inbox, int changes, quint32 seed);
    /// A folder that received @p messages new messages since the client last read it; each
    /// round reads it, is killed at a random moment while it stores them, and reads on.
    Tally syncWithKills(int rounds, int messages, quint32 seed);

    /// How long one client run may take at most, and its way out after "DONE".
    void setRunTimeout(int ms) { m_runTimeoutMs = ms; }
    /// Every @p rounds-th round runs undisturbed, as the floor of the others' times (0: none).
    void setFloorEvery(int rounds) { m_floorEvery = rounds; }

private:
    struct Run;

    bool startServer(bool fresh);
    void stopServer();
    bool restartServer();
    /// The client's folder and the server's state file, as prepared for the rounds: the plan
    /// made and the folders read (prepareStart), and the plan queued as well (prepareReplay).
    bool prepareStart(int inbox, int changes, quint32 seed, Tally& tally);
    bool prepareReplay(int inbox, int changes, quint32 seed, Tally& tally);
    bool takeSnapshot();
    QString planPath() const;
    /// The arguments of a queueing run of the plan.
    QStringList queueArguments() const;
    bool restoreSnapshot();
    std::unique_ptr<Run> startDriver(const QStringList& arguments);
    /// Books the notices @p run showed as findings of @p what.
    /// Says the last lines the client of run @p run wrote (after a hang).
    void tellTheEndOfTheClientsLog(int run) const;
    void countNotices(const Run& run, Tally& tally, const QString& what) const;
    /// Runs the client until it is done and has ended; false (and a hang counted) when not.
    bool runToEnd(const QStringList& arguments, Tally& tally, const QString& what);
    void verifyPlan(Tally& tally);
    /// The end of a round: once its replay ran to its end, its time and the plan checked; the
    /// client's store in any case.
    void endRound(bool replayed, const QElapsedTimer& roundTimer, Tally& tally);
    void verifyStore(Tally& tally, const QString& folderMustMatch = QString());
    void say(const QString& line) const;

    QString m_driver;
    std::function<void(const QString&)> m_log;
    QTemporaryDir m_dir;
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    quint16 m_port = 0;
    bool m_persistent = true;
    CrashPlan m_plan;
    int m_runTimeoutMs = 120000;
    int m_floorEvery = 0;
    int m_runs = 0;
};
