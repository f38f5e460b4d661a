// Packing the client's logs: 200 MB of log text in many files packed by the tool's archiver
// (tar, then one gzip member at zlib's default level) beside GNU "tar czf" of the same files,
// which is the floor. Rounds alternate between the two; the figure reported is the ratio of the
// medians, archiver over GNU tar (goal: at most 1.5). The tool's archive is read back by GNU
// tar once and every file compared byte for byte.
//
// Usage: bench_logarchive [megabytes] [rounds]     (defaults: 200 and 5)

#include "../BenchStats.h"

#include "TolvaneRunner/Utils/GZArchiver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

/// Log-like lines: a time stamp, a level, a logger and a message of varying words.
QByteArray logText(qint64 size, quint32 seed)
{
    static const char* words[] = { "transaction", "folder", "INBOX", "response", "sync", "message", "UID", "session",
        "poll", "upload", "account", "completed", "started", "retry", "queued", "<XIMSS>" };
    static const char* levels[] = { "info", "debug", "warning", "critical" };
    QRandomGenerator generator(seed);
    QByteArray out;
    out.reserve(int(size + 256));
    qint64 second = 1700000000;
    while (out.size() < size) {
        second += generator.bounded(3);
        out += "[2026-12-18 " + QByteArray::number(second % 86400) + "." + QByteArray::number(generator.bounded(1000))
            + "] [" + levels[generator.bounded(4)] + "] [network] ";
        const int count = 4 + int(generator.bounded(12));
        for (int i = 0; i < count; ++i) {
            out += words[generator.bounded(16)];
            out += ' ';
            if (generator.bounded(4) == 0) {
                out += QByteArray::number(generator.bounded(100000));
                out += ' ';
            }
        }
        out += '\n';
    }
    out.truncate(int(size));
    return out;
}

bool sameFiles(const QString& left, const QString& right, const QStringList& names)
{
    for (const QString& name : names) {
        QFile a(left + QLatin1Char('/') + name);
        QFile b(right + QLatin1Char('/') + name);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll()) {
            std::printf("differs: %s\n", qPrintable(name));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    QTemporaryDir dir;
    const QString logs = dir.filePath(QStringLiteral("logs"));
    QDir().mkpath(logs);

    // Many files of mixed sizes, as the rotating loggers leave them: 10 MB, 1 MB and small ones.
    QStringList names;
    QList<QFileInfo> files;
    qint64 total = 0;
    const qint64 wanted = megabytes * 1024 * 1024;
    for (int i = 0; total < wanted; ++i) {
        const qint64 size = qMin<qint64>(wanted - total, i % 10 == 0 ? 10 << 20 : (i % 3 == 0 ? 1 << 20 : 37000 + i));
        const QString name = QStringLiteral("network-user%1.%2.log").arg(i).arg(i % 5);
        QFile file(logs + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(logText(size, quint32(i))) != size) {
            std::printf("cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        file.close();
        names << name;
        files << QFileInfo(file.fileName());
        total += size;
    }
    std::printf("bench_logarchive: %d files, %.1f MB, %d rounds, load %s\n", int(names.size()),
        double(total) / (1024 * 1024), rounds, loadAverage().c_str());

    std::vector<double> ours;
    std::vector<double> gnu;
    const QString ourArchive = dir.filePath(QStringLiteral("logs--bench1.tar.gz"));
    const QString gnuArchive = dir.filePath(QStringLiteral("gnu.tar.gz"));
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!GZArchiver::tryCompress(files, ourArchive, -1)) {
            std::printf("packing failed\n");
            return 1;
        }
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        QProcess tar;
        tar.setWorkingDirectory(logs);
        tar.start(QStringLiteral("tar"), QStringList { QStringLiteral("czf"), gnuArchive } + names);
        if (!tar.waitForFinished(-1) || tar.exitCode() != 0) {
            std::printf("GNU tar failed\n");
            return 1;
        }
        gnu.push_back(double(timer.nsecsElapsed()) / 1e6);
        std::printf("round %d: archiver %.0f ms, GNU tar czf %.0f ms\n", round + 1, ours.back(), gnu.back());
    }

    const QString back = dir.filePath(QStringLiteral("back"));
    QDir().mkpath(back);
    const int extracted
        = QProcess::execute(QStringLiteral("tar"), { QStringLiteral("xzf"), ourArchive, QStringLiteral("-C"), back });
    const bool identical = extracted == 0 && sameFiles(logs, back, names);
    const double ratio = median(ours) / median(gnu);
    std::printf(
        "archiver median %.0f ms (archive %lld bytes); floor: GNU tar czf median %.0f ms (archive %lld bytes)\n",
        median(ours), QFileInfo(ourArchive).size(), median(gnu), QFileInfo(gnuArchive).size());
    std::printf("ratio archiver / GNU tar czf (medians): %.2f (goal at most 1.50)\n", ratio);
    std::printf("read back by GNU tar: %s\n", identical ? "identical bytes" : "DIFFERENT");
    return identical ? 0 : 1;
}
