// The server's HTTP side: faults, keep-alive, hand-shaped requests, many
// sessions at once, HTTPS with a generated CA, and what its log may show.

#include "FixtureServer.h"
#include "XimssTestServer/TestCertificates.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

using namespace XimssTest;

namespace {

const QString Alice = QStringLiteral("alice");
const QString AlicePassword = QStringLiteral("alice-password");

// Adds the root element and nothing else. The requests go in as they stand, so a caller must pass
// well-formed XML with its own escaping, such as &amp; inside an attribute.
QByteArray package(const QByteArray& requests)
{
    return "<XIMSS>" + requests + "</XIMSS>";
}

// Writes raw bytes on a new connection and reads until the server closes it
// (or the bound passes).
QByteArray exchangeRaw(quint16 port, const QByteArray& bytes, bool* closedByServer = nullptr)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // On a failed connection the result is empty and closedByServer is not written, so a caller
    // sets it to false first and then sees a failure instead of a stale value.
    if (!socket.waitForConnected(5000)) {
        return QByteArray();
    }
    socket.write(bytes);
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    // The loop waits in slices of 200 ms so that the 5 second bound is checked even when nothing
    // arrives. These waits do not run the caller's event loop, so the server has to answer without
    // help from the test's thread.
    while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 5000) {
        socket.waitForReadyRead(200);
        received += socket.readAll();
    }
    // The last bytes can arrive together with the close, which ends the loop, so the buffer is
    // emptied once more. A reply cut short by the server would otherwise look shorter than it was.
    received += socket.readAll();
    // Tells the two ways out of the loop apart: a socket still connected here means that the time
    // bound ended the reading, not the server.
    if (closedByServer) {
        *closedByServer = socket.state() != QAbstractSocket::ConnectedState;
    }
    return received;
}

// The extra headers are pasted in just before Content-Length, so each must bring its own line end;
// "Connection: close" without it would run into the next header. The length counts the bytes of
// the body. Without a Connection header, HTTP/1.1 keeps the connection open after the reply.
QByteArray rawPost(const QString& path, const QByteArray& body, const QByteArray& extraHeaders = QByteArray())
{
    return "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/xml\r\n" + extraHeaders
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Log lines of the server, caught from Qt's message handler (from any thread).
QMutex capturedMutex;
QStringList captured;
// Holds the handler that captureServerLog stands in for. Messages of other categories go on to it,
// and verboseLogMasksSecrets puts it back when its requests are done.
QtMessageHandler previousHandler = nullptr;

void captureServerLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The category pointer can be null, so it is tested before the comparison. The match is on the
    // whole name, and a matching line is swallowed here instead of being printed.
    if (context.category && qstrcmp(context.category, "ximss.testserver") == 0) {
        QMutexLocker locker(&capturedMutex);
        captured.append(message);
        return;
    }
    previousHandler(type, context, message);
}

// Joins the lines under the same lock that the handler takes, since the server may log from
// another thread while a test is still waiting for more lines.
QString capturedText()
{
    QMutexLocker locker(&capturedMutex);
    return captured.join(QLatin1Char('\n'));
}

} // namespace

