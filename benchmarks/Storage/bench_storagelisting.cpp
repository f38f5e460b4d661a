// Listing of a storage of 50,000 files (20 folders of 10 sub-folders) into the "storage"
// database through the real client path: a signed-in account agent with its storage plug-in,
// which lists the tree folder by folder from the loopback test server, reads every entry's
// attributes (access password and access list) and merges each listed folder into its tables.
// Beside it, in the same run and in interleaved rounds, the two floors of that work:
//
//   parse floor:  the same folder listings (fetched from the server on a session of their
//                 own) parsed with QXmlStreamReader, each entry's attributes read out;
//   insert floor: the rows the sync stored (both tables) inserted into empty tables of the
//                 same schema with the SQLite C API, 2000 to a transaction.
//
// It prints per round, as the median and as the best of the rounds the wall time of the
// listing (from the start of the refresh that the sign-in starts to the last folder merged)
// and of the whole sync (until the last attribute read came back), the peak memory of the
// client process (the server runs in a child process), and the ratio
//
//     median listing wall time / (median parse floor + median insert floor)
//
// whose goal is 3 or less; the whole sync's ratio, and both ratios of the best rounds (the
// figures this benchmark gave first), are printed beside it.
//
// Usage: bench_storagelisting [files] [rounds] [--quiet]
//   --quiet: the client's logs at warning level (info, as the client runs, by default)

#include "../BenchProcess.h"
#include "../BenchSession.h"
#include "../BenchStats.h"
#include "../BenchTableCopy.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Logging/LoggerRegistry.h"
#include "Storage/FileListTransaction.h"
#include "Storage/StorageManager.h"
#include "XimssTestServer/FileTree.h"
#include "XimssTestServer/ServerState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QByteArray Fixture = R"({ "server": { "domain": "example.test" },
    "accounts": [ { "login": "load", "password": "load-password", "realName": "Load Test" } ] })";

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

/// The listing of every folder, as the manager asks for them, on a session of its own.
QVector<QByteArray> captureListings(quint16 port)
{
    QNetworkAccessManager manager;
    const QNetworkRequest sync = benchSyncRequest(port, benchSignIn(manager, port));
    QVector<QByteArray> listings;
    QStringList folders { QString() };
    for (int id = 1; !folders.isEmpty(); ++id) {
        const QString folder = folders.takeFirst();
        const QByteArray body = "<XIMSS><fileList id=\"" + QByteArray::number(id) + "\" directory=\""
            + folder.toHtmlEscaped().toUtf8() + "\"/></XIMSS>";
        const QByteArray listing = benchSend(manager, sync, &body);
        listings.append(listing);
        QXmlStreamReader reader(listing);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("fileInfo")
                && reader.attributes().value(QLatin1String("type")) == QLatin1String("directory")) {
                const QString name = reader.attributes().value(QLatin1String("fileName")).toString();
                folders.append(folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
            }
        }
    }
    return listings;
}

struct Entry
{
    QString name, directory, type, modified;
    qint64 size = 0;
};

/// The parse floor: every entry of the listings read out with QXmlStreamReader.
QVector<Entry> parse(const QVector<QByteArray>& listings)
{
    QVector<Entry> entries;
    for (const QByteArray& listing : listings) {
        QXmlStreamReader reader(listing);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("fileInfo")) {
                continue;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            Entry entry;
            entry.name = attributes.value(QLatin1String("fileName")).toString();
            entry.directory = attributes.value(QLatin1String("directory")).toString();
            entry.type = attributes.value(QLatin1String("type")).toString();
            entry.modified = attributes.value(QLatin1String("timeModified")).toString();
            entry.size = attributes.value(QLatin1String("size")).toLongLong();
            entries.append(entry);
        }
    }
    return entries;
}

/// The insert floor: the rows of both tables of @p synced into empty tables of the same schema.
double insertFloor(const QString& synced, const QString& floorFile)
{
    double total = 0;
    QFile::remove(floorFile);
    for (const char* table : { "StorageFileDirs", "StorageFiles" }) {
        TableRows rows;
        double elapsed = 0;
        if (!readTableRows(synced, table, rows) || !insertTableRows(floorFile, rows, 2000, true, &elapsed)) {
            return -1;
        }
        total += elapsed;
    }
    return total;
}

struct Sync
{
    double listedMs = -1; ///< the refresh's start to the last folder merged
    double allMs = -1; ///< the refresh's start to the last attribute read answered
    long peakKiB = -1;
    qint64 files = 0;
    QString database;
};

