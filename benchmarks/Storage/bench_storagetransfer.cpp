// Upload and download of one 1 GB file over loopback HTTP through the real transfer classes,
// beside curl doing the same PUT and GET in the same run:
//
//   upload:   FileUploadManager (the storage's upload: the session's UPLOAD URL, then
//             "fileStore" into the storage) against curl -T of the same file to an UPLOAD URL
//             of the same session;
//   download: HttpFileDownloader (written to a part file, renamed when complete) of the stored
//             file against curl -o of the same URL, after an untimed read that brings the file
//             into the server's cache for both.
//
// The test server runs in a child process and takes the bodies on disk (so neither its memory
// nor its copies are counted); the sides take turns in every round, each round starting with
// the other side than the last, and the disk catches up (sync) before each timed transfer. It
// prints per round, as the medians and as the best of the rounds the throughput of each side
// in MB/s, the ratios client throughput / curl throughput (goal 0.8 or more; the medians'
// ratio is the figure to report) and the peak memory of the client process during its
// transfers (goal under 100 MB). Run it from an optimised build:
//
//     bench_storagetransfer [megabytes] [rounds]   (9 rounds unless told)

#include "../BenchProcess.h"
#include "../BenchSession.h"
#include "../BenchStats.h"
#include "Agent/AgentManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Agent/XIMSSAgent.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/FileUploadManager.h"
#include "Storage/StorageManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iterator>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({ "server": { "domain": "example.test" },
    "accounts": [ { "login": "load", "password": "load-password", "realName": "Load Test" } ] })";

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

/// A file of @p bytes bytes of varied contents, written in blocks.
bool writeFile(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QByteArray block(8 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i) {
        block[i] = char((i * 131 + i / 4099) & 0xff);
    }
    for (qint64 written = 0; written < bytes;) {
        block[0] = char(written >> 23); // no two blocks alike
        const qint64 size = std::min<qint64>(block.size(), bytes - written);
        if (file.write(block.constData(), size) != size) {
            return false;
        }
        written += size;
    }
    return true;
}

QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result().toHex() : QByteArray();
}

/// curl with @p arguments; its wall time in ms, -1 when it failed.
double curl(const QStringList& arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("curl"), QStringList { "-s", "-S", "-f" } + arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "curl failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return ms(timer);
}

struct Transfer
{
    double ms = -1;
    long peakKiB = -1;
};

