// Cold start of Maerlune to its main window, beside a floor: a bare Qt widgets program that
// shows one window. The account is stored and its data local (a warm-up run signs in and
// makes the databases), and the loopback test server answers. Each round starts the floor
// and Maerlune one after the other (the order alternating), and times from just before the
// start to each phase the program reports: "main" (main() entered), "object" (the
// application object made), "application" (logging, command line and the single-instance
// decision), "look" (fonts, theme and palettes), "qml" (icons and QML types), "language",
// "splash" (the splash screen shown), "shown" (accounts loaded, main window shown and
// the splash screen finished on it), "painted" (first paint of the main window) and
// "responding" (the event loop's next turn after it). Medians and the
// spread over the rounds are printed in milliseconds. Goal: "painted" within 200 ms of the
// floor's.
//
// Usage: bench_coldstart [rounds] [program]   (default 7 rounds of the Maerlune built beside it;
// another build's Maerlune given as program compares it with the same floor; without a display
// it runs offscreen)

#include "StoredTestAccount.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>

namespace {

const QByteArray Fixture = R"({ "server": { "domain": "example.test" },
    "accounts": [ { "login": "alice", "password": "alice-password", "realName": "Alice Example",
                    "mailboxes": [ { "name": "INBOX" }, { "name": "Sent" }, { "name": "Drafts" },
                                   { "name": "Trash" } ] } ] })";

const QStringList Phases { "main", "object", "application", "look", "qml", "language", "splash", "shown", "painted",
    "responding" };

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

/// Starts @p program, reads its phase marks until "responding" (or a time-out), ends it with
/// SIGTERM unless it ends by itself, and gives each phase in ms from the start.
QMap<QString, double> run(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    QMap<QString, double> phases;
    const qint64 start = monotonicNs();
    process.start(program, QStringList());
    if (!process.waitForStarted())
        return phases;
    QByteArray pending;
    QElapsedTimer limit;
    limit.start();
    // The floor has no "shown" after its paint; Maerlune's splash screen waits for the window
    // to be painted before start-up goes on to "shown".
    const auto done = [&phases] {
        return phases.contains(QStringLiteral("responding")) && phases.value(QStringLiteral("shown"), -1) >= 0;
    };
    while (!done() && limit.elapsed() < 60000) {
        // A quick program may have ended before its last lines were read: read them first.
        const bool more = process.waitForReadyRead(100) || process.state() == QProcess::Running;
        pending += process.readAllStandardError();
        if (!more && pending.indexOf('\n') < 0)
            break;
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> fields = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (fields.size() == 3 && fields.at(0) == "maerlune-startup")
                phases.insert(QString::fromLatin1(fields.at(1)), (fields.at(2).toLongLong() - start) / 1e6);
        }
    }
    if (process.state() == QProcess::Running) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
        }
    }
    return phases;
}

double median(QVector<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

void report(const char* name, const QMap<QString, QVector<double>>& samples)
{
    std::printf("%-9s", name);
    for (const QString& phase : Phases) {
        const QVector<double> values = samples.value(phase);
        if (values.isEmpty()) {
            std::printf(" %11s", "-");
            continue;
        }
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        std::printf(" %5.0f (%4.0f)", median(values), *high - *low);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    const QString directory = QCoreApplication::applicationDirPath();
    const QString maerlune = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(MAERLUNE_PROGRAM);
    const QString floor = directory + QStringLiteral("/bench_coldstart_floor");

    XimssTest::XimssTestServer server;
    if (!server.loadFixtureJson(Fixture) || !server.listen()) {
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
    std::printf("platform: %s\n",
        qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"),
            QStringLiteral("xcb on ") + environment.value(QStringLiteral("DISPLAY")))));

    // Warm-up: signs in, makes the account's databases, fills the file cache.
    run(maerlune, environment);
    run(floor, environment);
    // Let the server see the session end before the next sign-in.
    QThread::msleep(200);

    QMap<QString, QVector<double>> maerluneSamples;
    QMap<QString, QVector<double>> floorSamples;
    for (int round = 0; round < rounds; ++round) {
        const bool floorFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isFloor = (turn == 0) == floorFirst;
            const QMap<QString, double> phases = run(isFloor ? floor : maerlune, environment);
            for (auto it = phases.begin(); it != phases.end(); ++it)
                (isFloor ? floorSamples : maerluneSamples)[it.key()].append(it.value());
        }
    }

    std::printf("%d rounds; ms from the start to each phase, median (spread)\n", rounds);
    std::printf("%-9s", "program");
    for (const QString& phase : Phases)
        std::printf(" %11s", qPrintable(phase));
    std::printf("\n");
    report("floor", floorSamples);
    report("Maerlune", maerluneSamples);
    const double painted = median(maerluneSamples.value(QStringLiteral("painted")));
    const double floorPainted = median(floorSamples.value(QStringLiteral("painted")));
    const double above = painted - floorPainted;
    std::printf("main window painted: %.0f ms (floor %.0f ms, %.0f ms above it; medians of %d interleaved rounds); "
                "goal within 200 ms of the floor: %s\n",
        painted, floorPainted, above, rounds, painted >= 0 && floorPainted >= 0 && above <= 200 ? "met" : "missed");
    return 0;
}
