// Fills a folder of the loopback test server with N generated messages (100,000 by default),
// opens a view on it, and times browsing all of it in windows of 50 by index beside its floor:
// the same number of "noop" requests on the same connection (the round trip, the HTTP layer
// and the dispatch, without the browse's own work). Both go through a plain keep-alive client
// that writes each request in one piece (Qt's own posts would wait for the server's delayed
// acknowledgement of their headers, some 40 ms each, and measure that). The server runs on a
// thread of its own. Rounds interleave browse and floor, the side that goes first alternating;
// it prints the medians, the load average, and the ratio reported: browse / floor. One browse
// of the whole index range is timed apart (no floor: it is one request).
//
// Usage: bench_testserver_browse [count] [rounds]

#include "../BenchStats.h"
#include "../PlainHttpClient.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <vector>

namespace {

const QByteArray Fixture = R"({ "accounts": [ { "login": "load", "password": "load-password",
    "mailboxes": [ { "name": "INBOX" }, { "name": "Big" } ] } ] })";

/// Milliseconds for @p requests posted one after the other; -1 when one failed.
double timed(PlainHttp& http, const std::vector<QByteArray>& requests, qint64* reports = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& request : requests) {
        QByteArray answer;
        if (http.post(request, reports ? &answer : nullptr) < 0) {
            return -1;
        }
        if (reports) {
            *reports += answer.count("<folderReport");
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;

    // The server answers on its own thread, so that the client here may wait for it.
    QThread serverThread;
    serverThread.start();
    QObject anchor;
    anchor.moveToThread(&serverThread);
    XimssTest::XimssTestServer* server = nullptr;
    QString session;
    quint16 port = 0;
    qint64 generatedMs = 0;
    QMetaObject::invokeMethod(
        &anchor,
        [&]() {
            server = new XimssTest::XimssTestServer;
            server->loadFixtureJson(Fixture);
            QElapsedTimer timer;
            timer.start();
            server->generateMessages(QStringLiteral("load"), QStringLiteral("Big"), count, 1);
            generatedMs = timer.elapsed();
            if (server->listen()) {
                port = quint16(server->baseUrl().port());
                session = server->openSession(QStringLiteral("load"));
            }
        },
        Qt::BlockingQueuedConnection);
    const auto stopServer = [&]() {
        QMetaObject::invokeMethod(
            &anchor, [&]() { delete server; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    };
    if (port == 0) {
        stopServer();
        return 1;
    }
    std::printf("generated %d messages in %lld ms\n", count, generatedMs);

    PlainHttp http(port, "/Session/" + session.toUtf8() + "/sync");
    const QByteArray fields = "<field>Subject</field><field>E-From</field><field>E-To</field><field>FLAGS</field>"
                              "<field>INTERNALDATE</field><field>SIZE</field><field>Message-ID</field>";
    const double open = http.post("<folderOpen id=\"1\" mailbox=\"Big\" folder=\"big\" mailboxClass=\"\" "
                                  "sortField=\"INTERNALDATE\" sortOrder=\"asc\" hideDeleted=\"no\">"
        + fields + "</folderOpen>");
    std::printf("open: %.1f ms\n", open);

    std::vector<QByteArray> windows;
    std::vector<QByteArray> noops;
    for (int from = 0; from < count; from += 50) {
        windows.push_back("<folderBrowse id=\"2\" folder=\"big\"><index from=\"" + QByteArray::number(from)
            + "\" till=\"" + QByteArray::number(from + 49) + "\"/></folderBrowse>");
        noops.push_back("<noop id=\"" + QByteArray::number(from) + "\"/>");
    }
    std::vector<double> browseRounds;
    std::vector<double> floorRounds;
    qint64 reports = 0;
    bool ok = open >= 0;
    for (int round = 0; round < rounds && ok; ++round) {
        const auto browse = [&]() {
            reports = 0;
            browseRounds.push_back(timed(http, windows, &reports));
        };
        const auto floor = [&]() { floorRounds.push_back(timed(http, noops)); };
        if (round % 2 == 0) {
            browse();
            floor();
        } else {
            floor();
            browse();
        }
        ok = browseRounds.back() >= 0 && floorRounds.back() >= 0 && reports == count;
    }
    if (!ok) {
        std::fprintf(stderr, "a request failed or reports are missing (%lld of %d)\n", reports, count);
        stopServer();
        return 1;
    }
    const double browseMs = median(browseRounds);
    const double floorMs = median(floorRounds);
    std::printf("windows of 50, %zu requests, median of %d interleaved rounds (load average %s):\n", windows.size(),
        rounds, loadAverage().c_str());
    std::printf("  browse         : %8.1f ms, %lld reports\n", browseMs, reports);
    std::printf("  noop (floor)   : %8.1f ms\n", floorMs);
    std::printf("  ratio reported: browse / floor of the medians: %.2f\n", browseMs / floorMs);

    QByteArray all;
    const double range = http.post("<folderBrowse id=\"3\" folder=\"big\"><index from=\"0\" till=\""
            + QByteArray::number(count - 1) + "\"/></folderBrowse>",
        &all);
    std::printf(
        "one range: %.1f ms, %d reports, %lld bytes\n", range, int(all.count("<folderReport")), qint64(all.size()));
    stopServer();
    return 0;
}
