#pragma once

// The test side of the crash-consistency tests that run a headless driver (CrashDriver.h) in
// child processes: a run with its report, started, killed at a random moment and awaited, a
// restart of the loopback server in this process (every session ends, the synchronisation IDs
// it gave go), and the loopback server as a program of its own killed (SIGKILL) under a replay
// and started again on its port and kept state (ServerProgram.h).

#include "ScaledTimeouts.h"
#include "ServerProgram.h"

#include <XimssTestServer/Fault.h>
#include <XimssTestServer/RecordedRequest.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

namespace CrashTest {

/// What the rounds of one module found, for its line of the harness table:
///   lost        a planned change the server does not show (or the old version it kept)
///   twice       a change the server shows more than once
///   sideEffects a mail or notice to another user sent more than once
///   stuck       journal rows left, or rows left in the error state
///   stale       local rows the server does not hold (an old version, a copy, one removed)
///   hangs       runs that did not end within their time limit
///   notices     what the client told the user (errors it reported); one device only, so none
struct Tally
{
    int rounds = 0;
    int kills = 0;
    int lost = 0;
    int twice = 0;
    int sideEffects = 0;
    int stuck = 0;
    int stale = 0;
    int hangs = 0;
    int notices = 0;
    QStringList problems; ///< one line per finding

    bool clean() const
    {
        return lost == 0 && twice == 0 && sideEffects == 0 && stuck == 0 && stale == 0 && hangs == 0 && notices == 0;
    }
    void add(const Tally& other)
    {
        rounds += other.rounds;
        kills += other.kills;
        lost += other.lost;
        twice += other.twice;
        sideEffects += other.sideEffects;
        stuck += other.stuck;
        stale += other.stale;
        hangs += other.hangs;
        notices += other.notices;
        problems += other.problems;
    }
    static QString header()
    {
        return QStringLiteral("| scenario | rounds | kills | lost | applied twice | side effects twice | stuck | stale "
                              "| hangs | notices |");
    }
    QString row(const QString& name) const
    {
        return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |")
            .arg(name)
            .arg(rounds)
            .arg(kills)
            .arg(lost)
            .arg(twice)
            .arg(sideEffects)
            .arg(stuck)
            .arg(stale)
            .arg(hangs)
            .arg(notices);
    }
};

/// Each value of @p found that @p expected lacks, and each it holds more often (as multisets).
inline void compareNames(const QStringList& expected, const QStringList& found, QStringList& missing,
    QStringList& extra, QStringList& doubled)
{
    QMap<QString, int> want;
    for (const QString& name : expected) {
        ++want[name];
    }
    QMap<QString, int> have;
    for (const QString& name : found) {
        ++have[name];
    }
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        const int count = have.value(it.key());
        if (count < it.value()) {
            missing << it.key();
        } else if (count > it.value()) {
            for (int i = it.value(); i < count; ++i) {
                doubled << it.key();
            }
        }
    }
    for (auto it = have.cbegin(); it != have.cend(); ++it) {
        if (!want.contains(it.key())) {
            for (int i = 0; i < it.value(); ++i) {
                extra << it.key();
            }
        }
    }
}

/// The first column of @p sql's rows on the SQLite file @p file (read through a connection of
/// the test's own); "error" for a statement that fails.
inline QStringList column(const QString& file, const QString& sql)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crash-run"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(sql)) {
                values << QStringLiteral("error");
            }
            while (query.next()) {
                values << query.value(0).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crash-run"));
    return values;
}

/// The server's side against the plan: a planned object missing or one left that the plan
/// changed or removed is a change lost, one there more often a change applied twice.
inline void tallyServer(const QStringList& planned, const QStringList& onServer, Tally& tally)
{
    QStringList missing;
    QStringList extra;
    QStringList doubled;
    compareNames(planned, onServer, missing, extra, doubled);
    tally.lost += missing.size() + extra.size();
    tally.twice += doubled.size();
    for (const QString& name : missing) {
        tally.problems << QStringLiteral("lost on the server: ") + name;
    }
    for (const QString& name : extra) {
        tally.problems << QStringLiteral("left on the server: ") + name;
    }
    for (const QString& name : doubled) {
        tally.problems << QStringLiteral("twice on the server: ") + name;
    }
}

