// Fills a folder of the loopback test server with N generated messages (100,000 by default),
// opens a view on it over HTTP, and prints the time to browse all of it in windows of 50 by
// index and in one index range, and the number of reports each way.
//
// Usage: bench_testserver_browse [count]

#include "XimssTestServer/XimssTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdio>

namespace {

const QByteArray Fixture = R"({ "accounts": [ { "login": "load", "password": "load-password",
    "mailboxes": [ { "name": "INBOX" }, { "name": "Big" } ] } ] })";

QByteArray post(QNetworkAccessManager& manager, const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml"));
    QNetworkReply* reply = manager.post(request, "<XIMSS>" + body + "</XIMSS>");
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    XimssTest::XimssTestServer server;
    server.loadFixtureJson(Fixture);
    QElapsedTimer timer;
    timer.start();
    server.generateMessages(QStringLiteral("load"), QStringLiteral("Big"), count, 1);
    std::printf("generated %d messages in %lld ms\n", count, timer.elapsed());
    if (!server.listen()) {
        return 1;
    }
    const QString session = server.openSession(QStringLiteral("load"));
    const QUrl sync = server.baseUrl().resolved(QUrl(QStringLiteral("/Session/%1/sync").arg(session)));
    QNetworkAccessManager manager;
    const QByteArray fields = "<field>Subject</field><field>E-From</field><field>E-To</field><field>FLAGS</field>"
                              "<field>INTERNALDATE</field><field>SIZE</field><field>Message-ID</field>";
    timer.restart();
    post(manager, sync,
        "<folderOpen id=\"1\" mailbox=\"Big\" folder=\"big\" mailboxClass=\"\" sortField=\"INTERNALDATE\" "
        "sortOrder=\"asc\" hideDeleted=\"no\">"
            + fields + "</folderOpen>");
    std::printf("open: %lld ms\n", timer.elapsed());

    timer.restart();
    qint64 reports = 0;
    for (int from = 0; from < count; from += 50) {
        reports += post(manager, sync,
            "<folderBrowse id=\"2\" folder=\"big\"><index from=\"" + QByteArray::number(from) + "\" till=\""
                + QByteArray::number(from + 49) + "\"/></folderBrowse>")
                       .count("<folderReport");
    }
    std::printf("windows of 50: %lld ms, %lld reports\n", timer.elapsed(), reports);

    timer.restart();
    const QByteArray all = post(manager, sync,
        "<folderBrowse id=\"3\" folder=\"big\"><index from=\"0\" till=\"" + QByteArray::number(count - 1)
            + "\"/></folderBrowse>");
    std::printf("one range: %lld ms, %d reports, %lld bytes\n", timer.elapsed(), int(all.count("<folderReport")),
        qint64(all.size()));
    return 0;
}
