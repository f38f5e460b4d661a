// Sync of a calendar of 20,000 events (a quarter of them recurring) from the loopback test
// server into the "calendar" database through the real client path: a signed-in account agent
// with its calendars manager, whose calendar reader lists the folder and stores its events.
// Beside it, in the same run and in interleaved rounds, the floors of that work:
//
//   parse floor:  the same replies (every sync and poll reply the server gave a reader of the
//                 same calendar, captured once before the rounds) parsed with plain pugixml,
//                 every element and attribute visited;
//   insert floor: the same rows (read back from the synced "Events" table) inserted into an
//                 empty table of the client's own definition, its indexes included (as the
//                 mail and directory sync benchmarks make theirs), with the SQLite C API, 1000
//                 to a transaction; beside it, for comparison with earlier figures, the same
//                 inserts into a table made from the CREATE statement alone (no indexes), and
//                 the ratio with that "bare" floor;
//   fetch floor:  the same folder requests in the same packages as that captured reader sent
//                 them (the view opened, the browse windows, one read per event, the folder
//                 synchronisation), posted on a session of their own as plain keep-alive HTTP,
//                 one package at a time: the round trips and the server's own time.
//
// A first sync before the rounds is not counted (the server's first read of each message makes
// what it keeps of it). It prints, per round and as the best of the rounds, the wall time, events per second, the
// peak memory of the client process during the sync (the server runs in a child process, so
// its calendar is not counted), the processor time of the client and of the server during the
// sync, and the ratio
//
//     best sync wall time / (best parse floor + best insert floor)
//
// whose goal is 3 or less, with the peak under 200 MB; then, over the medians of the rounds,
// the same ratio and the ratio with the round trips counted in the floor:
//
//     median sync wall time / (median fetch floor + median parse floor + median insert floor)
//
// Then, on the synced calendar, the calendar page's models: the event model made over the
// database (the GUI thread's call: the stored events' light read runs on a worker, whose
// hand-over the page's longest block below counts), beside the floor of reading the same rows
// with the SQLite C API ("SELECT * FROM Events"), with the median of the rounds of each and
// their ratio; and the month view, the
// aggregate model over the read event model set to a month, its calendar ticked and the 42
// days of the month grid filled (the time until the month is shown). Each round also prints
// the fill's steps (the rows made for the range, with the GUI thread's call that sets it and its
// longest block while the rows come from a worker, the calendar ticked, the 42 days filled)
// and the number of rows of the range; the ratio reported is the median fill over the
// median read floor. Last, the calendar page's open as the page does it (the model read, the
// range set and the calendar ticked in one step, then the rows' hand-over, then the days): its
// longest GUI block, whose goal is under 100 ms, over the read floor.
//
// Run it from an optimised build:
//
//     bench_calendarsync [events] [rounds]

#include "../BenchProcess.h"
#include "../BenchSession.h"
#include "../BenchStats.h"
#include "../BenchTableCopy.h"
#include "../PlainHttpClient.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/Database/CalendarEventDbProvider.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Calendar/Models/EventModel.h"
#include "Database/DatabaseUtils.h"
#include "Database/SqliteCipherDriver.h"
#include "Folders/FolderManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <pugixml.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

using Kestrune::Environment::XIMSSAgent;

namespace {

const QString Calendar = QStringLiteral("Calendar");
const int InsertBatch = 1000;

QByteArray fixture(int count)
{
    return QStringLiteral(R"({ "server": { "domain": "example.test" },
        "accounts": [ { "login": "load", "password": "load-password", "realName": "Load Test",
            "mailboxes": [ { "name": "INBOX" },
                { "name": "Calendar", "class": "IPF.Appointment", "generate": { "count": %1, "seed": 3 } } ] } ] })")
        .arg(count)
        .toUtf8();
}

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