/// The client's rows against the server's side: each one missing, not on the server or
/// doubled is stale.
inline void tallyLocal(const QStringList& onServer, const QStringList& local, Tally& tally)
{
    QStringList missing;
    QStringList extra;
    QStringList doubled;
    compareNames(onServer, local, missing, extra, doubled);
    tally.stale += missing.size() + extra.size() + doubled.size();
    if (!(missing.isEmpty() && extra.isEmpty() && doubled.isEmpty())) {
        tally.problems << QStringLiteral("local rows: missing %1, not on the server %2, doubled %3")
                              .arg(missing.join(QLatin1Char(',')), extra.join(QLatin1Char(',')),
                                  doubled.join(QLatin1Char(',')));
    }
}

/// One run of a driver; its report lines so far.
struct Run
{
    QProcess process;
    QString reportPath;

    QStringList lines() const
    {
        QFile file(reportPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))
                                              : QStringList();
    }
    bool said(const QString& line) const { return lines().contains(line); }
    /// The lines that start with @p prefix.
    QStringList saidStarting(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : lines()) {
            if (line.startsWith(prefix)) {
                found << line;
            }
        }
        return found;
    }
    /// Whether the program has ended (or ends within @p ms).
    bool ended(int ms) { return process.state() == QProcess::NotRunning || process.waitForFinished(ms); }
    /// Kills it (SIGKILL) after 0 to @p withinMs milliseconds, while the caller's event loop
    /// runs (the server in this process answers meanwhile); true once it has ended killed.
    bool killSoon(QRandomGenerator& random, int withinMs = 40)
    {
        bool killed = false;
        QTimer::singleShot(int(random.bounded(0, withinMs)), [this, &killed]() {
            process.kill();
            killed = true;
        });
        if (!MaerluneTest::waitFor([&killed]() { return killed; }, 5000)) {
            return false;
        }
        return ended(10000) && process.exitStatus() == QProcess::CrashExit;
    }
};

/// Starts @p program in @p dir's "client" folder against the server on @p port, in @p mode,
/// its report in "report-<number>.txt" of @p dir; its HOME is @p dir (its logs go there).
inline std::unique_ptr<Run> start(const QString& program, const QString& dir, quint16 port, const QString& mode,
    int number, const QStringList& extra = {})
{
    auto run = std::make_unique<Run>();
    run->reportPath = QDir(dir).filePath(QStringLiteral("report-%1.txt").arg(number));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir);
    run->process.setProcessEnvironment(environment);
    run->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run->process.setStandardOutputFile(QProcess::nullDevice());
    QDir(dir).mkpath(QStringLiteral("client"));
    const QStringList arguments { QStringLiteral("--port"), QString::number(port), QStringLiteral("--dir"),
        QDir(dir).filePath(QStringLiteral("client")), QStringLiteral("--mode"), mode, QStringLiteral("--report"),
        run->reportPath };
    run->process.start(program, arguments + extra);
    return run;
}

/// The server restarts under its clients: every session ends, and the synchronisation IDs it
/// gave are gone, so that the next run signs in with a new session and reads from the start.
inline void restartServer(XimssTest::XimssTestServer& server)
{
    QStringList ids;
    server.withState([&ids](XimssTest::ServerState& state) {
        ids = state.sessions.keys();
        state.syncPoints.clear();
    });
    for (const QString& id : qAsConst(ids)) {
        server.endSession(id);
    }
}

/// How a round disturbs the replay.
struct Round
{
    quint32 seed = 1;
    int kills = 4; ///< kills at random moments, each after 1..11 changes sent
    bool newSessions = false; ///< the server restarts after each kill
    /// The deterministic case instead: the reply to the first request of this tag is held
    /// back 3 s, and the client killed 1 s after the server took it.
    QString delayedTag;
    /// With delayedTag set, the deterministic case of a change answered and booked while what
    /// it starts next is on its way: from the start of the replay the replies to the requests
    /// of delayedTag are held back 3 s each, and the client is killed 1 s after the first of
    /// them that follows a request of this tag reached the server.
    QString afterTag;
    /// Above 0: the offline queueing is killed first at this change, between its object and
    /// its journal row, then runs again (for a module whose driver queues what is left).
    int queueKill = 0;
    /// Above 0: the replay goes to the server as a program of its own (serverProgram()),
    /// which is killed (SIGKILL) this many times while one client run replays, each after 1..11
    /// changes reached it, and started again on the same port and kept state; the client run
    /// carries on (started again should it end) until it is done. No client kill then.
    int serverKills = 0;
};

