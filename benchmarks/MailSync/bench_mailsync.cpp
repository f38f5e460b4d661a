// Sync of one large folder into the mail database through the real client path: a signed-in
// account agent with its mail manager, whose mailbox reader opens the folder on the loopback
// test server, browses it in windows and stores each window in one SQL transaction. Beside it,
// in the same run and in interleaved rounds, the three floors of that work:
//
//   fetch floor:  the same requests (the view opened with the reader's fields, then browsed in
//                 the reader's windows) posted on a session of their own as plain keep-alive
//                 HTTP, one request at a time: the round trips and the server's time;
//   parse floor:  the replies of the fetch floor parsed with plain pugixml, each report's
//                 fields read out;
//   insert floor: the same rows (read back from the synced table) inserted into an empty table
//                 of the same schema with the SQLite C API, one transaction per window.
//
// It prints, per round and as the median of the rounds, the wall time, messages per second,
// the peak memory of the client process during the sync (the server runs in a child process,
// so its generated folder is not counted), and the ratio reported
//
//     median sync wall time / median of (fetch floor + parse floor + insert floor)
//
// whose goal is 2 or less, with the peak under 300 MB; beside it the ratio to the parse and
// insert floors alone, as earlier runs gave it.
//
// The mail page is open on the folder from the sign-in on (its message list, sorted newest
// first, as on a first sign-in). Each round also gives the time from the sign-in to the first
// window of the folder stored (the floor: no row can show before it) and to the first real
// row of the list (a message, not a placeholder), and the ratio first row / first window.
// The goal is the first real row within 1 s of the page opening, whatever the folder size.
//
// Each round also runs the same sync with the page closed (before the open one in odd rounds,
// after it in even ones) and prints the ratio of the medians, page open / page closed (goal:
// 1.2 or less): what the open list costs the sync.
//
// Run it from an optimised build:
//
//     bench_mailsync [messages] [rounds]

#include "../BenchFreshStore.h"
#include "../BenchProcess.h"
#include "../BenchSession.h"
#include "../BenchStats.h"
#include "../BenchTableCopy.h"
#include "../PlainHttpClient.h"
#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Database/SqliteCipherDriver.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"
#include "Mail/MailboxReader.h"
#include "Storage/StorageManager.h"
#include "Transactions/FolderMessages.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <pugixml.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

const QString Folder = QStringLiteral("Big");
constexpr int Window = 50;

QByteArray fixture()
{
    return R"({ "server": { "domain": "example.test" },
        "accounts": [ { "login": "load", "password": "load-password", "realName": "Load Test",
            "mailboxes": [ { "name": "INBOX" }, { "name": "Drafts" }, { "name": "Sent" }, { "name": "Trash" },
                           { "name": "Junk" }, { "name": "Big" } ] } ] })";
}

double ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

/// The server in a child process: it generates the folder, listens and reports its port.
pid_t startServer(int count, quint16* port)
{
    return startServerProcess(
        [count](XimssTest::XimssTestServer& server) {
            server.loadFixtureJson(fixture());
            server.generateMessages(QStringLiteral("load"), Folder, count, 1);
        },
        port);
}

/// The browse replies of the reader's windows, fetched on a session of their own: the view is
/// opened with the reader's fields, then browsed by position from the top in windows of 51.
/// The sign-in is not timed; @p fetchMs receives the time of the requests after it.
QVector<QByteArray> fetchReplies(quint16 port, int count, double* fetchMs)
{
    QNetworkAccessManager manager;
    const QByteArray session = benchSignIn(manager, port);
    PlainHttp http(port, "/Session/" + session + "/sync");
    QByteArray fields;
    for (const QString& field : KnownViewFields::DefaultViewFields()) {
        fields += "<field>" + field.toUtf8() + "</field>";
    }
    const QByteArray view = Mailbox::fetchViewName(Folder).toUtf8();
    QVector<QByteArray> replies;
    QElapsedTimer timer;
    timer.start();
    bool ok = http.post("<folderOpen id=\"2\" mailbox=\"Big\" folder=\"" + view
                  + "\" mailboxClass=\"\" sortField=\"INTERNALDATE\" sortOrder=\"asc\" hideDeleted=\"no\">" + fields
                  + "</folderOpen>")
        >= 0;
    for (int index = count - 1; ok && index >= 0;) {
        const int from = std::max(index - Window, 0);
        QByteArray reply;
        ok = http.post("<folderBrowse id=\"3\" folder=\"" + view + "\"><index from=\"" + QByteArray::number(from)
                     + "\" till=\"" + QByteArray::number(index) + "\"/></folderBrowse>",
                 &reply)
            >= 0;
        replies << reply;
        index = from - 1;
    }
    *fetchMs = ok ? ms(timer) : -1;
    return replies;
}

struct Report
{
    int uid = 0;
    const char* subject = nullptr;
    const char* from = nullptr;
    const char* to = nullptr;
    const char* date = nullptr;
    const char* flags = nullptr;
    const char* messageId = nullptr;
    const char* contentType = nullptr;
    long long size = 0;
};