/// One sync: a fresh storage database, sign-in, the wait until every folder is merged and
/// every attribute read answered.
Sync syncOnce(quint16 port, const QSqlDatabase& accounts, const QString& folder)
{
    Sync result;
    if (!AgentManager::instance()->init(folder, false)) {
        return result;
    }
    resetPeak();
    const auto owned = benchLoadAgent(accounts, port);
    XIMSSAgent& agent = *owned;
    StorageManager* storage = StorageManager::of(&agent);
    if (!storage) {
        return result;
    }
    QElapsedTimer timer;
    QEventLoop loop;
    QObject context;
    bool started = false;
    QObject::connect(storage, &StorageManager::startedRefresh, &context, [&]() {
        if (!started) {
            started = true;
            timer.start();
        }
    });
    QObject::connect(storage, &StorageManager::finishedRefresh, &context, [&]() {
        if (!started || result.listedMs >= 0) {
            return;
        }
        result.listedMs = ms(timer);
        // A listing asked now is answered after every request queued before it at the same
        // priority, the attribute reads among them.
        agent.startTransaction(new Kestrune::Storage::tran_FileList(
            QStringLiteral("no such file"), QString(), [](QSharedPointer<InMsg_FileInfo>) {}, &context,
            [&](Transaction*) {
                result.allMs = ms(timer);
                loop.quit();
            }));
    });
    agent.initializeAllPlugins();
    agent.prepareState();
    loop.exec();
    result.peakKiB = statusKiB("VmHWM:");
    QSqlQuery count(storage->getDbEngine());
    if (count.exec(QStringLiteral("SELECT COUNT(*) FROM StorageFiles")) && count.next()) {
        result.files = count.value(0).toLongLong();
    }
    result.database = storage->getDbEngine().databaseName();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList numbers;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--quiet") {
            quiet = true;
        } else {
            numbers << QString::fromLocal8Bit(argv[i]);
        }
    }
    const int count = numbers.size() > 0 ? numbers.at(0).toInt() : 50000;
    const int rounds = numbers.size() > 1 ? std::max(1, numbers.at(1).toInt()) : 3;
    quint16 port = 0;
    const pid_t server = startServerProcess(
        [count](XimssTest::XimssTestServer& server) {
            server.loadFixtureJson(Fixture);
            server.withState([count](XimssTest::ServerState& state) {
                XimssTest::generateFileTree(*state.findAccount(QStringLiteral("load")), count);
            });
        },
        &port);
    if (server < 0) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    Kestrune::LoggerRegistry::instance()->setLevel(
        quiet ? Kestrune::LoggerLevel::warning : Kestrune::LoggerLevel::info);
    StorageManager::registerPlugin();
    const QSqlDatabase accounts = benchOpenAccounts(home.path(), QStringLiteral("bench-accounts"));
    if (!accounts.isValid()) {
        return 1;
    }
    QElapsedTimer captureTimer;
    captureTimer.start();
    const QVector<QByteArray> listings = captureListings(port);
    std::printf("storage of %d files, %d folder listings (%.0f ms fetched one by one), %d round(s), log at %s level, "
                "load %s\n",
        count, int(listings.size()), ms(captureTimer), rounds, quiet ? "warning" : "info", loadAverage().c_str());

    std::vector<double> listed, whole, parses, inserts;
    long worstPeak = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer parseTimer;
        parseTimer.start();
        const QVector<Entry> entries = parse(listings);
        parses.push_back(ms(parseTimer));
        const Sync sync = syncOnce(port, accounts, home.filePath(QStringLiteral("round%1").arg(round)));
        inserts.push_back(insertFloor(sync.database, home.filePath(QStringLiteral("floor%1.db").arg(round))));
        listed.push_back(sync.listedMs);
        whole.push_back(sync.allMs);
        worstPeak = std::max(worstPeak, sync.peakKiB);
        std::printf("round %d: listed %7.0f ms, with attributes %7.0f ms (%lld files, peak %4ld MB) | parse %5.0f ms "
                    "(%d entries) | insert %5.0f ms\n",
            round + 1, sync.listedMs, sync.allMs, static_cast<long long>(sync.files), sync.peakKiB / 1024,
            parses.back(), int(entries.size()), inserts.back());
    }
    // The ratio of the medians is the one reported; the ratio of the best rounds, which this
    // benchmark printed alone before, stays beside it.
    const double medianFloor = median(parses) + median(inserts);
    const double medianListed = median(listed);
    const double medianWhole = median(whole);
    std::printf("median: listed %.0f ms, with attributes %.0f ms, floors %.0f ms (parse %.0f + insert %.0f); ratio "
                "%.2f (goal 3 or less), with attributes %.2f; load %s\n",
        medianListed, medianWhole, medianFloor, median(parses), median(inserts),
        medianFloor > 0 ? medianListed / medianFloor : -1.0, medianFloor > 0 ? medianWhole / medianFloor : -1.0,
        loadAverage().c_str());
    const double floor
        = *std::min_element(parses.begin(), parses.end()) + *std::min_element(inserts.begin(), inserts.end());
    const double bestListed = *std::min_element(listed.begin(), listed.end());
    const double bestWhole = *std::min_element(whole.begin(), whole.end());
    std::printf("best: listed %.0f ms, with attributes %.0f ms, floors %.0f ms; ratio %.2f, with attributes %.2f; "
                "peak %ld MB\n",
        bestListed, bestWhole, floor, floor > 0 ? bestListed / floor : -1.0, floor > 0 ? bestWhole / floor : -1.0,
        worstPeak / 1024);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
