// How often the signed-in client wakes up at rest, beside a floor: a bare Qt widgets program
// showing one window at rest. Maerlune starts on a stored account against the loopback test
// server, signs in and synchronises an inbox of 10,000 messages; once it long-polls, it is left alone for a
// while, then its threads' context switches (voluntary and not: each is a wake-up) are counted
// over the measured seconds. The long poll's own answers in that time are counted too, since
// every answer wakes the client by design. Rounds alternate which program goes first. Printed:
// wake-ups a second of each (medians over the rounds), long-poll answers a second, and the
// figure to compare with the goal, the client's wake-ups a second above the floor's and its
// long poll's: goal under 1. The busiest threads of the last round are listed by name. Beside
// them, each program's memory at rest (resident, and its peak), medians over the rounds.
//
// Usage: bench_idlewakeups [rounds] [seconds] [messages]   (default 3 rounds of 20 s, 10,000
// messages; runs offscreen without a display)

#include "../BenchMemory.h"
#include "StoredTestAccount.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

QByteArray fixture(int messages)
{
    return QStringLiteral(R"({ "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
                    "mailboxes": [ { "name": "INBOX", "generate": { "count": %1, "seed": 1 } }, { "name": "Sent" },
                                   { "name": "Drafts" }, { "name": "Trash" } ] } ] })")
        .arg(messages)
        .toUtf8();
}

/// Context switches of each thread of @p pid, by "tid name".
QMap<QString, qint64> switchesByThread(qint64 pid)
{
    QMap<QString, qint64> switches;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + tid + QStringLiteral("/comm"));
        QFile status(tasks + QLatin1Char('/') + tid + QStringLiteral("/status"));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) {
            continue;
        }
        qint64 count = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:")) {
                count += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
        }
        switches.insert(tid + QLatin1Char(' ') + QString::fromUtf8(comm.readAll().trimmed()), count);
    }
    return switches;
}

qint64 total(const QMap<QString, qint64>& switches)
{
    qint64 sum = 0;
    for (qint64 value : switches) {
        sum += value;
    }
    return sum;
}

void waitFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

struct Measurement
{
    double wakeupsPerSecond = -1;
    double pollsPerSecond = 0;
    long restKiB = -1;
    long peakKiB = -1;
    QMap<QString, qint64> perThread;
};

/// Starts @p program, waits until @p ready says it is at rest, counts its wake-ups over
/// @p seconds and ends it.
template <typename Ready>
Measurement measure(const QString& program, const QProcessEnvironment& environment, int seconds,
    XimssTest::XimssTestServer& server, Ready ready)
{
    Measurement result;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, QStringList());
    if (!process.waitForStarted()) {
        return result;
    }
    QElapsedTimer limit;
    limit.start();
    while (!ready() && limit.elapsed() < 120000 && process.state() == QProcess::Running) {
        waitFor(100);
    }
    // Let start-up work (first sync, pictures, indexes) settle.
    waitFor(8000);
    if (process.state() == QProcess::Running) {
        const int pollsBefore = server.requests(XimssTest::Endpoint::Poll).size();
        const QMap<QString, qint64> before = switchesByThread(process.processId());
        QElapsedTimer timer;
        timer.start();
        waitFor(seconds * 1000);
        const QMap<QString, qint64> after = switchesByThread(process.processId());
        const double elapsed = timer.elapsed() / 1000.0;
        for (auto it = after.begin(); it != after.end(); ++it) {
            result.perThread.insert(it.key(), it.value() - before.value(it.key(), 0));
        }
        result.wakeupsPerSecond = total(result.perThread) / elapsed;
        result.pollsPerSecond = (server.requests(XimssTest::Endpoint::Poll).size() - pollsBefore) / elapsed;
        result.restKiB = statusKiB("VmRSS:", process.processId());
        result.peakKiB = statusKiB("VmHWM:", process.processId());
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    }
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return result;
}

