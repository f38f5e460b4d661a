#pragma once

// The test side of the crash-consistency tests that run a headless driver (CrashDriver.h) in
// child processes: a run with its report, started, killed at a random moment and awaited, and
// a restart of the loopback server (every session ends, the synchronisation IDs it gave go).

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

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
        if (!QTest::qWaitFor([&killed]() { return killed; }, 5000)) {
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

} // namespace CrashTest
