/*
 * Checks a watchdog that aborts a network reply which has not finished in a given time and logs
 * which request was cut off. Two servers on loopback supply the two outcomes: one never answers,
 * the other answers at once. The watchdog is a child of its reply and dies with it, which the
 * tests follow through a QPointer. A logger that writes into a string lets them compare the exact
 * record or see that there is none. The waits run the event loop, without which neither servers,
 * replies nor timers would move.
 */
#include "Logging/Logger.h"
#include "Utils/ReplyTimeout.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <memory>
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>
#include <sstream>

using namespace std::chrono_literals;

namespace {

// Upper bound for a wait. A wait ends as soon as its signal comes, so only a failing run takes
// this long.
constexpr int kWaitMs = 10000;

// A logger whose records land in a string, one "<level>|<text>" line each.
class CapturedLogger
{
public:
    // With this pattern a warning with the text x becomes the line warning|x. The level is lowered
    // from the default, info, so that an unexpected debug record would show up as well.
    CapturedLogger()
    {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(m_stream);
        auto backend = std::make_shared<spdlog::logger>("captured", sink);
        backend->set_pattern("%l|%v");
        backend->set_level(spdlog::level::debug);
        m_logger = Kestrune::Logger(backend);
    }

    const Kestrune::Logger& logger() const { return m_logger; }
    QString text() const
    {
        m_logger.backend()->flush();
        return QString::fromStdString(m_stream.str());
    }

private:
    // The sink holds a reference to this stream, so the stream is declared before the logger and
    // destroyed after it.
    std::ostringstream m_stream;
    Kestrune::Logger m_logger;
};

// Accepts connections on loopback and never answers.
class SilentServer : public QTcpServer
{
public:
    // Port 0 lets the system pick a free port, which urlOn() reads back.
    SilentServer() { listen(QHostAddress::LocalHost, 0); }
};

// Answers every request at once with a short 200 response.
class PromptServer : public QTcpServer
{
public:
    PromptServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop empties the queue.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // An empty line ends the header of an HTTP request.
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                        // The connection closes only after the pending bytes have been written, so
                        // the answer is not cut off.
                        socket->disconnectFromHost();
                    }
                });
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }
};

// The server must be listening already, because serverPort() is 0 before that.
QUrl urlOn(const QTcpServer& server, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(server.serverPort());
    url.setPath(path);
    return url;
}

// The manager call decides which operation the reply reports. A verb without a call of its own,
// such as PATCH, goes out as a custom request, which is why the log is expected to say CUSTOM for
// it. The caller has to delete the reply.
QNetworkReply* send(QNetworkAccessManager& manager, const QString& operation, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    if (operation == QLatin1String("HEAD")) {
        return manager.head(request);
    }
    if (operation == QLatin1String("GET")) {
        return manager.get(request);
    }
    if (operation == QLatin1String("PUT")) {
        return manager.put(request, QByteArray("<XIMSS/>"));
    }
    if (operation == QLatin1String("POST")) {
        return manager.post(request, QByteArray("<XIMSS/>"));
    }
    if (operation == QLatin1String("DELETE")) {
        return manager.deleteResource(request);
    }
    return manager.sendCustomRequest(request, operation.toLatin1());
}

// Waits until a timer started now with @p interval has fired: a precise timer
// started after the watchdog's, with the same interval, expires after it.
bool waitPast(std::chrono::milliseconds interval)
{
    QTimer later;
    later.setSingleShot(true);
    later.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&later, &QTimer::timeout);
    later.start(interval);
    // False means that the timer did not fire within kWaitMs, so the interval has to be well below
    // that.
    return fired.wait(kWaitMs);
}

} // namespace

class ReplyTimeoutTest : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_manager;