/// Parses every reply with pugixml and reads each report's fields; returns the report count.
long long parseFloor(const QVector<QByteArray>& replies)
{
    long long reports = 0;
    std::vector<Report> window;
    for (const QByteArray& reply : replies) {
        pugi::xml_document document;
        if (!document.load_buffer(reply.constData(), size_t(reply.size()))) {
            continue;
        }
        window.clear();
        for (pugi::xml_node node : document.child("XIMSS").children("folderReport")) {
            Report report;
            report.uid = node.attribute("UID").as_int();
            report.subject = node.child_value("Subject");
            report.from = node.child_value("E-From");
            report.to = node.child_value("E-To");
            report.date = node.child_value("INTERNALDATE");
            report.flags = node.child_value("FLAGS");
            report.messageId = node.child_value("Message-ID");
            report.contentType = node.child_value("Content-Type");
            report.size = node.child("SIZE").text().as_llong();
            window.push_back(report);
        }
        reports += qint64(window.size());
    }
    return reports;
}

/// A fresh mail database as the program makes a new one (its version recorded: the mail
/// manager ran the 3.8.0 update script over it, which failed with "no such column: Anno").
QSqlDatabase freshMailDb(const QString& path, const QString& connection)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(SqliteCipherDriver::DriverName), connection);
    db.setDatabaseName(path);
    if (db.open() && !makeFreshStore(db, QStringLiteral("mail"))) {
        std::fprintf(stderr, "cannot record the store's version\n");
    }
    return db;
}

struct SyncResult
{
    double wallMs = -1;
    /// From the sign-in to the first window of the folder stored, and to the first real row.
    double firstWindowMs = -1;
    double firstRowMs = -1;
    long peakKiB = -1;
    long startKiB = -1;
    int rows = 0;
};