/// The loopback server's own program (XimssTestServer), where the test's build names it.
inline QString serverProgram()
{
#ifdef XIMSS_TEST_SERVER_PROGRAM
    return QStringLiteral(XIMSS_TEST_SERVER_PROGRAM);
#else
    return QString();
#endif
}

/// A module's part of a round.
struct Module
{
    QString driver; ///< its crash driver (modes sync, queue, replay; see CrashDriver.h)
    QStringList changeTags; ///< the requests that change the server's copy
    std::function<bool()> seed; ///< the server's start; false when it cannot be made
    std::function<bool()> queuedUnchanged; ///< the server untouched by the offline queueing
    std::function<void(const QString& dir, Tally& tally)> verify; ///< the end, against the plan
    /// After a queueing killed at change @p killedAt: whether the client kept exactly the
    /// changes before it (Round::queueKill); unset for a module that cannot queue twice.
    std::function<bool(const QString& dir, int killedAt)> keptAfterQueueKill;
};

/// The requests of @p tag the server received.
inline int requestsOf(const XimssTest::XimssTestServer& server, const QString& tag)
{
    int count = 0;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            count += element.name() == tag ? 1 : 0;
        }
    }
    return count;
}

/// The notices and set-up faults a run reported.
inline void collect(const Run& run, Tally& tally)
{
    const QStringList told = run.saidStarting(QStringLiteral("TOLD"));
    tally.notices += told.size();
    tally.problems << told << run.saidStarting(QStringLiteral("NOTICE"));
}

/// The replay of a round with Round::serverKills: the server program takes over from @p server,
/// is killed and started again while one client run replays, and hands its kept state back to
/// @p server, which the module's check then reads.
inline void replayWithServerKills(XimssTest::XimssTestServer& server, const Module& module, const Round& how,
    const QString& dir, int& runs, QRandomGenerator& random, Tally& tally)
{
    ServerProgram program(server, serverProgram(), dir);
    if (serverProgram().isEmpty() || !program.takeOver()) {
        tally.problems << QStringLiteral("no server program: ") + program.error();
        ++tally.hangs;
        return;
    }
    auto replay = start(module.driver, dir, program.port(), QStringLiteral("replay"), ++runs);
    const auto done = [&replay]() { return replay->said(QStringLiteral("DONE")); };
    for (int kill = 0; kill < how.serverKills && !done(); ++kill) {
        const int until = program.requestsOf(module.changeTags) + int(random.bounded(1, 12));
        if (!MaerluneTest::waitFor([&]() { return program.requestsOf(module.changeTags) >= until || done(); }, 60000)) {
            tally.problems << QStringLiteral("a replay sent nothing for a minute");
        }
        if (done()) {
            break;
        }
        if (!program.killAndStart()) {
            tally.problems << program.error();
            ++tally.hangs;
            break;
        }
        ++tally.kills;
    }
    // The run carries on against the restarted server; one that ended without being done (it
    // gave up on the connection) is started again, as a user would.
    // The program's log is read meanwhile, so that a kept folder holds what the last restarted
    // server received (the log is otherwise read only at a kill and at the hand-back).
    const auto endedOrDone = [&]() {
        program.requestsOf(module.changeTags);
        return done() || replay->process.state() == QProcess::NotRunning;
    };
    for (int again = 0; !done() && again < 3; ++again) {
        if (MaerluneTest::waitFor(endedOrDone, 120000) && !done()) {
            collect(*replay, tally);
            tally.problems << QStringLiteral("a replay ended without being done after the server's kill");
            replay = start(module.driver, dir, program.port(), QStringLiteral("replay"), ++runs);
        }
    }
    if (!done() || !replay->ended(30000)) {
        ++tally.hangs;
        const QStringList left = replay->saidStarting(QStringLiteral("LEFT"));
        tally.problems
            << QStringLiteral("the replay did not end after the server's kills (%1)").arg(left.value(left.size() - 1));
        replay->process.kill();
        replay->ended(10000);
    }
    collect(*replay, tally);
    if (!program.handBack()) {
        tally.problems << QStringLiteral("the server program's state not taken back: ") + program.error();
        ++tally.hangs;
    }
}

