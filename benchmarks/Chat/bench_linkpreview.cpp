// Link previews of hostile and ordinary pages. First the page reader over each page beside the
// floor of one look at every character of the same text (counting its "<"), rounds
// interleaved, medians printed. Then the whole preview of each page fetched from a loopback
// server while a 1 ms timer ticks on the GUI thread: the longest gap between two ticks while
// the handler runs, beside the longest gap of the same timer over an idle wait as long (the
// floor). Goals: any page read well under 100 ms, the GUI thread never held over 50 ms.
// Run it optimised: bench_linkpreview [rounds]

#include "../BenchStats.h"

#include "Forms/ChatV2/WebSnippet/PreviewAddressPolicy.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetHandler.h"
#include "Forms/ChatV2/WebSnippet/WebSnippetParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Page
{
    const char* name;
    QByteArray body;
};

QByteArray repeatedTo(const QByteArray& head, const QByteArray& unit, int size, const QByteArray& tail = {})
{
    QByteArray text = head;
    while (text.size() < size) {
        text += unit;
    }
    return text + tail;
}

std::vector<Page> pages()
{
    const QByteArray head = "<html><head><title>Hostile</title>";
    QByteArray attributes = head + "<meta ";
    for (int i = 0; attributes.size() < 1024 * 1024; ++i) {
        attributes += 'a' + QByteArray::number(i) + ' ';
    }
    attributes += ">";
    QByteArray ordinary
        = "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>An ordinary page</title>"
          "<meta property=\"og:title\" content=\"An ordinary page\">"
          "<meta property=\"og:description\" content=\"What the page is about, &amp; more.\">"
          "<meta property=\"og:image\" content=\"https://example.test/p.png?a=1&amp;b=2\">"
          "<style>body { margin: 0 }</style><script>var config = { a: '<b>' };</script></head><body>";
    ordinary = repeatedTo(ordinary, "<div class=\"row\"><p>Some <a href=\"/x\">text</a> of the page.</p></div>\n",
        1024 * 1024, "</body></html>");
    return {
        { "256 KiB of an unclosed meta tag", repeatedTo(head, "<meta content='x'     ", 256 * 1024) },
        { "1 MiB of an unclosed meta tag", repeatedTo(head, "<meta content='x'     ", 1024 * 1024) },
        { "1 MiB meta tag of distinct attributes", attributes },
        { "nested markup in a content value (1 MiB)",
            repeatedTo(head + "<meta property=\"og:description\" content=\"", "<b><i>", 384 * 1024)
                + QByteArray("</i></b>").repeated(384 * 1024 / 6) + "\">" },
        { "an ordinary page of 1 MiB", ordinary },
        { "an ordinary page, its head 1 MiB",
            repeatedTo(ordinary.left(ordinary.indexOf("</head>")),
                "<link rel=\"preload\" href=\"/a.css\" as=\"style\">\n", 1024 * 1024) },
    };
}

/// Answers every request with one page.
class OnePageServer : public QObject
{
public:
    OnePageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    if (!socket->readAll().contains("\r\n\r\n")) {
                        return;
                    }
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    void setBody(const QByteArray& body) { m_body = body; }

private:
    QTcpServer m_server;
    QByteArray m_body;
};

/// The longest gap in seconds between ticks of a 1 ms timer while @p work runs to its end
/// (it calls the given function when done); the time it took in @p elapsed.
template <typename Work>
double longestGap(Work work, double* elapsed)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, now - last);
        last = now;
    });
    tick.start(1);
    work([&loop]() { loop.quit(); });
    loop.exec();
    longest = qMax(longest, clock.nsecsElapsed() - last);
    *elapsed = clock.nsecsElapsed() / 1e9;
    return longest / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
    const std::vector<Page> all = pages();

    std::printf("The page reader, each page beside one look at each of its characters:\n");
    for (const Page& page : all) {
        const QString text = QString::fromUtf8(page.body);
        std::vector<double> ours, floor;
        int sink = 0;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            const WebSnippet snippet = WebSnippetParser::Parse(text, QStringLiteral("https://a.test/"));
            ours.push_back(clock.nsecsElapsed() / 1e9);
            sink += snippet.title.size();
            clock.restart();
            sink += int(text.count(QLatin1Char('<')));
            floor.push_back(clock.nsecsElapsed() / 1e9);
        }
        std::printf("%-44s median %6.1f ms, floor %6.1f ms (goal: well under 100 ms)\n", page.name, median(ours) * 1000,
            median(floor) * 1000);
        if (sink == 0) {
            std::printf("  (nothing found)\n");
        }
    }

    std::printf(
        "\nThe GUI thread's longest stall during a whole preview from the loopback, beside the same timer idle:\n");
    OnePageServer server;
    PreviewAddressPolicy::setAllowedTestPort(server.port());
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/page").arg(server.port()));
    for (const Page& page : all) {
        server.setBody(page.body);
        std::vector<double> ours, floor, took;
        for (int round = 0; round < rounds; ++round) {
            double elapsed = 0;
            ours.push_back(longestGap(
                [&](auto done) {
                    auto* handler = new WebSnippetHandler(url);
                    QObject::connect(handler, &WebSnippetHandler::finished, handler, [handler, done]() {
                        handler->deleteLater();
                        done();
                    });
                    handler->start();
                },
                &elapsed));
            took.push_back(elapsed);
            double idle = 0;
            floor.push_back(longestGap([&](auto done) { QTimer::singleShot(int(elapsed * 1000) + 1, done); }, &idle));
        }
        std::printf(
            "%-44s longest stall %6.1f ms, idle floor %6.1f ms, preview in %6.1f ms (goal: stall under 50 ms)\n",
            page.name, median(ours) * 1000, median(floor) * 1000, median(took) * 1000);
    }
    std::printf("load average: %s\n", loadAverage().c_str());
    return 0;
}
