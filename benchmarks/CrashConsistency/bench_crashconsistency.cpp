// The long crash-consistency runs (the CI test runs short ones). It prints, per scenario, the
// tally of findings (lost, applied twice, stuck, duplicate and stale rows, missing messages,
// hangs) and, beside it, the floor: every tenth round runs the same work from the same start
// undisturbed. The ratio reported is
//
//     mean time of a disturbed round, start to done / mean time of an undisturbed round
//
// i.e. what a kill, a server restart or cut replies cost in time to finish. The figures that
// matter are the counts, which must all be 0.
//
//     bench_crashconsistency [scale[:size] [driver [scenarios]]]
//
// scale 1: 100 replays of 1,000 changes, 20 reads of 20,000 messages, 10 restarts, 10 cut
// rounds; 0.1 for a try. With a size, the scale applies to the number of rounds and the size
// to the work of each (plans and folders): 1:0.1 is 100 replays of 100 changes. driver:
// another MailCrashDriver than the one built beside it (a copy, so that a build meanwhile does
// not change the client under a long run); "-" for the built one. scenarios: a comma-separated
// choice of kills, sync, restarts and cuts (default all), so that the long scenarios can run
// side by side.

#include "../../tests/CrashConsistency/CrashHarness.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <numeric>

namespace {

double mean(const QVector<qint64>& values)
{
    return values.isEmpty() ? 0 : std::accumulate(values.cbegin(), values.cend(), 0.0) / values.size();
}

void report(const CrashHarness::Tally& tally, const QString& name, bool& clean)
{
    QTextStream out(stdout);
    out << tally.summary(name) << '\n';
    const double disturbed = mean(tally.roundMs);
    const double floor = mean(tally.floorMs);
    // Without a floor round (or a disturbed one) there is nothing to compare: no ratio.
    const QString ratio = floor > 0 && !tally.roundMs.isEmpty()
        ? QStringLiteral("ratio of the means %1").arg(disturbed / floor, 0, 'f', 2)
        : QStringLiteral("no ratio (no floor round ran)");
    out << QStringLiteral("  disturbed rounds: %1 of mean %2 s; floor rounds: %3 of mean %4 s; %5\n")
               .arg(tally.roundMs.size())
               .arg(disturbed / 1000, 0, 'f', 2)
               .arg(tally.floorMs.size())
               .arg(floor / 1000, 0, 'f', 2)
               .arg(ratio);
    for (const QString& problem : tally.problems) {
        out << "  " << problem << '\n';
    }
    out.flush();
    clean = clean && tally.clean();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QList<QByteArray> scales = argc > 1 ? QByteArray(argv[1]).split(':') : QList<QByteArray> { "1" };
    const double scale = std::max(0.01, scales.first().toDouble());
    const double size = scales.size() > 1 ? std::max(0.01, scales.at(1).toDouble()) : scale;
    const QString driver
        = argc > 2 && QByteArray(argv[2]) != "-" ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(MAIL_CRASH_DRIVER);
    const QStringList chosen = argc > 3 ? QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','))
                                        : QStringList { QStringLiteral("kills"), QStringLiteral("sync"),
                                              QStringLiteral("restarts"), QStringLiteral("cuts") };
    const auto runs = [&chosen](const char* scenario) { return chosen.contains(QLatin1String(scenario)); };
    const auto scaled = [scale](int value) { return std::max(1, int(value * scale)); };
    const auto sized = [size](int value) { return std::max(1, int(value * size)); };
    const auto log = [](const QString& line) {
        QTextStream err(stderr);
        err << line << '\n';
    };
    bool clean = true;
    if (runs("kills")) {
        CrashHarness harness(driver, log);
        harness.setFloorEvery(10);
        harness.setRunTimeout(600000);
        report(harness.replayWithKills(scaled(110), sized(900), sized(1000), 1),
            QStringLiteral("kill -9 during replay"), clean);
    }
    if (runs("sync")) {
        CrashHarness harness(driver, log);
        harness.setFloorEvery(10);
        harness.setRunTimeout(600000);
        report(harness.syncWithKills(scaled(22), sized(20000), 2), QStringLiteral("kill -9 during sync"), clean);
    }
    if (runs("restarts")) {
        CrashHarness harness(driver, log);
        harness.setFloorEvery(11);
        harness.setRunTimeout(600000);
        report(harness.replayWithServerRestarts(scaled(11), sized(900), sized(1000), 3),
            QStringLiteral("server restarts during replay"), clean);
    }
    if (runs("cuts")) {
        CrashHarness harness(driver, log);
        harness.setFloorEvery(11);
        harness.setRunTimeout(600000);
        report(harness.replayWithCutReplies(scaled(11), sized(900), sized(1000), 4),
            QStringLiteral("replies cut during replay"), clean);
    }
    return clean ? 0 : 1;
}