Transfer uploadOnce(XIMSSAgent& agent, const QString& local, const QString& name)
{
    Transfer result;
    resetPeak();
    FileUploadManager upload(&agent);
    upload.setRemotePath(QStringLiteral("bench"));
    upload.setRemoteName(name);
    upload.setLocalPath(local);
    QEventLoop loop;
    QObject::connect(&upload, &FileUploadManager::complete, &loop, &QEventLoop::quit);
    QObject::connect(&upload, &UploadManager::exceptionReceived, &loop, [&loop](const QString& text) {
        std::fprintf(stderr, "upload failed: %s\n", qPrintable(text));
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    if (!upload.start()) {
        return result;
    }
    loop.exec();
    result.ms = ms(timer);
    result.peakKiB = statusKiB("VmHWM:");
    return result;
}

Transfer downloadOnce(const QUrl& url, const QString& target)
{
    Transfer result;
    QFile::remove(target);
    resetPeak();
    HttpFileDownloader downloader;
    if (!downloader.setTargetFilePath(target, 0)) {
        return result;
    }
    downloader.setDownloadUrl(url);
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&downloader, &HttpFileDownloader::complete, &loop, [&]() {
        ok = true;
        loop.quit();
    });
    QObject::connect(&downloader, &HttpFileDownloader::exceptionReceived, &loop, [&loop](const QString& text) {
        std::fprintf(stderr, "download failed: %s\n", qPrintable(text));
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    if (!downloader.start()) {
        return result;
    }
    loop.exec();
    if (ok) {
        result.ms = ms(timer);
    }
    result.peakKiB = statusKiB("VmHWM:");
    return result;
}

/// Untimed, before each timed transfer: the gigabyte the last one wrote goes to the disk now,
/// not while the next one runs (whichever side went second paid for the first one's writes).
void settle()
{
    ::sync();
}

double mbPerSecond(qint64 bytes, double ms)
{
    return ms > 0 ? bytes / 1e6 / (ms / 1000) : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const qint64 bytes = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000) * 1000 * 1000;
    // Nine rounds by default: enough for a median that holds from run to run.
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 9;
    quint16 port = 0;
    const pid_t server
        = startServerProcess([](XimssTest::XimssTestServer& server) { server.loadFixtureJson(Fixture); }, &port);
    if (server < 0) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    Kestrune::LoggerRegistry::instance()->setLevel(Kestrune::LoggerLevel::warning);
    const QSqlDatabase accounts = benchOpenAccounts(home.path(), QStringLiteral("bench-accounts"));
    if (!accounts.isValid() || !AgentManager::instance()->init(home.filePath(QStringLiteral("data")), false)) {
        std::fprintf(stderr, "cannot open the account's databases\n");
        return 1;
    }
    const QString local = home.filePath(QStringLiteral("local.bin"));
    if (!writeFile(local, bytes)) {
        std::fprintf(stderr, "cannot write the local file\n");
        return 1;
    }
    const QByteArray localHash = sha256Of(local);
    const auto owned = benchLoadAgent(accounts, port);
    XIMSSAgent& agent = *owned;
    const QSharedPointer<XIMSSConnectionInfo> info = agent.getConnectionInfo();
    {
        QEventLoop loop;
        QObject::connect(&agent, &XIMSSAgent::authorized, &loop, &QEventLoop::quit);
        agent.prepareState();
        loop.exec();
    }
    std::printf(
        "file of %lld bytes, %d round(s), load %s\n", static_cast<long long>(bytes), rounds, loadAverage().c_str());

    std::vector<double> ups, curlUps, downs, curlDowns;
    long worstPeak = 0;
    bool identical = true;
    for (int round = 0; round < rounds; ++round) {
        const bool clientFirst = round % 2 == 0;
        // Without "Expect: 100-continue", which this server does not answer: curl would wait
        // a second for it before sending the body.
        const auto curlUpload = [&]() {
            settle();
            return curl({ "-o", "/dev/null", "-H", "Expect:", "-T", local,
                XIMSS::Urls::uploadFileUrl(info, QStringLiteral("curl-%1").arg(round)).toString(QUrl::FullyEncoded) });
        };
        double curlUp = clientFirst ? 0 : curlUpload();
        settle();
        const Transfer up = uploadOnce(agent, local, QStringLiteral("client.bin"));
        if (clientFirst) {
            curlUp = curlUpload();
        }
        const QUrl stored = XIMSS::Urls::downloadFileUrl(info, QStringLiteral("bench/client.bin"));
        const QString target = home.filePath(QStringLiteral("downloaded.bin"));
        // curl writes the file too, where the client writes it.
        const auto curlDownload = [&]() {
            settle();
            const double time = curl({ "-o", target, stored.toString(QUrl::FullyEncoded) });
            QFile::remove(target);
            return time;
        };
        // An untimed read first, so that neither side pays for the server's first read of the
        // stored file from disk (the side going first would, the other not).
        curl({ "-o", "/dev/null", stored.toString(QUrl::FullyEncoded) });
        double curlDown = clientFirst ? 0 : curlDownload();
        settle();
        const Transfer down = downloadOnce(stored, target);
        identical = identical && sha256Of(target) == localHash;
        QFile::remove(target);
        if (clientFirst) {
            curlDown = curlDownload();
        }
        ups.push_back(up.ms);
        curlUps.push_back(curlUp);
        downs.push_back(down.ms);
        curlDowns.push_back(curlDown);
        worstPeak = std::max({ worstPeak, up.peakKiB, down.peakKiB });
        std::printf("round %d: upload %6.0f MB/s (curl %6.0f, peak %ld MB) | download %6.0f MB/s (curl %6.0f, peak %ld "
                    "MB)\n",
            round + 1, mbPerSecond(bytes, up.ms), mbPerSecond(bytes, curlUp), up.peakKiB / 1024,
            mbPerSecond(bytes, down.ms), mbPerSecond(bytes, curlDown), down.peakKiB / 1024);
    }
    const auto best = [](const std::vector<double>& values) {
        double found = -1;
        for (double value : values) {
            if (value > 0 && (found < 0 || value < found)) {
                found = value;
            }
        }
        return found;
    };
    std::printf("best: upload %.0f MB/s, curl %.0f MB/s, ratio %.2f; download %.0f MB/s, curl %.0f MB/s, ratio %.2f "
                "(goal 0.8 or more); peak %ld MB (goal under 100 MB); downloads %s\n",
        mbPerSecond(bytes, best(ups)), mbPerSecond(bytes, best(curlUps)),
        best(ups) > 0 ? best(curlUps) / best(ups) : -1, mbPerSecond(bytes, best(downs)),
        mbPerSecond(bytes, best(curlDowns)), best(downs) > 0 ? best(curlDowns) / best(downs) : -1, worstPeak / 1024,
        identical ? "byte-identical" : "DIFFERENT");
    const auto medianOf = [](const std::vector<double>& values) {
        std::vector<double> valid;
        std::copy_if(values.begin(), values.end(), std::back_inserter(valid), [](double v) { return v > 0; });
        return valid.empty() ? -1.0 : median(valid);
    };
    const double upMedian = medianOf(ups), curlUpMedian = medianOf(curlUps);
    const double downMedian = medianOf(downs), curlDownMedian = medianOf(curlDowns);
    std::printf("median: upload %.0f MB/s, curl %.0f MB/s, ratio %.2f; download %.0f MB/s, curl %.0f MB/s, ratio "
                "%.2f (goal 0.8 or more); load %s\n",
        mbPerSecond(bytes, upMedian), mbPerSecond(bytes, curlUpMedian), upMedian > 0 ? curlUpMedian / upMedian : -1,
        mbPerSecond(bytes, downMedian), mbPerSecond(bytes, curlDownMedian),
        downMedian > 0 ? curlDownMedian / downMedian : -1, loadAverage().c_str());
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