// The server, the client and the base address come from the base class. Several tests compare the
// whole request log with an exact number or expect it to be empty, so each test function must
// begin with a server that has recorded nothing.
class XimssTestServerTransportTest : public FixtureServerTest
{
    Q_OBJECT

private:
    // Gives the bare path for requests written by hand with rawPost; an id of "5-abc" becomes
    // "/Session/5-abc/sync".
    QString syncPath(const QString& sessionId) const { return QStringLiteral("/Session/%1/sync").arg(sessionId); }

private Q_SLOTS:
    void faultSpoilsOneReply_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expectedError");
        QTest::addColumn<int>("expectedStatus");
        // Says whether the package took effect on the server, whatever the client saw. A client
        // that retries must know the difference: "delay" and "close" run the package and then
        // spoil the answer, while the other three faults keep it from running.
        QTest::addColumn<bool>("processed");
        QTest::newRow("delay") << QStringLiteral("delay") << int(QNetworkReply::NoError) << 200 << true;
        QTest::newRow("HTTP status") << QStringLiteral("status") << int(QNetworkReply::ServiceUnavailableError) << 503
                                     << false;
        QTest::newRow("not XIMSS") << QStringLiteral("notXimss") << int(QNetworkReply::NoError) << 200 << false;
        // The error comes with status 200 because the header arrives whole and the connection
        // breaks later, inside the body.
        QTest::newRow("closed mid-reply")
            << QStringLiteral("close") << int(QNetworkReply::RemoteHostClosedError) << 200 << true;
        // Nothing arrives, so there is no status and the row expects 0. The error is the client's
        // own: its transfer time-out aborts the request, which Qt reports as a cancelled
        // operation.
        QTest::newRow("no answer") << QStringLiteral("noAnswer") << int(QNetworkReply::OperationCanceledError) << 0
                                   << false;
    }

    void faultSpoilsOneReply()
    {
        QFETCH(QString, kind);
        QFETCH(int, expectedError);
        QFETCH(int, expectedStatus);
        QFETCH(bool, processed);
        const QString id = logIn(*m_client, m_base, Alice, AlicePassword);
        Fault fault;
        if (kind == QLatin1String("delay")) {
            fault = Fault::delay(300);
        } else if (kind == QLatin1String("status")) {
            fault = Fault::status(503);
        } else if (kind == QLatin1String("notXimss")) {
            fault = Fault::notXimss();
        } else if (kind == QLatin1String("close")) {
            fault = Fault::closeMidReply();
        } else {
            fault = Fault::noAnswer();
        }
        // Narrowed to the sync endpoint, so that requests to other addresses do not use the fault
        // up.
        m_server->injectFault(fault.on(Endpoint::Sync));
        // The 500 ms limit is set for the row that never gets an answer, which would otherwise
        // wait without end. A value of 0 switches the limit off, so the 300 ms delay is measured
        // without one.
        m_client->setTransferTimeout(kind == QLatin1String("noAnswer") ? 500 : 0);

        QElapsedTimer timer;
        timer.start();
        const HttpResult result = m_client->post(sessionUrl(m_base, id, QStringLiteral("sync")),
            package("<setSessionOption id=\"1\" name=\"probe\" value=\"a-fairly-long-value-to-cut-in-half\"/>"));
        QVERIFY(result.finished);
        QCOMPARE(int(result.error), expectedError);
        QCOMPARE(result.status, expectedStatus);
        // Looks at the session inside the server rather than at the reply, because for "close" the
        // reply is broken although the option was stored.
        QCOMPARE(m_server->session(id)->options.contains(QStringLiteral("probe")), processed);
        if (kind == QLatin1String("delay")) {
            QVERIFY(timer.elapsed() >= 300);
            QVERIFY(result.body.contains("<response id=\"1\"/>"));
        } else if (kind == QLatin1String("notXimss")) {
            QVERIFY(result.body.startsWith("<!DOCTYPE html>"));
            QVERIFY(result.header("Content-Type").startsWith("text/html"));
        }

        // The fault was used up: the next package is answered normally.
        m_client->setTransferTimeout(0);
        const HttpResult next
            = m_client->post(sessionUrl(m_base, id, QStringLiteral("sync")), package("<noop id=\"2\"/>"));
        QCOMPARE(next.error, QNetworkReply::NoError);
        QVERIFY(next.body.contains("<response id=\"2\"/>"));
    }

    void faultIsNarrowedAndCounted()
    {
        const QString id = logIn(*m_client, m_base, Alice, AlicePassword);
        const QString other = logIn(*m_client, m_base, Alice, AlicePassword);
        // Counts just the packages that match: the noop with id 1 passes and leaves the count at
        // 2, the packages with ids 3 and 4 use it up, and the folderOpen with id 5 is answered
        // with 200 again.
        m_server->injectFault(Fault::status(500).forTag(QStringLiteral("folderOpen")).times(2));
        // Injected after both logins. It names a session but no endpoint, so it has to hit that
        // session's polls as well as its packages.
        m_server->injectFault(Fault::status(502).forSession(other).always());
        const auto status = [this](const QString& sessionId, const QByteArray& requests) {
            return m_client->post(sessionUrl(m_base, sessionId, QStringLiteral("sync")), package(requests)).status;
        };
        QCOMPARE(status(id, "<noop id=\"1\"/>"), 200);
        // One matching request is enough to spoil the whole package, including the noop in front
        // of it.
        QCOMPARE(status(id, "<noop id=\"2\"/><folderOpen id=\"3\"/>"), 500);
        QCOMPARE(status(id, "<folderOpen id=\"4\"/>"), 500);
        QCOMPARE(status(id, "<folderOpen id=\"5\"/>"), 200);
        QCOMPARE(status(other, "<noop id=\"6\"/>"), 502);
        QCOMPARE(status(other, "<noop id=\"7\"/>"), 502);
        QCOMPARE(m_client->get(pollUrl(m_base, other, 0, 0)).status, 502);
        // A fault set with always() does not run out, so it has to be cleared before this session
        // can get a normal answer.
        m_server->clearScriptsAndFaults();
        QCOMPARE(status(other, "<noop id=\"8\"/>"), 200);
    }

    void statusFaultCarriesHeadersAndBody()
    {
        // The login below carries the right password, so a refusal can come from the fault alone.
        // The session count at the end shows that the refused login left no session behind.
        m_server->injectFault(Fault::status(401)
                                  .on(Endpoint::Login)
                                  .withHeader("WWW-Authenticate", "Negotiate")
                                  .withHeader("X-ReasonText", "Account is disabled")
                                  .withBody("<html>no</html>"));
        const HttpResult result
            = m_client->get(loginUrl(m_base), { { "Authorization", basicAuthorization(Alice, AlicePassword) } });
        QCOMPARE(result.status, 401);
        QCOMPARE(result.header("WWW-Authenticate"), QByteArray("Negotiate"));
        QCOMPARE(result.header("X-ReasonText"), QByteArray("Account is disabled"));
        QVERIFY(m_server->sessionIds(Alice).size() == 1); // only the fixture's web session
    }

    void pollFaultDelaysTheAnswer()
    {
        const QString id = logIn(*m_client, m_base, Alice, AlicePassword);
        m_server->injectFault(Fault::delay(300).on(Endpoint::Poll));
        QNetworkReply* reply = m_client->startGet(pollUrl(m_base, id, 30, 0));
        // The message may be queued only once the poll has reached the server. Queued earlier, it
        // could be waiting when the poll comes in, and the time measured would not be that of a
        // held poll.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Poll).size(), 1, 5000);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(m_server->queueMessage(id, XmlElement(QStringLiteral("alert"))));
        const HttpResult result = HttpTestClient::wait(reply);
        // The bound lies 50 ms under the injected 300 ms, which leaves room for coarse timers on
        // either side.
        QVERIFY(timer.elapsed() >= 250);
        QVERIFY(result.body.contains("<alert/>"));
    }

    void closeMidReplySendsHalfTheBody()
    {
        const QString id = logIn(*m_client, m_base, Alice, AlicePassword);
        m_server->injectFault(Fault::closeMidReply().on(Endpoint::Sync));
        bool closed = false;
        // A raw socket is used because the test counts the bytes that were delivered, while a full
        // HTTP client reports a broken reply as an error.
        const QByteArray received
            = exchangeRaw(m_server->port(), rawPost(syncPath(id), package("<readSession id=\"1\"/>")), &closed);
        QVERIFY(closed);
        const int headerEnd = received.indexOf("\r\n\r\n");
        QVERIFY(headerEnd > 0);
        const QByteArray head = received.left(headerEnd);
        QVERIFY2(head.startsWith("HTTP/1.1 200 OK"), head.constData());
        const int lengthAt = head.indexOf("Content-Length: ");
        QVERIFY(lengthAt > 0);
        // "Content-Length: " is 16 characters long, so the number starts there and runs to the
        // next carriage return. If it is the last header there is no such character left in head,
        // and split returns the rest whole.
        const int announced = head.mid(lengthAt + 16).split('\r').first().toInt();
        // The 4 bytes are the blank line "\r\n\r\n" between header and body.
        const int delivered = received.size() - headerEnd - 4;
        QVERIFY(announced > 0);
        // Whole-number division, so an odd length rounds down: of 45 announced bytes, 22 must
        // arrive.
        QCOMPARE(delivered, announced / 2);
    }

    void connectionIsKeptAlive()
    {
        const QString id = logIn(*m_client, m_base, Alice, AlicePassword);
        m_client->post(sessionUrl(m_base, id, QStringLiteral("sync")), package("<noop id=\"1\"/>"));
        const QVector<RecordedRequest> log = m_server->requests();
        // The login and the package make two entries. Equal connection ids show that the second
        // request went over the connection of the first.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(1).connectionId, log.at(0).connectionId);

        // Two requests written at once on one connection are answered in order.
        const QByteArray first = rawPost(syncPath(id), package("<noop id=\"a\"/>"));
        // The second request asks for the close so that exchangeRaw returns when both answers are
        // in, instead of running into its 5 second bound.
        const QByteArray second = rawPost(syncPath(id), package("<noop id=\"b\"/>"), "Connection: close\r\n");
        bool closed = false;
        const QByteArray received = exchangeRaw(m_server->port(), first + second, &closed);
        QVERIFY(closed); // the second asked for it
        QCOMPARE(received.count("HTTP/1.1 200 OK"), 2);
        QVERIFY(received.indexOf("<response id=\"a\"/>") < received.indexOf("<response id=\"b\"/>"));
        QVERIFY(received.contains("Connection: keep-alive"));
        QVERIFY(received.contains("Connection: close"));
    }

    void badRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("garbage request line") << QByteArray("HELLO\r\n\r\n") << QByteArray("HTTP/1.1 400 Bad Request");
        QTest::newRow("header without colon")
            << QByteArray("GET / HTTP/1.1\r\nHost 127.0.0.1\r\n\r\n") << QByteArray("HTTP/1.1 400 Bad Request");
        // The body is valid chunked coding, so the refusal is about the transfer coding as such.
        // It must be 501 and not 400: the request is well formed but not supported.
        QTest::newRow("chunked body") << QByteArray(
            "POST /ximsslogin/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                      << QByteArray("HTTP/1.1 501 Not Implemented");
        // Used in the rows whose request can be read to its end, where the server would otherwise
        // keep the connection open. The rows without it expect the server to close by its own
        // decision, since badRequestsAreRefused demands a close in each case.
        const QByteArray close = "Connection: close\r\n";
        QTest::newRow("package that is not XML")
            << rawPost(QStringLiteral("/ximsslogin/"), "<XIMSS><noop", close) << QByteArray("HTTP/1.1 400 Bad Request");
        QTest::newRow("package without XIMSS root") << rawPost(QStringLiteral("/ximsslogin/"), "<noop id=\"1\"/>",
            close) << QByteArray("HTTP/1.1 400 Bad Request");
        // The root element is right and the entity is never used, so what is refused here is the
        // DTD itself.
        QTest::newRow("package with a DTD")
            << rawPost(QStringLiteral("/ximsslogin/"), "<!DOCTYPE XIMSS [<!ENTITY a \"b\">]><XIMSS/>", close)
            << QByteArray("HTTP/1.1 400 Bad Request");
        QTest::newRow("GET on the pre-session address")
            << QByteArray("GET /ximsslogin/ HTTP/1.1\r\nConnection: close\r\n\r\n")
            << QByteArray("HTTP/1.1 405 Method Not Allowed");
        QTest::newRow("unknown address") << QByteArray("GET /nothing HTTP/1.1\r\nConnection: close\r\n\r\n")
                                         << QByteArray("HTTP/1.1 404 Not Found");
        // The start of a TLS ClientHello: a handshake record holds no blank line to end a header.
        QTest::newRow("TLS handshake on the plain port")
            << QByteArray("\x16\x03\x01\x00\x2f\x01\x00\x00\x2b\x03\x03", 11) << QByteArray("HTTP/1.1 400 Bad Request");
    }

    void badRequestsAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, statusLine);
        bool closed = false;
        const QByteArray received = exchangeRaw(m_server->port(), request, &closed);
        // The line end is part of the comparison, so the status line has to match in full and not
        // just in its beginning.
        QVERIFY2(received.startsWith(statusLine + "\r\n"), received.constData());
        QVERIFY(closed);
    }

    void manySessionsAtOnceAndPollsBlockNobody()
    {
        constexpr int Sessions = 8;
        std::vector<std::unique_ptr<HttpTestClient>> clients;
        QStringList ids;
        QList<QNetworkReply*> polls;
        for (int i = 0; i < Sessions; ++i) {
            clients.push_back(std::make_unique<HttpTestClient>());
            ids.append(logIn(*clients.back(), m_base, Alice, AlicePassword));
            QVERIFY(!ids.last().isEmpty());
            polls.append(clients.back()->startGet(pollUrl(m_base, ids.last(), 30, 0)));
        }
        // Waits until the polls of the 8 sessions are all at the server. Without this the packages
        // below might be answered before a poll was held, and the test would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests(Endpoint::Poll).size(), Sessions, 10000);

        // Every session's requests are answered while all polls are held, also
        // on the client that holds the poll.
        QList<QNetworkReply*> packages;
        for (int i = 0; i < Sessions; ++i) {
            packages.append(clients.at(i)->startPost(sessionUrl(m_base, ids.at(i), QStringLiteral("sync")),
                package("<noop id=\"" + QByteArray::number(i) + "\"/>")));
        }
        for (int i = 0; i < Sessions; ++i) {
            const HttpResult result = HttpTestClient::wait(packages.at(i));
            QCOMPARE(result.error, QNetworkReply::NoError);
            QVERIFY(result.body.contains("<response id=\"" + QByteArray::number(i) + "\"/>"));
        }
        // Checked after the packages were answered and before a message is queued: a finished poll
        // here would mean that it was ended by the traffic beside it.
        for (QNetworkReply* poll : qAsConst(polls)) {
            QVERIFY(!poll->isFinished());
        }

        // Each poll gets its own session's message and nothing else.
        for (int i = 0; i < Sessions; ++i) {
            QVERIFY(m_server->queueMessage(ids.at(i), XmlElement(QStringLiteral("alert")).setText(QString::number(i))));
        }
        for (int i = 0; i < Sessions; ++i) {
            const XmlElement root = HttpTestClient::wait(polls.at(i)).xml();
            // Exactly one child shows that no message of another session came along, and its text,
            // the loop index, shows that it is the right one.
            QCOMPARE(root.children().size(), 1);
            QCOMPARE(root.children().first().text(), QString::number(i));
        }
    }

    void tlsClientOnThePlainPortFailsAtOnce()
    {
        // A client that probes the plain port with TLS gets the plain refusal instead of a
        // handshake that never ends, so its handshake fails well before any time-out.
        HttpTestClient probe;
        // Longer than the 10 seconds the test waits, so the client's own time-out cannot be what
        // ends the request.
        probe.setTransferTimeout(30000);
        QUrl url = m_base;
        url.setScheme(QStringLiteral("https"));
        QNetworkReply* reply = probe.startGet(loginUrl(url));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QVERIFY(reply->error() != QNetworkReply::NoError);
        // Both codes are excluded because a transfer time-out can show up as either. What remains
        // is a failure brought about by the server's answer.
        QVERIFY(
            reply->error() != QNetworkReply::TimeoutError && reply->error() != QNetworkReply::OperationCanceledError);
        QVERIFY(m_server->requests().isEmpty());
        reply->deleteLater();

        // The port serves plain HTTP as before.
        QVERIFY(!logIn(*m_client, m_base, Alice, AlicePassword).isEmpty());
    }

    void httpsWithGeneratedCa()
    {
        TestCertificates certificates;
        QString error;
        QVERIFY2(certificates.generate(&error), qPrintable(error));
        // A null certificate and key must be turned down with a return value, and the same server
        // must still accept the real pair right after.
        QVERIFY(!m_server->listenTls(QSslCertificate(), QSslKey()));
        QVERIFY2(m_server->listenTls(certificates.serverCertificate(), certificates.serverKey()),
            qPrintable(m_server->errorString()));
        QVERIFY(m_server->isTls());
        // Read again after listenTls, because m_base still holds the address from before the
        // switch.
        const QUrl base = m_server->baseUrl();
        QCOMPARE(base.scheme(), QStringLiteral("https"));

        // A client that does not trust the CA fails the handshake; nothing reaches the server.
        HttpTestClient stranger;
        const HttpResult refused = stranger.get(loginUrl(base));
        QCOMPARE(refused.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(m_server->requests().isEmpty());

        // Trusting the CA explicitly (TLS errors are never ignored).
        HttpTestClient trusting(certificates.trustingConfiguration());
        const QString id = logIn(trusting, base, Alice, AlicePassword);
        QVERIFY(!id.isEmpty());
        const HttpResult result
            = trusting.post(sessionUrl(base, id, QStringLiteral("sync")), package("<noop id=\"1\"/>"));
        QCOMPARE(result.error, QNetworkReply::NoError);
        // The first entry is the login of the trusting client, since the refused handshake left
        // the log empty.
        QVERIFY(m_server->requests().first().tls);

        // Client code that builds its own requests relies on the default configuration.
        certificates.trustByDefault();
        // Comes last because trustByDefault changes what later clients trust: a client made
        // without a configuration after it accepts the CA, so the stranger had to be tried before.
        HttpTestClient byDefault;
        QVERIFY(!logIn(byDefault, base, Alice, AlicePassword).isEmpty());
    }

    void portInUseIsReported()
    {
        XimssTestServer second;
        // The fixture's server already listens on this port, so the bind must fail. The object
        // then has to report that it does not listen and give a reason.
        QVERIFY(!second.listen(m_server->port()));
        QVERIFY(!second.isListening());
        QVERIFY(!second.errorString().isEmpty());
    }

    void verboseLogMasksSecrets()
    {
        {
            // The inner block frees the mutex before the handler is installed. The handler takes
            // the same non-recursive mutex, so logging from this thread while it was held would
            // block for ever.
            QMutexLocker locker(&capturedMutex);
            captured.clear();
        }
        previousHandler = qInstallMessageHandler(captureServerLog);
        m_server->setVerbose(true);

        const QString id = logIn(*m_client, m_base, Alice, AlicePassword);
        m_client->post(sessionUrl(m_base, id, QStringLiteral("sync")),
            package("<passwordModify id=\"1\" oldPassword=\"alice-password\" newPassword=\"Secr3t&amp;\"/>"
                    "<x2AuthComplete id=\"2\">987654</x2AuthComplete>"));
        m_client->post(m_base.resolved(QUrl(QStringLiteral("/sys/sessionadmin.wtlx"))),
            "session=" + id.toUtf8() + "&op=getSessionsInfo&password=form-secret", "application/x-www-form-urlencoded");
        // This id was never issued, so masking cannot rest on a lookup of known sessions; it has
        // to go by the form of the address.
        m_client->get(pollUrl(m_base, QStringLiteral("77-notIssued-zz"), 0, 0));
        // A client can have its answer before the server has logged it. The four answers are those
        // to the login, the package, the form and the poll.
        QTRY_VERIFY_WITH_TIMEOUT(capturedText().count(QLatin1String("<-- #")) == 4, 5000);
        // Put back before the checks, because a failing QVERIFY leaves the function at once and
        // later tests would then lose their server log.
        qInstallMessageHandler(previousHandler);

        const QString log = capturedText();
        QVERIFY(log.contains(QLatin1String("--> #1 GET /XIMSSLogin/")));
        QVERIFY(log.contains(QLatin1String("Authorization: Basic ***")));
        QVERIFY(log.contains(shortened(id)));
        QVERIFY(log.contains(QLatin1String("/Session/77-***/get")));
        // mid(6) drops "Basic ", so the encoded credentials are found even where they stand
        // without the scheme. "Secr3t" leaves out the ampersand that follows it, so it matches
        // whether the log shows the password escaped or decoded.
        for (const QString& secret : { AlicePassword,
                 QString::fromLatin1(basicAuthorization(Alice, AlicePassword).mid(6)), id, QStringLiteral("Secr3t"),
                 QStringLiteral("987654"), QStringLiteral("form-secret"), QStringLiteral("77-notIssued-zz") }) {
            QVERIFY2(!log.contains(secret), qPrintable(secret));
        }
    }

private:
    // Builds the form that the log should show: the part up to and including the first dash stays.
    // For "77-notIssued-zz" the dash is at 2, so left(3) gives "77-" and the result is "77-***".
    // Without a dash indexOf gives -1 and just "***" is left.
    static QString shortened(const QString& id)
    {
        return id.left(id.indexOf(QLatin1Char('-')) + 1) + QStringLiteral("***");
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(XimssTestServerTransportTest)
#include "tst_ximssTestServerTransport.moc"