/// One round: the server seeded, the driver's sync and offline queueing, then replays killed
/// as @p how says, with the session restored or (after a server restart) a new one, a last
/// replay to its end, and the module's check of the end.
inline Tally runRound(XimssTest::XimssTestServer& server, const Module& module, const Round& how)
{
    Tally tally;
    tally.rounds = 1;
    QTemporaryDir dir;
    server.clearScriptsAndFaults();
    server.clearRequests();
    if (!dir.isValid() || !module.seed()) {
        tally.problems << QStringLiteral("no start");
        ++tally.hangs;
        return tally;
    }
    int runs = 0;
    for (const QString& mode : { QStringLiteral("sync"), QStringLiteral("queue") }) {
        if (mode == QLatin1String("queue") && how.queueKill > 0 && module.keptAfterQueueKill) {
            auto killed = start(module.driver, dir.path(), server.port(), mode, ++runs,
                { QStringLiteral("--kill-at"), QString::number(how.queueKill) });
            if (!killed->ended(60000) || killed->process.exitStatus() != QProcess::CrashExit
                || !module.keptAfterQueueKill(dir.path(), how.queueKill)) {
                tally.problems << QStringLiteral("the queueing killed at %1 did not keep the changes before it")
                                      .arg(how.queueKill);
                ++tally.lost;
            }
        }
        auto run = start(module.driver, dir.path(), server.port(), mode, ++runs);
        const QString last = mode == QLatin1String("sync") ? QStringLiteral("DONE") : QStringLiteral("QUEUED");
        if (!MaerluneTest::waitFor([&]() { return !run->saidStarting(last).isEmpty(); }, 60000) || !run->ended(30000)) {
            tally.problems << mode + QStringLiteral(" did not end: ") + run->lines().join(QLatin1String(" / "));
            ++tally.hangs;
            return tally;
        }
        collect(*run, tally);
    }
    if (!module.queuedUnchanged()) {
        tally.problems << QStringLiteral("queued offline, but the server changed");
    }

    QRandomGenerator random(how.seed);
    if (how.serverKills > 0) {
        replayWithServerKills(server, module, how, dir.path(), runs, random, tally);
        module.verify(dir.path(), tally);
        if (!tally.clean()) {
            dir.setAutoRemove(false);
            tally.problems << QStringLiteral("the client's folder is kept: ") + dir.path();
        }
        return tally;
    }

    int changes = 0;
    const auto connection = QObject::connect(&server, &XimssTest::XimssTestServer::requestReceived,
        [&changes, &module](const XimssTest::RecordedRequest& request) {
            for (const auto& element : request.ximssRequests()) {
                changes += module.changeTags.contains(element.name()) ? 1 : 0;
            }
        });
    if (!how.afterTag.isEmpty()) {
        server.injectFault(XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(how.delayedTag).always());
        auto replay = start(module.driver, dir.path(), server.port(), QStringLiteral("replay"), ++runs);
        const auto followed = [&server, &how]() {
            bool after = false;
            for (const auto& request : server.requests()) {
                for (const auto& element : request.ximssRequests()) {
                    if (element.name() == how.afterTag) {
                        after = true;
                    } else if (after && element.name() == how.delayedTag) {
                        return true;
                    }
                }
            }
            return false;
        };
        if (MaerluneTest::waitFor(followed, 120000)) {
            QTest::qWait(1000); // the reply is 2 s away
            tally.kills += replay->killSoon(random, 1) ? 1 : 0;
        } else {
            tally.problems << QStringLiteral("no %1 after a %2 reached the server").arg(how.delayedTag, how.afterTag);
        }
        server.clearScriptsAndFaults();
        collect(*replay, tally);
    } else if (!how.delayedTag.isEmpty()) {
        server.injectFault(XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(how.delayedTag));
        auto replay = start(module.driver, dir.path(), server.port(), QStringLiteral("replay"), ++runs);
        const int before = requestsOf(server, how.delayedTag);
        if (MaerluneTest::waitFor([&]() { return requestsOf(server, how.delayedTag) > before; }, 60000)) {
            QTest::qWait(1000); // the server has acted; its answer is 2 s away
            tally.kills += replay->killSoon(random, 1) ? 1 : 0;
        } else {
            tally.problems << QStringLiteral("no %1 reached the server").arg(how.delayedTag);
        }
        collect(*replay, tally);
    }
    for (int kill = 0; kill < how.kills; ++kill) {
        auto replay = start(module.driver, dir.path(), server.port(), QStringLiteral("replay"), ++runs);
        const int until = changes + int(random.bounded(1, 12));
        if (!MaerluneTest::waitFor([&]() { return changes >= until || replay->said(QStringLiteral("DONE")); }, 60000)) {
            tally.problems << QStringLiteral("a replay sent nothing for a minute");
        }
        if (replay->said(QStringLiteral("DONE"))) {
            replay->ended(30000);
            collect(*replay, tally);
            break;
        }
        if (replay->killSoon(random)) {
            ++tally.kills;
        }
        collect(*replay, tally);
        if (how.newSessions) {
            restartServer(server);
        }
    }
    auto last = start(module.driver, dir.path(), server.port(), QStringLiteral("replay"), ++runs);
    if (!MaerluneTest::waitFor([&]() { return last->said(QStringLiteral("DONE")); }, 120000) || !last->ended(30000)) {
        ++tally.hangs;
        const QStringList left = last->saidStarting(QStringLiteral("LEFT"));
        tally.problems << QStringLiteral("the last replay did not end (%1)").arg(left.value(left.size() - 1));
        last->process.kill();
        last->ended(10000);
    }
    collect(*last, tally);
    QObject::disconnect(connection);
    server.clearScriptsAndFaults();
    module.verify(dir.path(), tally);
    if (!tally.clean()) {
        // The client's files and logs, to look into.
        dir.setAutoRemove(false);
        tally.problems << QStringLiteral("the client's folder is kept: ") + dir.path();
    }
    return tally;
}