private Q_SLOTS:
    // A proxy set up on the machine could otherwise catch the loopback requests before they reach
    // the test servers.
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    // A session id of three parts joined by dashes is logged without its middle part but with both
    // dashes: 1234-abcd-xyz becomes 1234--xyz. The rows also cover each kind of operation and
    // paths in which no such id is found.
    void abortsASlowReplyAndNamesTheRequest_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");

        QTest::newRow("post on the sync url") << "POST"
                                              << "/Session/1234-abcd-xyz/sync"
                                              << "Request POST to session '1234--xyz' has timed out!";
        QTest::newRow("get on the long poll") << "GET"
                                              << "/Session/5678-efgh-uvw/get"
                                              << "Request GET to session '5678--uvw' has timed out!";
        QTest::newRow("put upload") << "PUT"
                                    << "/Session/42-a-b/UPLOAD/x.bin"
                                    << "Request PUT to session '42--b' has timed out!";
        QTest::newRow("delete") << "DELETE"
                                << "/Session/7-k-z/file"
                                << "Request DELETE to session '7--z' has timed out!";
        // The path has no session part, so the quotes in the message stay empty.
        QTest::newRow("head without a session") << "HEAD"
                                                << "/ximsslogin/"
                                                << "Request HEAD to session '' has timed out!";
        // 1-2-3-4 has four parts instead of three, so it does not count as a session id.
        QTest::newRow("custom, id with too many dashes") << "PATCH"
                                                         << "/Session/1-2-3-4/x"
                                                         << "Request CUSTOM to session '' has timed out!";
    }

    void abortsASlowReplyAndNamesTheRequest()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, expected);

        SilentServer server;
        QVERIFY(server.isListening());
        CapturedLogger log;
        QNetworkReply* reply = send(m_manager, operation, urlOn(server, path));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // No pointer is kept because the reply owns the watchdog. The spy was set up before, so
        // the finished signal of the abort cannot be missed.
        new ReplyTimeout(log.logger(), reply, 150ms);

        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // Comparing the whole text also proves that there is just one record and that it is a
        // warning.
        QCOMPARE(log.text(), QStringLiteral("warning|") + expected + QLatin1Char('\n'));
        QCOMPARE(finished.count(), 1);
        reply->deleteLater();
    }

    void leavesAReplyThatFinishedInTimeAlone()
    {
        PromptServer server;
        QVERIFY(server.isListening());
        CapturedLogger log;
        QNetworkReply* reply = m_manager.get(QNetworkRequest(urlOn(server, QStringLiteral("/Session/1-a-b/get"))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        const QPointer<ReplyTimeout> watchdog = new ReplyTimeout(log.logger(), reply, 300ms);

        QVERIFY(finished.wait(kWaitMs));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        // The reply finished long ago, but the 300 ms of the watchdog run out only here; a wrong
        // abort or log record would show in the checks below.
        QVERIFY(waitPast(300ms));
        QVERIFY(watchdog); // lives as long as the reply
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(log.text(), QString());
        // Deleted directly and not with deleteLater(), so the watchdog can be checked at once
        // without the event loop.
        delete reply;
        QVERIFY(!watchdog);
    }

    void dyingReplyTakesTheWatchdogWithIt()
    {
        SilentServer server;
        CapturedLogger log;
        QNetworkReply* reply = m_manager.get(QNetworkRequest(urlOn(server, QStringLiteral("/Session/1-a-b/get"))));
        const QPointer<ReplyTimeout> watchdog = new ReplyTimeout(log.logger(), reply, 100ms);
        QCOMPARE(watchdog->parent(), reply);
        delete reply;
        QVERIFY(!watchdog);
        // Waiting out the 100 ms shows that no timer was left behind to fire for the dead reply.
        QVERIFY(waitPast(100ms));
        QCOMPARE(log.text(), QString());
    }

    void nullReplyIsAnAssertionAndArmsNothing()
    {
        // The (?s) lets the dot match line breaks, so the condition may stand on a later line of
        // the message.
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("(?s)^Assertion Failed!.*Condition: reply")));
        // Without a reply there is no parent to delete the watchdog, so the test has to own it.
        std::unique_ptr<ReplyTimeout> watchdog(new ReplyTimeout(nullptr, 10ms));
        QVERIFY(!watchdog->parent());
        QVERIFY(watchdog->findChildren<QTimer*>().isEmpty());
        watchdog->timeout(); // no reply to look at: nothing happens
    }

    // The limit is 2000 ms: below it the timer is precise, from it on coarse. Qt lets a coarse
    // timer stray by about 5 percent, which is up to 6 seconds for the long poll of 120000 ms.
    void shortTimeoutsArePrecise_data()
    {
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("timerType");
        QTest::newRow("1999 ms") << 1999 << int(Qt::PreciseTimer);
        QTest::newRow("2000 ms") << 2000 << int(Qt::CoarseTimer);
        QTest::newRow("long poll, 120000 ms") << 120000 << int(Qt::CoarseTimer);
    }

    void shortTimeoutsArePrecise()
    {
        QFETCH(int, timeoutMs);
        QFETCH(int, timerType);
        SilentServer server;
        // Deletes the reply at the end of the row, and with it the watchdog, so the long timeouts
        // are never waited for.
        std::unique_ptr<QNetworkReply> reply(m_manager.get(QNetworkRequest(urlOn(server, QStringLiteral("/")))));
        auto* watchdog = new ReplyTimeout(reply.get(), std::chrono::milliseconds(timeoutMs));
        const auto timers = watchdog->findChildren<QTimer*>();
        QCOMPARE(timers.size(), 1);
        QVERIFY(timers.first()->isSingleShot());
        QVERIFY(timers.first()->isActive());
        QCOMPARE(timers.first()->interval(), timeoutMs);
        QCOMPARE(int(timers.first()->timerType()), timerType);
    }
};

QTEST_GUILESS_MAIN(ReplyTimeoutTest)
#include "tst_replytimeout.moc"
