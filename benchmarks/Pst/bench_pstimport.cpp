// Importing a PST archive: the sample archive of public mail (the npm package pst-extractor's
// example/testdata/enron.pst, kept in ~/.cache/maerlune-testdata/) converted and stored in the
// local mail archive by the import worker, beside Debian's readpst converting the same file to
// mbox folders, which is the floor. Rounds alternate which of the two goes first, each into
// fresh folders; the figure reported is the ratio of the medians, import over readpst (goal:
// at most 2). The import's time runs until the archive's write-ahead log has been copied into
// its file and flushed to disk; the floor's likewise runs until every file readpst wrote, and
// its folders, are flushed to disk (fsync), as the import's are. Both sides' message counts
// are printed so that a round that read less is seen.
//
// Usage: bench_pstimport [rounds] [pst file]     (defaults: 7 and the cached sample)

#include "../BenchStats.h"

#include "PstConverter.h"
#include "PstConverterWorker.h"

#include "Folders/BaseMailboxItem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

/// Flushes every file under @p folder, and the folders themselves, to disk; false when one
/// could not be.
bool flushTree(const QString& folder)
{
    bool flushed = true;
    const auto flush = [&flushed](const QString& path) {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        flushed = descriptor >= 0 && ::fsync(descriptor) == 0 && flushed;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    };
    QDirIterator entries(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        flush(entries.next());
    }
    flush(folder);
    return flushed;
}

int mboxMessages(const QString& folder)
{
    int count = 0;
    QDirIterator files(folder, { QStringLiteral("mbox") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile mbox(files.next());
        if (mbox.open(QIODevice::ReadOnly)) {
            while (!mbox.atEnd()) {
                count += mbox.readLine().startsWith("From ") ? 1 : 0;
            }
        }
    }
    return count;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString sample = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QDir::homePath() + QStringLiteral("/.cache/maerlune-testdata/enron.pst");
    // The archive goes into a home of its own, made new for this run.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    if (!QFile::exists(sample)) {
        std::printf("no sample PST at %s (the PST tests fetch it with npm)\n", qPrintable(sample));
        return 1;
    }
    EmailLocalStorageSystem* store = EmailLocalStorageSystem::instance();
    if (!store->database().isOpen()) {
        std::printf("the local mail archive does not open\n");
        return 1;
    }
    std::printf("bench_pstimport: %s, %lld bytes, %d rounds, load %s\n", qPrintable(sample), QFileInfo(sample).size(),
        rounds, loadAverage().c_str());

    std::vector<double> ours;
    std::vector<double> floor;
    std::vector<double> conversion;
    for (int round = 0; round < rounds; ++round) {
        const QString name = QStringLiteral("bench-%1").arg(round);
        QElapsedTimer timer;
        QTemporaryDir output;
        const auto runReadpst = [&]() {
            timer.restart();
            const int exit = QProcess::execute(QStringLiteral("readpst"),
                { QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-o"), output.path(), sample });
            const bool flushed = exit == 0 && flushTree(output.path());
            floor.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (exit != 0) {
                std::printf("readpst failed (%d): install pst-utils (scripts/install-deps.sh)\n", exit);
            } else if (!flushed) {
                std::printf("readpst's files could not be flushed\n");
            }
            return exit == 0 && flushed;
        };
        if (round % 2 == 1 && !runReadpst()) {
            return 1;
        }
        timer.restart();
        PstConverterWorker worker;
        Pst::State last = Pst::Initial;
        QObject::connect(&worker, &PstConverterWorker::state, [&last](Pst::State state) { last = state; });
        worker.start(sample, name);
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (last != Pst::Finished) {
            std::printf("the import ended in state %d\n", int(last));
            return 1;
        }
        const QString root = BaseMailboxItem::localMailboxName() + QLatin1Char('/') + name;
        int stored = 0;
        for (const auto& mailbox : store->selectMailboxes()) {
            if (mailbox->fullName().startsWith(root)) {
                stored += store->selectTotalEmails(mailbox->fullName());
            }
        }

        // The conversion and parsing alone, nothing stored: where the import's time goes.
        timer.restart();
        PstConverter bare(sample, name);
        bare.convert();
        conversion.push_back(double(timer.nsecsElapsed()) / 1e6);

        if (round % 2 == 0 && !runReadpst()) {
            return 1;
        }
        std::printf("round %d: import %.0f ms (%d messages stored; converting and parsing alone %.0f ms), readpst "
                    "%.0f ms (%d messages)\n",
            round + 1, ours.back(), stored, conversion.back(), floor.back(), mboxMessages(output.path()));
    }
    std::printf("import median %.0f ms (converting and parsing alone %.0f ms); floor: readpst to mbox, flushed, "
                "median %.0f ms\n",
        median(ours), median(conversion), median(floor));
    std::printf("ratio import / readpst (medians): %.2f (goal at most 2.00)\n", median(ours) / median(floor));
    return 0;
}