/// One account's agent with its calendars manager, on a database folder of its own.
struct Client
{
    Client(quint16 port, const QSqlDatabase& accounts, const QString& folder)
    {
        AgentManager::instance()->init(folder, false);
        agent = benchLoadAgent(accounts, port);
        manager = agent->getPlugin<CalendarsManager>();
        if (manager) {
            manager->initialize();
        }
    }
    /// Signs in and waits until the calendar has been read; false when it was not in time.
    bool syncCalendar()
    {
        bool read = false;
        QObject::connect(manager, &FolderManager::finishedReadingMailbox, manager,
            [&read](const QString& name) { read = read || name == Calendar; });
        agent->prepareState();
        return waitInEventLoop([&read]() { return read; }, 30 * 60 * 1000);
    }

    std::unique_ptr<XIMSSAgent> agent;
    CalendarsManager* manager = nullptr;
};

/// The replies a reader of the calendar gets, captured from a server in this process, and in
/// @p packages the folder requests of each package the reader sent, in the order sent.
QVector<QByteArray> captureReplies(
    const QSqlDatabase& accounts, const QString& folder, int count, QVector<QByteArray>* packages)
{
    QVector<QByteArray> replies;
    XimssTest::XimssTestServer server;
    if (!server.loadFixtureJson(fixture(count)) || !server.listen()) {
        return replies;
    }
    {
        Client client(server.port(), accounts, folder);
        if (!client.manager || !client.syncCalendar()) {
            return replies;
        }
    }
    for (const XimssTest::RecordedRequest& request : server.requests()) {
        if ((request.endpoint == XimssTest::Endpoint::Sync || request.endpoint == XimssTest::Endpoint::Poll)
            && !request.replyBody.isEmpty()) {
            replies.append(request.replyBody);
        }
        if (request.endpoint != XimssTest::Endpoint::Sync) {
            continue;
        }
        QByteArray package;
        for (const XimssTest::XmlElement& element : request.ximssRequests()) {
            if (element.name().startsWith(QLatin1String("folder"))) {
                package += element.toXml();
            }
        }
        if (!package.isEmpty()) {
            packages->append(package);
        }
    }
    return replies;
}

/// The fetch floor: @p packages posted one after the other on a session of its own (the
/// sign-in not timed). Milliseconds, or -1 when a post failed.
double fetchFloor(quint16 port, const QVector<QByteArray>& packages)
{
    QNetworkAccessManager manager;
    const QByteArray session = benchSignIn(manager, port);
    if (session.isEmpty()) {
        return -1;
    }
    PlainHttp http(port, "/Session/" + session + "/sync");
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& package : packages) {
        if (http.post(package) < 0) {
            return -1;
        }
    }
    return ms(timer);
}

/// Processor time of this process so far (all its threads), in milliseconds.
double ownCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

/// Processor time of the threads of process @p pid so far, in milliseconds (-1 when unknown).
double processCpuMs(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double total = 0;
    bool any = false;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly)) {
            total += stat.readAll().split(' ').value(0).toDouble() / 1e6;
            any = true;
        }
    }
    return any ? total : -1;
}

void visit(const pugi::xml_node& node, long long& seen)
{
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        seen += attribute.value()[0] != 0;
    }
    for (const pugi::xml_node& child : node.children()) {
        seen += child.value()[0] != 0;
        visit(child, seen);
    }
}

/// Parses every reply with pugixml and visits all of it; returns the number of values seen.
long long parseFloor(const QVector<QByteArray>& replies)
{
    long long seen = 0;
    for (const QByteArray& reply : replies) {
        pugi::xml_document document;
        if (document.load_buffer(reply.constData(), size_t(reply.size()))) {
            visit(document, seen);
        }
    }
    return seen;
}

/// The month view's floor: every row of "Events" read with the C API, each column touched.
double readFloor(const QString& path, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        return -1;
    }
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Events", -1, &select, nullptr);
    const int columns = sqlite3_column_count(select);
    long long bytes = 0;
    *rows = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            bytes += sqlite3_column_bytes(select, c);
        }
        ++*rows;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return bytes >= 0 ? ms(timer) : -1;
}