/// One real sync: a signed-in agent, its mail manager on a fresh database, until the folder
/// is loaded with every message stored; with the mail page open on the folder when @p pageOpen.
SyncResult realSync(
    quint16 port, const QSqlDatabase& accounts, const QString& mailPath, int count, int round, bool pageOpen = true)
{
    SyncResult result;
    const QString connection = QStringLiteral("bench-mail-%1").arg(round);
    {
        QSqlDatabase mail = freshMailDb(mailPath, connection);
        auto agent = benchLoadAgent(accounts, port);
        MailManager* manager = agent->getPlugin<MailManager>();
        manager->setDbEngine(mail);
        resetPeak();
        result.startKiB = statusKiB("VmRSS:");
        QElapsedTimer timer;
        // The mail page, open on the folder from the start.
        std::unique_ptr<MailTableModel> page(
            pageOpen ? MailTableModel::createMailTableModel(agent.get(), nullptr) : nullptr);
        if (page) {
            page->setMailboxFilter(Folder);
            page->setSort(MailTableModel::Date, Qt::DescendingOrder);
            page->select();
        }
        const auto noteFirstRow = [&]() {
            // What a view does for its top row; a row not read yet asks for its page.
            if (page && result.firstRowMs < 0 && page->rowCount() > 0 && page->fetchEmail(page->index(0, 0))) {
                result.firstRowMs = ms(timer);
            }
        };
        if (page) {
            QObject::connect(page.get(), &QAbstractItemModel::rowsInserted, noteFirstRow);
            QObject::connect(page.get(), &QAbstractItemModel::dataChanged, noteFirstRow);
        }
        QObject::connect(
            manager, &MailManager::emailListAdded, [&](const QVector<QSharedPointer<Kestrune::Mail::EMail>>& list) {
                if (result.firstWindowMs < 0 && !list.isEmpty() && list.first()->getMailboxName() == Folder) {
                    result.firstWindowMs = ms(timer);
                }
            });
        timer.start();
        agent->prepareState();
        const bool done = waitInEventLoop(
            [&]() {
                const auto folder = manager->getMailbox(Folder);
                return folder && folder->getState() == Mailbox::Loaded && manager->mailboxCount(Folder) >= count;
            },
            30 * 60 * 1000);
        result.wallMs = done ? ms(timer) : -1;
        noteFirstRow();
        page.reset();
        result.peakKiB = statusKiB("VmHWM:");
        result.rows = manager->mailboxCount(Folder);
        agent.reset();
        mail.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
    quint16 port = 0;
    const pid_t server = startServer(count, &port);
    if (server < 0) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    SqliteCipherDriver::registerDriver();
    StorageManager::registerPlugin();
    MailManager::registerPlugin();
    const QSqlDatabase accounts = benchOpenAccounts(home.path(), QStringLiteral("accounts"));
    if (!accounts.isValid()) {
        return 1;
    }

    std::printf("folder of %d messages, %d round(s)\n", count, rounds);

    std::vector<double> firstRows;
    std::vector<double> firstWindows;
    std::vector<double> syncs;
    std::vector<double> closedSyncs;
    std::vector<double> fetches;
    std::vector<double> parses;
    std::vector<double> inserts;
    std::vector<double> floors;
    long worstPeak = 0;
    bool ok = true;
    for (int round = 1; round <= rounds && ok; ++round) {
        const QString mailPath = home.filePath(QStringLiteral("mail-%1.db").arg(round));
        const QString closedPath = home.filePath(QStringLiteral("closed-%1.db").arg(round));
        const auto closedSync = [&]() {
            const SyncResult closed = realSync(port, accounts, closedPath, count, rounds + round, false);
            QFile::remove(closedPath);
            return closed;
        };
        SyncResult closed;
        if (round % 2 == 1) {
            closed = closedSync();
        }
        const SyncResult sync = realSync(port, accounts, mailPath, count, round);
        if (round % 2 == 0) {
            closed = closedSync();
        }
        if (sync.wallMs < 0 || sync.rows < count || closed.wallMs < 0 || closed.rows < count) {
            std::fprintf(stderr, "round %d: a sync did not finish (%d and %d rows)\n", round, sync.rows, closed.rows);
            ok = false;
            break;
        }
        closedSyncs.push_back(closed.wallMs);
        double fetch = -1;
        const QVector<QByteArray> replies = fetchReplies(port, count, &fetch);
        QElapsedTimer timer;
        timer.start();
        const long long reports = parseFloor(replies);
        const double parse = ms(timer);

        const QString floorPath = home.filePath(QStringLiteral("floor-%1.db").arg(round));
        {
            // The schema comes from the client's own table definition; only the inserts are timed.
            QSqlDatabase floor = freshMailDb(floorPath, QStringLiteral("floor"));
            MailDbProvider(floor).prepare();
            floor.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("floor"));
        double insert = 0;
        bool inserted = false;
        {
            TableRows rows;
            inserted = readTableRows(mailPath, "Mails", rows)
                && insertTableRows(floorPath, rows, size_t(Window + 1), false, &insert);
        }
        if (!inserted || reports < count || fetch < 0) {
            std::fprintf(stderr, "round %d: a floor failed (%lld reports)\n", round, reports);
            ok = false;
            break;
        }
        std::printf("round %d: sync %8.0f ms (%6.0f msg/s, peak %4ld MB, %ld MB at its start; page closed %6.0f ms) | "
                    "fetch floor %6.0f ms | parse floor %6.0f ms | insert floor %6.0f ms\n",
            round, sync.wallMs, count / (sync.wallMs / 1000), sync.peakKiB / 1024, sync.startKiB / 1024, closed.wallMs,
            fetch, parse, insert);
        std::printf("round %d: first window stored %6.0f ms (floor) | first real row %6.0f ms | ratio %.2f | "
                    "first row %6.0f ms after the first window | load average %s\n",
            round, sync.firstWindowMs, sync.firstRowMs, sync.firstRowMs / sync.firstWindowMs,
            sync.firstRowMs - sync.firstWindowMs, loadAverage().c_str());
        firstRows.push_back(sync.firstRowMs);
        firstWindows.push_back(sync.firstWindowMs);
        syncs.push_back(sync.wallMs);
        fetches.push_back(fetch);
        parses.push_back(parse);
        inserts.push_back(insert);
        floors.push_back(fetch + parse + insert);
        worstPeak = std::max(worstPeak, sync.peakKiB);
        QFile::remove(mailPath);
        QFile::remove(floorPath);
        // The floors' rows are freed; hand the memory back so that the next round's peak is
        // the sync's own.
        malloc_trim(0);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (!ok) {
        return 1;
    }
    const double syncMs = median(syncs);
    const double floorMs = median(floors);
    std::printf("median of %d rounds (load average %s): sync %.0f ms = %.0f messages/s; floors %.0f ms (fetch %.0f + "
                "parse %.0f + insert %.0f)\n",
        int(syncs.size()), loadAverage().c_str(), syncMs, count / (syncMs / 1000), floorMs, median(fetches),
        median(parses), median(inserts));
    std::printf("ratio reported: median sync wall time / median of (fetch + parse + insert floors) = %.2f (goal <= 2); "
                "to the parse and insert floors alone %.2f\n",
        syncMs / floorMs, syncMs / (median(parses) + median(inserts)));
    std::printf("page open / page closed, medians: %.0f / %.0f ms = %.2f (goal <= 1.2)\n", syncMs, median(closedSyncs),
        syncMs / median(closedSyncs));
    std::printf("peak memory of the client during a sync: %ld MB (goal < 300)\n", worstPeak / 1024);
    const double firstRow = median(firstRows);
    const double firstWindow = median(firstWindows);
    std::printf("page opened -> first real row, median of %d rounds: %.0f ms; first window stored (floor) %.0f ms; "
                "ratio reported: first real row / first window stored = %.2f (goal: first row within 1000 ms)\n",
        int(firstRows.size()), firstRow, firstWindow, firstRow / firstWindow);
    return 0;
}