double median(QVector<double> values)
{
    if (values.isEmpty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    const int seconds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 20;
    const int messages = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 10000;

    XimssTest::XimssTestServer server;
    if (!server.loadFixtureJson(fixture(messages)) || !server.listen()) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }
    QTemporaryDir home;
    const QString dataFolder = home.filePath(QStringLiteral(".Maerlune"));
    if (!QDir().mkpath(dataFolder) || !storeTestAccount(dataFolder, server.port())) {
        std::fprintf(stderr, "the account could not be stored\n");
        return 1;
    }
    QProcessEnvironment environment = programEnvironment(home.path());
    environment.insert(QStringLiteral("MAERLUNE_FLOOR_STAY"), QStringLiteral("1"));
    std::printf("platform: %s; %d rounds of %d s at rest; an inbox of %d messages\n",
        qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"),
            QStringLiteral("xcb on ") + environment.value(QStringLiteral("DISPLAY")))),
        rounds, seconds, messages);

    const QString maerlune = QStringLiteral(MAERLUNE_PROGRAM);
    const QString floor = QStringLiteral(FLOOR_PROGRAM);
    QVector<double> client, clientPolls, bare, aboveFloor, clientRest, clientPeak, bareRest, barePeak;
    QMap<QString, qint64> lastThreads;
    for (int round = 0; round < rounds; ++round) {
        Measurement program;
        Measurement base;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isFloor = (turn == 0) == (round % 2 == 0);
            if (isFloor) {
                base = measure(floor, environment, seconds, server, [] { return true; });
            } else {
                const int pollsAtStart = server.requests(XimssTest::Endpoint::Poll).size();
                program = measure(maerlune, environment, seconds, server,
                    [&] { return server.requests(XimssTest::Endpoint::Poll).size() >= pollsAtStart + 2; });
                // Let the server see the session end before the next sign-in.
                waitFor(300);
            }
        }
        if (program.wakeupsPerSecond < 0 || base.wakeupsPerSecond < 0) {
            std::fprintf(stderr, "round %d: a program did not reach rest\n", round + 1);
            continue;
        }
        client << program.wakeupsPerSecond;
        clientPolls << program.pollsPerSecond;
        bare << base.wakeupsPerSecond;
        aboveFloor << program.wakeupsPerSecond - base.wakeupsPerSecond - program.pollsPerSecond;
        lastThreads = program.perThread;
        clientRest << program.restKiB / 1024.0;
        clientPeak << program.peakKiB / 1024.0;
        bareRest << base.restKiB / 1024.0;
        barePeak << base.peakKiB / 1024.0;
        std::printf("round %d: Maerlune %.2f/s (long-poll answers %.2f/s), floor %.2f/s\n", round + 1,
            program.wakeupsPerSecond, program.pollsPerSecond, base.wakeupsPerSecond);
    }
    if (client.isEmpty()) {
        return 1;
    }
    std::printf("wake-ups a second at rest, medians of %d rounds:\n", int(client.size()));
    std::printf("  Maerlune %.2f, floor (bare Qt window) %.2f, long-poll answers %.2f\n", median(client), median(bare),
        median(clientPolls));
    const double above = median(aboveFloor);
    std::printf("  figure to compare: Maerlune - floor - long-poll answers = %.2f/s; goal under 1: %s\n", above,
        above < 1 ? "met" : "missed");
    std::printf("memory at rest, medians of %d rounds: Maerlune %.0f MiB resident (peak %.0f MiB), floor %.0f MiB "
                "(peak %.0f MiB)\n",
        int(client.size()), median(clientRest), median(clientPeak), median(bareRest), median(barePeak));
    QVector<QPair<qint64, QString>> busiest;
    for (auto it = lastThreads.begin(); it != lastThreads.end(); ++it) {
        busiest.append({ it.value(), it.key() });
    }
    std::sort(busiest.begin(), busiest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("busiest threads of the last round (wake-ups in %d s):\n", seconds);
    for (int i = 0; i < std::min<int>(8, busiest.size()); ++i) {
        std::printf("  %6lld  %s\n", static_cast<long long>(busiest[i].first), qPrintable(busiest[i].second));
    }
    return 0;
}