/// A deterministic row of Round::afterTag: named @c name, the client killed while the reply to
/// the request of @c delayedTag that follows a request of @c afterTag is held back.
struct AfterRow
{
    QString name;
    QString afterTag;
    QString delayedTag;
};

/// The rows of a module's CI test: kills with the session restored, kills with new sessions,
/// the deterministic case for each of @p delayedTags (its answer held back 3 s, the client
/// killed after 1 s), named by @p delayedNames, and those of @p afterRows.
inline void addRoundRows(
    const QStringList& delayedTags, const QStringList& delayedNames, const QVector<AfterRow>& afterRows = {})
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("kills");
    QTest::addColumn<bool>("newSessions");
    QTest::addColumn<QString>("delayedTag");
    QTest::addColumn<QString>("afterTag");
    QTest::addColumn<int>("queueKill");
    QTest::addColumn<int>("serverKills");
    QTest::newRow("session restored, 6 kills") << quint32(3) << 6 << false << QString() << QString() << 0 << 0;
    QTest::newRow("new sessions, 5 kills") << quint32(17) << 5 << true << QString() << QString() << 0 << 0;
    for (int i = 0; i < delayedTags.size(); ++i) {
        QTest::newRow(qPrintable(delayedNames.value(i) + QStringLiteral(" answered after the kill")))
            << quint32(5 + i) << 0 << false << delayedTags.at(i) << QString() << 0 << 0;
    }
    for (int i = 0; i < afterRows.size(); ++i) {
        QTest::newRow(qPrintable(afterRows.at(i).name))
            << quint32(11 + i) << 0 << false << afterRows.at(i).delayedTag << afterRows.at(i).afterTag << 0 << 0;
    }
}

/// The row of addRoundRows()'s columns whose replay goes to the server as a program of its own,
/// killed (SIGKILL) three times under it and started again on its port and kept state.
inline void addServerKillRow()
{
    QTest::newRow("server program killed 3 times") << quint32(23) << 0 << false << QString() << QString() << 0 << 3;
}

/// The Round of the current row of addRoundRows().
inline Round currentRound()
{
    QFETCH(quint32, seed);
    QFETCH(int, kills);
    QFETCH(bool, newSessions);
    QFETCH(QString, delayedTag);
    QFETCH(QString, afterTag);
    QFETCH(int, queueKill);
    QFETCH(int, serverKills);
    Round how;
    how.serverKills = serverKills;
    how.queueKill = queueKill;
    how.seed = seed;
    how.kills = kills;
    how.newSessions = newSessions;
    how.delayedTag = delayedTag;
    how.afterTag = afterTag;
    return how;
}

} // namespace CrashTest