/// The steps of a month view's fill, in milliseconds.
struct MonthSteps
{
    double range = 0; // the event model's rows made for the range (until they are in the model)
    double call = 0; // of which the GUI thread's call that sets the range
    double handOver = 0; // of which the longest GUI block while the rows came from the worker
    double tick = 0; // the calendar ticked: the agenda list filtered and sorted
    double days = 0; // the 42 day proxies filled
    double pageBlock = 0; // the longest GUI block of the page's open (see monthView())
    int rows = 0; // the event model's rows for the range
};

/// The month view of the synced calendar: the event model read from the database (@p readMs),
/// then the aggregate over it set to the month and the calendar ticked, as the calendar page does
/// in one step when it opens; the event model's rows for the range, read on a worker when there
/// are many, waited for (the GUI thread's longest block meanwhile measured as the longest gap
/// between two ticks of a timer that asks to run every millisecond), then the 42 days of the
/// month grid filled (the returned time, split in @p steps). The page's longest block is the
/// longest of its opening step (read, range set, tick), the hand-over and the days. @p shown
/// counts the rows of the days.
double monthView(XIMSSAgent* agent, const QDate& month, double* readMs, int* shown, MonthSteps* steps)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<EventModel> model(EventModel::create(agent, nullptr));
    *readMs = ms(timer);
    if (!model) {
        return -1;
    }
    timer.restart();
    QElapsedTimer step;
    step.start();
    CalendarAggregateModel aggregate;
    aggregate.setSourceModel(model.get());
    aggregate.setViewRange(month);
    steps->call = ms(step);
    const double rangeStart = ms(timer);
    step.restart();
    aggregate.setVisibleCalendars({ Calendar });
    steps->tick = ms(step);
    const double opening = *readMs + steps->call + steps->tick;
    step.restart();
    steps->handOver = 0;
    if (model->isReading()) {
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QElapsedTimer sinceTick;
        sinceTick.start();
        QObject::connect(&ticks, &QTimer::timeout, [&]() {
            steps->handOver = std::max(steps->handOver, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QEventLoop loop;
        QObject::connect(model.get(), &EventModel::storedEventsPlaced, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        ticks.start();
        loop.exec();
        ticks.stop();
        steps->handOver = std::max(steps->handOver, sinceTick.nsecsElapsed() / 1e6);
    }
    steps->range = rangeStart + ms(step);
    steps->rows = model->rowCount();
    step.restart();
    *shown = 0;
    QDate gridStart = QDate(month.year(), month.month(), 1);
    gridStart = gridStart.addDays(1 - gridStart.dayOfWeek());
    for (int day = 0; day < 42; ++day) {
        EventProxyModelBase* events = aggregate.mountViewEvents(QDateTime(gridStart.addDays(day), QTime(0, 0)));
        *shown += events ? events->count() : 0;
    }
    steps->days = ms(step);
    steps->pageBlock = std::max({ opening, steps->handOver, steps->days });
    return ms(timer);
}

} // namespace

int main(int argc, char* argv[])
{
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
    quint16 port = 0;
    const pid_t server = startServerProcess(
        [count](XimssTest::XimssTestServer& child) { child.loadFixtureJson(fixture(count)); }, &port);
    if (server < 0) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    SqliteCipherDriver::registerDriver();
    CalendarsManager::registerPlugin();
    const QSqlDatabase accounts = benchOpenAccounts(home.path(), QStringLiteral("bench-accounts"));
    if (!accounts.isValid()) {
        return 1;
    }

    QVector<QByteArray> packages;
    const QVector<QByteArray> replies
        = captureReplies(accounts, home.filePath(QStringLiteral("capture")), count, &packages);
    qint64 replyBytes = 0;
    for (const QByteArray& reply : replies) {
        replyBytes += reply.size();
    }
    malloc_trim(0);
    std::printf("calendar of %d events, %d replies of %.1f MB in all, %d packages of folder requests, %d round(s); "
                "load average %s\n",
        count, int(replies.size()), replyBytes / 1e6, int(packages.size()), rounds, loadAverage().c_str());
    if (replies.isEmpty()) {
        std::fprintf(stderr, "the capture sync did not finish\n");
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        return 1;
    }

    // A first sync, not counted: the server makes what it keeps of each message on its first
    // read (the fetch floors, which follow a sync, never pay for that), as a server that has been
    // running has long done.
    {
        const QString folder = home.filePath(QStringLiteral("warm-up"));
        QDir().mkpath(folder);
        Client client(port, accounts, folder);
        QElapsedTimer timer;
        timer.start();
        if (!client.manager || !client.syncCalendar()) {
            std::fprintf(stderr, "the warm-up sync did not finish\n");
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
            return 1;
        }
        std::printf("warm-up sync (not counted): %.0f ms\n", ms(timer));
    }
    malloc_trim(0);

    double bestSync = 1e300;
    double bestParse = 1e300;
    double bestInsert = 1e300;
    long worstPeak = 0;
    std::vector<double> syncs;
    std::vector<double> parses;
    std::vector<double> inserts;
    std::vector<double> bareInserts;
    std::vector<double> fetches;
    std::vector<double> months;
    std::vector<double> reads;
    std::vector<double> modelReads;
    std::vector<double> pageBlocks;
    bool ok = true;
    for (int round = 1; round <= rounds && ok; ++round) {
        const QString folder = home.filePath(QStringLiteral("round-%1").arg(round));
        QDir().mkpath(folder);
        const QString eventsPath = folder + QStringLiteral("/load@example.test_calendar.db");
        double wall = -1;
        long peak = -1;
        int stored = 0;
        int shown = 0;
        MonthSteps steps;
        double month = -1;
        double modelRead = -1;
        double clientCpu = -1;
        double serverCpu = -1;
        {
            Client client(port, accounts, folder);
            resetPeak();
            const double clientStart = ownCpuMs();
            const double serverStart = processCpuMs(server);
            QElapsedTimer timer;
            timer.start();
            const bool done = client.manager && client.syncCalendar();
            wall = done ? ms(timer) : -1;
            clientCpu = ownCpuMs() - clientStart;
            serverCpu = processCpuMs(server) - serverStart;
            peak = statusKiB("VmHWM:");
            if (done) {
                stored = CalendarEventDbProvider(client.manager->getDbEngine()).select().size();
                // A month in the middle of the generated events (from January 2024, one every
                // hour and a half).
                month = monthView(client.agent.get(), QDate(2025, 9, 15), &modelRead, &shown, &steps);
            }
        }
        if (wall < 0 || stored < count) {
            std::fprintf(stderr, "round %d: the sync did not finish (%d events stored)\n", round, stored);
            ok = false;
            break;
        }
        QElapsedTimer timer;
        timer.start();
        const long long seen = parseFloor(replies);
        const double parse = ms(timer);
        double insert = -1;
        double bareInsert = -1;
        {
            TableRows rows;
            const QString floorPath = home.filePath(QStringLiteral("floor.db"));
            const QString barePath = home.filePath(QStringLiteral("floor-bare.db"));
            QFile::remove(floorPath);
            QFile::remove(barePath);
            if (!readTableRows(eventsPath, "Events", rows) || rows.createSql.isEmpty()
                || !makeClientTable<CalendarEventDbProvider>(floorPath)
                || !insertTableRows(floorPath, rows, InsertBatch, false, &insert)
                || !insertTableRows(barePath, rows, InsertBatch, true, &bareInsert)) {
                insert = -1;
            }
            QFile::remove(barePath);
        }
        int read = 0;
        const double readMs = readFloor(eventsPath, &read);
        const double fetch = fetchFloor(port, packages);
        if (insert < 0 || bareInsert < 0 || seen <= 0 || readMs < 0 || fetch < 0) {
            std::fprintf(stderr, "round %d: a floor failed\n", round);
            ok = false;
            break;
        }
        std::printf(
            "round %d: sync %7.0f ms (%6.0f events/s, peak %4ld MB; processor: client %5.0f ms, server %5.0f ms) | "
            "parse floor %5.0f ms | insert floor %5.0f ms (bare %4.0f) | fetch floor %5.0f ms | event model read %6.1f "
            "ms, read "
            "floor %5.1f ms (%d rows) | month view %6.1f ms (range %.1f: call %.1f, hand-over block %.1f; tick %.1f, "
            "days "
            "%.1f; %d rows, %d shown) | page open: longest GUI block %.1f ms | "
            "load %s\n",
            round, wall, count / (wall / 1000), peak / 1024, clientCpu, serverCpu, parse, insert, bareInsert, fetch,
            modelRead, readMs, read, month, steps.range, steps.call, steps.handOver, steps.tick, steps.days, steps.rows,
            shown, steps.pageBlock, loadAverage().c_str());
        syncs.push_back(wall);
        parses.push_back(parse);
        inserts.push_back(insert);
        bareInserts.push_back(bareInsert);
        fetches.push_back(fetch);
        bestSync = std::min(bestSync, wall);
        bestParse = std::min(bestParse, parse);
        bestInsert = std::min(bestInsert, insert);
        worstPeak = std::max(worstPeak, peak);
        months.push_back(month);
        pageBlocks.push_back(steps.pageBlock);
        modelReads.push_back(modelRead);
        reads.push_back(readMs);
        QFile::remove(home.filePath(QStringLiteral("floor.db")));
        malloc_trim(0);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (!ok) {
        return 1;
    }
    const double floors = bestParse + bestInsert;
    std::printf("best: sync %.0f ms = %.0f events/s; floors %.0f ms (parse %.0f + insert %.0f)\n", bestSync,
        count / (bestSync / 1000), floors, bestParse, bestInsert);
    std::printf("ratio reported: best sync wall time / (best parse floor + best insert floor) = %.2f (goal <= 3)\n",
        bestSync / floors);
    const double syncMs = median(syncs);
    std::printf("median of %d rounds (load average %s): sync %.0f ms; floors: parse %.0f, insert %.0f, fetch %.0f "
                "ms (%d packages)\n",
        int(syncs.size()), loadAverage().c_str(), syncMs, median(parses), median(inserts), median(fetches),
        int(packages.size()));
    std::printf("ratio reported: median sync wall time / (median parse floor + median insert floor) = %.2f (goal <= "
                "3); median sync wall time / (median fetch + parse + insert floors) = %.2f\n",
        syncMs / (median(parses) + median(inserts)), syncMs / (median(fetches) + median(parses) + median(inserts)));
    std::printf("with the bare insert floor (no indexes; median %.0f ms): median sync wall time / (median parse "
                "floor + median bare insert floor) = %.2f\n",
        median(bareInserts), syncMs / (median(parses) + median(bareInserts)));
    std::printf("peak memory of the client during a sync: %ld MB (goal < 200)\n", worstPeak / 1024);
    std::printf("event model made over the database (the GUI thread's call), median of %d rounds: %.1f ms; read "
                "floor %.1f ms; ratio reported: model made / read floor = %.2f\n",
        int(modelReads.size()), median(modelReads), median(reads), median(modelReads) / median(reads));
    std::printf("month view filled over the read model (%d events), median of %d rounds: %.1f ms (goal < 100); read "
                "floor %.1f ms; ratio reported: month view / read floor = %.2f\n",
        count, int(months.size()), median(months), median(reads), median(months) / median(reads));
    std::printf("calendar page open (read, range set, calendar ticked; the rows' hand-over; the days), longest GUI "
                "block, median of %d rounds: %.1f ms (goal < 100); worst %.1f ms; read floor %.1f ms; ratio reported: "
                "longest block / read floor = %.2f\n",
        int(pageBlocks.size()), median(pageBlocks), *std::max_element(pageBlocks.begin(), pageBlocks.end()),
        median(reads), median(pageBlocks) / median(reads));
    return 0;
}
