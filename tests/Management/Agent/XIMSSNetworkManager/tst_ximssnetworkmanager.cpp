/*
 * Drives a transport through HTTP exchanges and compares the signals it emits, the bytes that
 * reached the peer and the sequence number kept in the record and in the account's row. A case
 * talks either to the shared test server, whose next answers can be replaced by injected faults,
 * or to a scripted peer that plays raw bytes once the record's port points at it. A trace is
 * attached before the request goes out and cleared between requests, since it only grows.
 * Transport and peers run on the test's own thread, so answers arrive only while a wait turns the
 * event loop. Some cases skip the network and feed bodies or heads straight to the parsing code.
 */
#include "../Support/AgentTestSupport.h"

#include "Agent/Connection/HttpWire.h"
#include "Agent/Connection/XIMSSHttpPackage.h"
#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Transactions/FolderMessages.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace AgentTest;
using XimssTest::Endpoint;
using XimssTest::Fault;

namespace {

/// The transport's signals in the order they came, as short words.
struct SignalTrace
{
    // The transport is the context object of these connections, so they end with it and need no
    // disconnect. Sender and receiver share a thread, so each lambda runs inside the emit, and the
    // order of the list is the order in which the transport spoke.
    explicit SignalTrace(XIMSSNetworkManager* transport)
    {
        // A package's end stands where a reply's would.
        QObject::connect(transport, &XIMSSNetworkManager::replyFinished, transport,
            [this](QNetworkReply*) { events << QStringLiteral("finished"); });
        QObject::connect(transport, &XIMSSNetworkManager::packageFinished, transport,
            [this](XIMSSHttpPackage*) { events << QStringLiteral("finished"); });
        QObject::connect(transport, &XIMSSNetworkManager::receivedData, transport,
            [this](const QByteArray&) { events << QStringLiteral("data"); });
        QObject::connect(transport, &XIMSSNetworkManager::transactionErrorCode, transport,
            [this](TransactionErrorCode code, const QString& text) {
                // The code is written as its enum number, so a cancelled request reads "error
                // 10005" in the list. The text goes to errorText instead, which keeps the trace
                // lines free of wording and holds just the last error.
                events << QStringLiteral("error %1").arg(int(code));
                errorText = text;
            });
        QObject::connect(
            transport, &XIMSSNetworkManager::messageReceived, transport, [this](QSharedPointer<InMessageBase> message) {
                // An element that carries no id is traced with the word "none": an alert without
                // one gives "message alert none".
                events << QStringLiteral("message %1 %2").arg(message->name(), message->id());
            });
        QObject::connect(
            transport, &XIMSSNetworkManager::messagesReceived, transport, [this](const InMessages& messages) {
                QStringList names;
                for (const auto& message : messages) {
                    names << QStringLiteral("message %1 %2").arg(message->name(), message->id());
                }
                replies << names;
            });
    }
    // Tests clear this list before a request whose signals they want to compare alone. Clearing it
    // leaves replies and errorText as they were.
    QStringList events;
    /// The messages of each reply, as told once per reply.
    QList<QStringList> replies;
    QString errorText;
};

/// A loopback HTTP peer for the wire's edges that the test server does not make: it answers
/// each request it reads with its next scripted answer, written piece by piece (each piece a
/// moment after the one before, so that they arrive apart), and closes the connection after
/// the answer when told to.
class ScriptedPeer : public QObject
{
public:
    struct Answer
    {
        // Without pieces the answer sends no byte: with closeAfter set the peer closes as soon as
        // it has read the request, otherwise the request stays unanswered.
        QList<QByteArray> pieces;
        bool closeAfter = false;
    };

    ScriptedPeer()
    {
        // No port is given, so the system picks a free one. A test reads it from port() and puts
        // it into the record before the transport sends anything.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            // The queue is emptied until it returns null, so connections that arrive together are
            // each counted and hooked up.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                m_sockets << socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onRead(socket); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    /// Closes every connection the peer holds.
    void closeAll()
    {
        // abort() drops a connection at once instead of waiting for unsent bytes. Entries whose
        // socket has been destroyed meanwhile are null and are passed over.
        for (const QPointer<QTcpSocket>& socket : qAsConst(m_sockets)) {
            if (socket) {
                socket->abort();
            }
        }
    }

    QList<Answer> answers;
    // Counts accepted connections and never goes down, so 1 after two requests means that the
    // first connection was used again, and 2 means that a new one was opened.
    int connections = 0;
    int requests = 0;
    /// Every request as it came, head and body.
    QList<QByteArray> received;

private:
    // Cuts whole requests out of the buffer. A request needs the blank line after its head and
    // then as many bytes as its Content-Length says; while either is short, the bytes stay and the
    // next readyRead tries again. With the blank line at 200 and a length of 29, the request is
    // complete at 200 + 4 + 29 = 233 bytes. The loop goes on because one read may bring more than
    // one request.
    void onRead(QTcpSocket* socket)
    {
        m_buffer += socket->readAll();
        for (;;) {
            const int end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                return;
            }
            static const QRegularExpression lengthHeader(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
            const auto match = lengthHeader.match(QString::fromLatin1(m_buffer.left(end)));
            // A request without the header counts as one without a body and ends at its blank
            // line.
            const int length = match.hasMatch() ? match.captured(1).toInt() : 0;
            if (m_buffer.size() < end + 4 + length) {
                return;
            }
            received << m_buffer.left(end + 4 + length);
            m_buffer.remove(0, end + 4 + length);
            ++requests;
            // With no answer left in the script, the request is still recorded and counted but
            // gets nothing back. Tests use this to keep a package in flight.
            if (!answers.isEmpty()) {
                write(socket, answers.takeFirst());
            }
        }
    }

    // Writes one piece, then calls itself from a timer with what is left, until no piece remains
    // and the close, if asked for, is due. Two pieces go out at 0 and about 20 ms and the close
    // follows at about 40 ms. The answer is passed by value so that the pending timer owns its
    // remainder, and the guarded pointer covers a socket that disappears during the pause.
    void write(QPointer<QTcpSocket> socket, Answer answer)
    {
        if (!socket) {
            return;
        }
        if (answer.pieces.isEmpty()) {
            if (answer.closeAfter) {
                // Unlike abort(), this still sends what is waiting to be written before it closes,
                // so the last piece is not lost.
                socket->disconnectFromHost();
            }
            return;
        }
        socket->write(answer.pieces.takeFirst());
        // Hands the piece to the kernel now; left in the socket's buffer, it could go out together
        // with the next one.
        socket->flush();
        QTimer::singleShot(20, this, [this, socket, answer]() { write(socket, answer); });
    }

    QTcpServer m_server;
    // Held weakly, because the sockets belong to the server as its children. A pointer turns null
    // when its socket is destroyed.
    QList<QPointer<QTcpSocket>> m_sockets;
    QByteArray m_buffer;
};

/// A whole kept-alive answer of one "response" with @p id.
QByteArray answerOf(const QByteArray& id)
{
    // The length is counted from the body, so the receiver knows where the answer ends without a
    // close. For the id "9" it is 7 + 18 + 8 = 33 bytes.
    const QByteArray body = "<XIMSS><response id=\"" + id + "\"/></XIMSS>";
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

// Lets an answer be a column of a data table. It has to stand outside the unnamed namespace and
// before the first addColumn() or QFETCH that uses the type.
Q_DECLARE_METATYPE(ScriptedPeer::Answer)

class XimssNetworkManagerTest : public QObject
{
    Q_OBJECT

private:
    Server m_server;
    // Opened once by initTestCase(). The cleanup between tests resets only the server, so a test
    // finds its row by the id of the record it inserted itself.
    std::unique_ptr<AccountsDb> m_db;

    /// Waits until the reply has been handled by the transport.
    static bool waitFor(QNetworkReply* reply)
    {
        // A reply that has already ended returns at once, for its finished() would not come again
        // and the wait would run out. True means only that the reply ended, well or badly; false
        // means that ten seconds passed without an end.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        return reply->isFinished() || finished.wait(10000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The version is part of the User-Agent header that a later test compares, so it is fixed
        // before a transport sends anything.
        QCoreApplication::setApplicationVersion(QStringLiteral("4.7.14"));
        // QSignalSpy stores signal arguments as variants and needs this pointer type registered
        // before it can watch packageFinished().
        qRegisterMetaType<XIMSSHttpPackage*>();
        QVERIFY(startWithAccountsDb(m_server, m_db));
    }

    void cleanup()
    {
        m_server.reset();
        // The setting is static and so outlives the transport of the test that turned it on.
        // Resetting it here also works when that test stopped at a failed check.
        XIMSSNetworkManager::setVerbose(false);
    }

    void postWrapsTheRequestsInTheXimssRoot()
    {
        auto info = m_server.session();
        QVERIFY(m_db->insert(info));
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);

        QNetworkReply* reply = transport.putTransaction(QByteArrayLiteral("<noop id=\"a1\"/>"));
        QVERIFY(waitFor(reply));
        // On success the end is told first, then the body, then its messages. A network failure
        // runs the other way: "error 10001" comes before "finished", and no data follows.
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response a1" }));

        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].request.body, QByteArrayLiteral("<XIMSS><noop id=\"a1\"/></XIMSS>"));
        QCOMPARE(sent[0].header("Content-Type"), QByteArrayLiteral("application/xml"));
        QCOMPARE(sent[0].header("User-Agent"), QByteArrayLiteral("MaerluneDesktop/4.7.14"));
        // The session is named by the path of the address, so a package carries neither the Basic
        // credentials nor the X-ReasonText field that a login through get() sends.
        QVERIFY(!sent[0].request.hasHeader("Authorization"));
        QVERIFY(!sent[0].request.hasHeader("X-ReasonText"));

        // The reply's sequence is in the record and, a moment later, in the account's row.
        QCOMPARE(info->getLastRespSeq(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_db->column(info->getId(), QStringLiteral("LastSeq")).toInt(), 1, 10000);

        // An empty package is the two tags alone; the server answers "<XIMSS/>".
        trace.events.clear();
        QVERIFY(waitFor(transport.putTransaction(QByteArray())));
        QCOMPARE(m_server.server.requests(Endpoint::Sync).last().request.body, QByteArrayLiteral("<XIMSS></XIMSS>"));
        // The empty document stops at its end: no data, no message and no error.
        QCOMPARE(trace.events, QStringList { "finished" });
    }

    void aProxySetBetweenPackagesIsUsedForTheNextOne()
    {
        // The transport keeps whether its server is reached directly; a proxy set meanwhile
        // must still take the next package (here one nobody listens on, so the post fails).
        // The proxy is the transport's own: Qt leaves loopback hosts out of the application's.
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        // The access manager is found as a child of the transport. Setting the proxy on it changes
        // this transport alone.
        auto* http = transport.findChild<QNetworkAccessManager*>();
        QVERIFY(http);
        QNetworkReply* direct = transport.putTransaction(QByteArrayLiteral("<noop id=\"p1\"/>"));
        QVERIFY(waitFor(direct));
        QCOMPARE(direct->error(), QNetworkReply::NoError);

        // If the transport went on with what it decided for the first package, p2 would reach the
        // server and the count below would be 2 instead of 1.
        http->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
        QNetworkReply* proxied = transport.putTransaction(QByteArrayLiteral("<noop id=\"p2\"/>"));
        QVERIFY(waitFor(proxied));
        // Qt's stack reports the refused proxy connection; the server heard nothing of it.
        QVERIFY(proxied->error() != QNetworkReply::NoError);
        QCOMPARE(m_server.server.requests(Endpoint::Sync).size(), 1);

        // Back to the default setting. The third package must reach the server again, which makes
        // two requests there, p1 and p3.
        http->setProxy(QNetworkProxy());
        QNetworkReply* again = transport.putTransaction(QByteArrayLiteral("<noop id=\"p3\"/>"));
        QVERIFY(waitFor(again));
        QCOMPARE(again->error(), QNetworkReply::NoError);
        QCOMPARE(m_server.server.requests(Endpoint::Sync).size(), 2);
    }

    void aPackageThroughAProxyIsHandledAsADirectOne()
    {
        // Through a proxy the package goes by Qt's stack; its answer is handled as one of the
        // transport's own connections, and the listener reads the same outcome of it.
        ScriptedPeer proxy;
        // The peer plays the proxy but forwards nothing: it answers x1 itself. That is why the
        // server's own count is still 0 at the end of the test.
        proxy.answers << ScriptedPeer::Answer { { answerOf("x1") }, false };
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);
        auto* http = transport.findChild<QNetworkAccessManager*>();
        QVERIFY(http);
        http->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        QNetworkReply* reply = transport.putTransaction(QByteArrayLiteral("<noop id=\"x1\"/>"));
        QVERIFY(waitFor(reply));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response x1" }));
        QVERIFY(XIMSSNetworkManager::isXimssDocument(reply));
        QCOMPARE(proxy.requests, 1);

        // A package goes the same way, carried by a reply of Qt's stack that tells nothing itself.
        proxy.answers << ScriptedPeer::Answer { { answerOf("x2") }, false };
        trace.events.clear();
        QSignalSpy ended(&transport, &XIMSSNetworkManager::packageFinished);
        // A package is no QNetworkReply, so waitFor() cannot take it and the end is awaited
        // through the spy. The list names the ids of the requests inside the package, here one.
        transport.sendPackage(QByteArrayLiteral("<noop id=\"x2\"/>"), { QStringLiteral("x2") });
        QVERIFY(ended.wait(10000));
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response x2" }));
        QCOMPARE(proxy.requests, 2);

        // Stopped in flight, it ends as canceled, once.
        transport.sendPackage(QByteArrayLiteral("<noop id=\"x3\"/>"), { QStringLiteral("x3") });
        // No third answer is scripted, so the peer counts x3 and stays silent. Waiting for the
        // count makes sure that stop() meets a package that has really been sent.
        QTRY_COMPARE_WITH_TIMEOUT(proxy.requests, 3, 10000);
        trace.events.clear();
        transport.stop();
        QCOMPARE(trace.events, (QStringList { "error 10005", "finished" }));
        // Two ends in all, one for x2 and one for the cancelled x3. The loop does not turn between
        // stop() and these checks, so the end was told from inside stop(). The reply to x1 ended
        // through another signal and is not counted.
        QCOMPARE(ended.size(), 2);
        QCOMPARE(m_server.server.requests(Endpoint::Sync).size(), 0);
    }

    void getCarriesCredentialsOnlyForBasic_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("authorization");
        // The password is encoded as UTF-8 before base64, so the letter ä becomes the bytes c3 a4.
        // Its own colon stays as it is, because only the first colon separates name and password.
        QTest::newRow("basic") << int(XIMSSNetworkManager::AuthMethod::Basic) << "pä:ss"
                               << "Basic " + QByteArray("alice:p\xc3\xa4:ss").toBase64();
        // An empty password still sends the header, with nothing behind the colon.
        QTest::newRow("basic, empty password") << int(XIMSSNetworkManager::AuthMethod::Basic) << ""
                                               << "Basic " + QByteArray("alice:").toBase64();
        // The empty expectation means that the first login request carries no credentials,
        // although the record does have a password.
        QTest::newRow("none") << int(XIMSSNetworkManager::AuthMethod::None) << "x" << QByteArray();
        QTest::newRow("negotiate") << int(XIMSSNetworkManager::AuthMethod::Negotiate) << "x" << QByteArray();
    }

    void getCarriesCredentialsOnlyForBasic()
    {
        QFETCH(int, method);
        QFETCH(QString, password);
        QFETCH(QByteArray, authorization);
        auto info = m_server.record(QStringLiteral("alice"), password);
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        QVERIFY(waitFor(transport.get(
            XIMSS::Urls::connectionUrl(info, false), static_cast<XIMSSNetworkManager::AuthMethod>(method))));
        const auto sent = m_server.server.requests(Endpoint::Login);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.first().header("Authorization"), authorization);
        QCOMPARE(sent.first().header("X-ReasonText"), QByteArrayLiteral("yes"));
    }

    void replyBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<bool>("document");
        QTest::newRow("empty document with blanks")
            << QByteArray("  <XIMSS/>\n") << QStringList { "finished" } << 0 << true;
        // A root that closes itself passes only in its bare form. With an attribute it is refused
        // like a foreign page: error 10002 follows and its sequence 5 does not reach the record.
        QTest::newRow("self-closing root with attributes")
            << QByteArray("<XIMSS respSeq=\"5\"/>") << QStringList { "finished", "data", "error 10002" } << 0 << false;
        QTest::newRow("html page") << QByteArray("<html><body>Proxy</body></html>")
                                   << QStringList { "finished", "data", "error 10002" } << 0 << false;
        QTest::newRow("sequence without messages")
            << QByteArray("<XIMSS respSeq=\"17\"></XIMSS>") << QStringList { "finished", "data" } << 17 << true;
        QTest::newRow("sequence read from its leading digits")
            << QByteArray("<XIMSS respSeq=\"21st\"></XIMSS>") << QStringList { "finished", "data" } << 21 << true;
        // The unknown element is logged and skipped, and the alert behind it is still delivered.
        // The sequence 3 is taken all the same.
        QTest::newRow("unknown element between two known ones")
            << QByteArray("<XIMSS respSeq=\"3\"><response id=\"1\"/><bogus id=\"2\"/><alert>hi</alert></XIMSS>")
            << QStringList { "finished", "data", "message response 1", "message alert none" } << 3 << true;
        // The body begins like an XIMSS document, so the protocol error is not told; the parse
        // fails later and without an error signal. The sequence 4 stays out of the record, and the
        // reply does not count as a document.
        QTest::newRow("document that does not parse") << QByteArray("<XIMSS respSeq=\"4\"><response id=\"1\"></XIMSS>")
                                                      << QStringList { "finished", "data" } << 0 << false;
    }

    void replyBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, events);
        QFETCH(int, sequence);
        QFETCH(bool, document);
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);
        m_server.server.injectFault(Fault::notXimss(body).on(Endpoint::Sync));
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });

        QNetworkReply* reply = transport.putTransaction(QByteArrayLiteral("<noop id=\"1\"/>"));
        QVERIFY(waitFor(reply));
        QCOMPARE(trace.events, events);
        // The reply's messages are told once more together, in the same order.
        const QStringList messages = events.filter(QRegularExpression(QStringLiteral("^message ")));
        // The expected groups are derived from the events column. A reply with two messages gives
        // one list of two; a reply without messages gives no emission at all, not an empty list.
        QCOMPARE(trace.replies, messages.isEmpty() ? QList<QStringList>() : QList<QStringList> { messages });
        QCOMPARE(info->getLastRespSeq(), sequence);
        // What the listener reads to poll again at once.
        QCOMPARE(XIMSSNetworkManager::isXimssDocument(reply), document);
        if (events.contains(QStringLiteral("error 10002"))) {
            QCOMPARE(trace.errorText, QStringLiteral("XIMSS protocol is not supported by server!"));
        }
        if (body.contains("bogus")) {
            QVERIFY(log.contains(QStringLiteral("Can't restore message bogus")));
        }
    }

    void theStoredSequenceFollowsABurstLateAndOnce()
    {
        // The row is written a while after a reply, on the database's thread, with the record's
        // value then: a burst of replies is one write of its last sequence, and a transport
        // that goes away first still writes what it was given.
        auto info = m_server.session();
        QVERIFY(m_db->insert(info));
        // Reads the row afresh at each call, so the same name yields 0, 9, 1 and at last 12 as the
        // test goes on.
        const auto stored = [&]() { return m_db->column(info->getId(), QStringLiteral("LastSeq")).toInt(); };
        int updates = 0;
        {
            XIMSSNetworkManager transport(info, m_db->db, nullptr);
            // The four bodies are handed straight to the transport, with no turn of the event loop
            // between them, which is what makes them one burst.
            for (const int sequence : { 5, 7, 6, 9 }) {
                transport.processReceiveData(
                    QByteArrayLiteral("<XIMSS respSeq=\"%1\"></XIMSS>").replace("%1", QByteArray::number(sequence)));
            }
            QCOMPARE(info->getLastRespSeq(), 9);
            // The database's thread turns its loop: nothing is written yet.
            QCoreApplication::processEvents();
            QCOMPARE(stored(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(stored(), 9, 10000);

            // One write for the burst: the row is changed behind its back and stays so.
            QSqlQuery change(m_db->db);
            // A second delayed write of the burst would put 9 back into the row within the 400 ms
            // that follow. Reading 1 afterwards shows that there was none.
            QVERIFY(change.exec(QStringLiteral("UPDATE Accounts SET LastSeq = 1 WHERE ID = %1").arg(info->getId())));
            QTest::qWait(400);
            updates = stored();

            // The loop does not turn between this call and the end of the block, so the write of
            // 12 is still due when the transport is destroyed.
            transport.processReceiveData(QByteArrayLiteral("<XIMSS respSeq=\"12\"></XIMSS>"));
        }
        QCOMPARE(updates, 1);
        QTRY_COMPARE_WITH_TIMEOUT(stored(), 12, 10000);
    }

    void eachPostGoesWhereTheRecordSaysNow()
    {
        // The sync address and the request are kept between packages, but never outlive what
        // they were made of: a new session id, or another address or type given to put().
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        // Kept because the record is given another id below, while the fourth post and the last
        // package have to come back to this one.
        const QString first = info->getSessionId();
        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"1\"/>"))));
        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"2\"/>"))));
        info->setSessionId(QStringLiteral("other"));
        QCOMPARE(transport.transactionSessionUrl().path(), QStringLiteral("/Session/other/sync"));
        // Just the end of the request is awaited. What the server thinks of the session "other"
        // plays no part, since the test looks only at where the post arrived.
        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"3\"/>"))));
        QUrl elsewhere = transport.transactionSessionUrl();
        elsewhere.setPath(QStringLiteral("/Session/%1/sync").arg(first));
        // put() takes address and type from the call, so this post goes to the first session
        // although the record names the other one.
        QVERIFY(waitFor(transport.put(elsewhere, QByteArrayLiteral("<noop id=\"4\"/>"), QStringLiteral("text/xml"))));

        const auto sent = m_server.server.requests(Endpoint::Sync);
        QCOMPARE(sent.size(), 4);
        const QStringList sessions { sent[0].sessionId, sent[1].sessionId, sent[2].sessionId, sent[3].sessionId };
        QCOMPARE(sessions, (QStringList { first, first, QStringLiteral("other"), first }));
        QCOMPARE(sent[2].header("Content-Type"), QByteArrayLiteral("application/xml"));
        QCOMPARE(sent[3].header("Content-Type"), QByteArrayLiteral("text/xml"));
        QCOMPARE(sent[3].request.body, QByteArrayLiteral("<XIMSS><noop id=\"4\"/></XIMSS>"));

        // Packages keep their request the same way, whatever put() sent between them.
        QSignalSpy ended(&transport, &XIMSSNetworkManager::packageFinished);
        // The record still names "other", so this package must follow the record and not the
        // address last given to put(). The next one is sent after the id has changed back and must
        // not reuse the request of this one.
        transport.sendPackage(QByteArrayLiteral("<noop id=\"5\"/>"), { QStringLiteral("5") });
        QVERIFY(ended.wait(10000));
        info->setSessionId(first);
        transport.sendPackage(QByteArrayLiteral("<noop id=\"6\"/>"), { QStringLiteral("6") });
        QVERIFY(ended.wait(10000));
        // Skips the four posts checked above and leaves the two packages.
        const auto packages = m_server.server.requests(Endpoint::Sync).mid(4);
        QCOMPARE(packages.size(), 2);
        QCOMPARE(packages[0].sessionId, QStringLiteral("other"));
        QCOMPARE(packages[1].sessionId, first);
        QCOMPARE(packages[1].header("Content-Type"), QByteArrayLiteral("application/xml"));
        QCOMPARE(packages[1].request.body, QByteArrayLiteral("<XIMSS><noop id=\"6\"/></XIMSS>"));
    }

    void bodiesOfEverySizeFollowOneAnotherOnOneConnection()
    {
        // Answers that arrive in many pieces and answers far beyond the connection's usual
        // buffer, one after the other on the kept-alive connection: each body arrives whole,
        // and nothing of one answer reaches the next.
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        QByteArray received;
        QObject::connect(&transport, &XIMSSNetworkManager::receivedData, &transport,
            [&received](const QByteArray& data) { received = data; });
        SignalTrace trace(&transport);
        // Short bodies follow long ones, so bytes left over from the answer before would show in
        // the comparison.
        for (const int size : { 300 * 1024, 10, 90 * 1024, 0 }) {
            QByteArray big;
            // Adds whole elements until the size is reached, so the body never ends inside a tag
            // and may be slightly longer than asked. Size 0 adds none and leaves the response
            // alone.
            for (int i = 0; big.size() < size; ++i) {
                big += "<alert>" + QByteArray::number(i) + "</alert>";
            }
            // The size doubles as the id of the response, which comes last. Seeing that id as the
            // last event shows that this round's answer was read to its end.
            const QByteArray body = "<XIMSS>" + big + "<response id=\"" + QByteArray::number(size) + "\"/></XIMSS>";
            m_server.server.injectFault(Fault::notXimss(body).on(Endpoint::Sync));
            trace.events.clear();
            QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"1\"/>"))));
            QCOMPARE(received.size(), body.size());
            QCOMPARE(received, body);
            QCOMPARE(trace.events.last(), QStringLiteral("message response %1").arg(size));
        }
        // A plain answer after them.
        trace.events.clear();
        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"a9\"/>"))));
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response a9" }));
    }

    void theTransportReadsWhatIsLeftOfTheBody()
    {
        // A receiver of readyRead that reads the start of the body leaves the transport the rest.
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        QByteArray received;
        QObject::connect(&transport, &XIMSSNetworkManager::receivedData, &transport,
            [&received](const QByteArray& data) { received = data; });
        const QByteArray body = "<XIMSS><response id=\"r1\"/></XIMSS>";
        m_server.server.injectFault(Fault::notXimss(body).on(Endpoint::Sync));
        QNetworkReply* reply = transport.putTransaction(QByteArrayLiteral("<noop id=\"r1\"/>"));
        QByteArray start;
        // Connecting after the post is early enough: nothing of the answer is read before
        // waitFor() turns the loop.
        connect(reply, &QNetworkReply::readyRead, this, [reply, &start]() { start = reply->read(5); });
        QVERIFY(waitFor(reply));
        QCOMPARE(start, body.left(5));
        // The receiver took "<XIMS", so the transport's data begins with "S><response" and is 34 -
        // 5 = 29 bytes long. A body cut like this is still told through receivedData().
        QCOMPARE(received, body.mid(5));
        QCOMPARE(reply->bytesAvailable(), 0);
    }

    void requestsOfEverySizeArriveWhole()
    {
        // A request far beyond what the kernel takes in one write goes out in pieces as the
        // socket can take them, and the next one follows on the same connection.
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);
        int posted = 0;
        for (const int size : { 12 * 1024 * 1024, 10, 200 * 1024 }) {
            // One request, padded to the size by an attribute the server does not read.
            const QByteArray elements
                = "<noop id=\"" + QByteArray::number(size) + "\" pad=\"" + QByteArray(size, 'p') + "\"/>";
            trace.events.clear();
            QVERIFY(waitFor(transport.putTransaction(elements)));
            QCOMPARE(trace.events.last(), QStringLiteral("message response %1").arg(size));
            const auto sent = m_server.server.requests(Endpoint::Sync);
            QCOMPARE(sent.size(), ++posted);
            // The 15 bytes are the tags around the elements, 7 for the opening and 8 for the
            // closing one.
            QCOMPARE(sent.last().request.body.size(), elements.size() + 15);
            // Written as a plain comparison so that a mismatch reports the expression and not the
            // contents of a body of twelve megabytes.
            QVERIFY(sent.last().request.body == "<XIMSS>" + elements + "</XIMSS>");
        }
    }

    void closesOfThePlainConnection_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        // True leaves the connection open behind the first answer and has the test close it
        // afterwards; false has the peer close it after its last piece.
        QTest::addColumn<bool>("closeWhileIdle");
        QTest::addColumn<QStringList>("events");
        // HTTP/1.0 without a length: the body ends with the connection, which closes right
        // behind the last piece.
        QTest::newRow("answer framed by the close") << QList<QByteArray> {
            "HTTP/1.0 200 OK\r\n\r\n<XIMSS><response id=\"1\"/>", "<response id=\"2\"/></XIMSS>"
        } << false << QStringList { "finished", "data", "message response 1", "message response 2" };
        // Half of the announced body, then the close: a failure, not a short answer.
        QTest::newRow("answer cut by the close")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n<XIMSS><response id=\"1\"/>" } << false
            << QStringList { "error 10001", "finished" };
        // With no piece to send, the peer closes as soon as it has read the request. That is
        // reported as a failure and the package is not sent again, as the count of two requests in
        // the test shows.
        QTest::newRow("close before any answer")
            << QList<QByteArray> {} << false << QStringList { "error 10001", "finished" };
        // The peer closes the kept-alive connection while it is idle; the next package is
        // written before the close has been read, finds it, and goes once more on a new one.
        QTest::newRow("kept connection closed while idle")
            << QList<QByteArray> { answerOf("1") } << true << QStringList { "finished", "data", "message response 1" };
    }

    void closesOfThePlainConnection()
    {
        // The plain connection reads the kernel itself: a close found by a read ends the answer
        // or fails the request as the socket's report would; the next package then goes out on
        // a new connection.
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, closeWhileIdle);
        QFETCH(QStringList, events);
        ScriptedPeer peer;
        peer.answers << ScriptedPeer::Answer { pieces, !closeWhileIdle };
        // This answer is used on the second connection, so it must be in the script before the
        // second package is posted.
        peer.answers << ScriptedPeer::Answer { { answerOf("9") }, false };
        auto info = m_server.session();
        info->setRemotePort(peer.port());
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);

        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"1\"/>"))));
        QCOMPARE(trace.events, events);
        if (closeWhileIdle) {
            // The loop does not turn between here and the next post, so the transport cannot have
            // been told of the close yet.
            peer.closeAll();
        }
        trace.events.clear();
        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"9\"/>"))));
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response 9" }));
        // Two connections in each row: the first ends by the close and the second carries the last
        // package. Two requests as well: a failed package is not repeated, and one written to the
        // dead connection is read by the peer only when it comes again on the new one.
        QCOMPARE(peer.connections, 2);
        QCOMPARE(peer.requests, 2);
    }

    void answerHeadsAndFramings_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QStringList>("events");
        // Rows that check no field leave this empty, and the test then skips the comparison.
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("value");
        // The count after two packages: 1 when the connection was used again for the second, 2
        // when the first answer ended it.
        QTest::addColumn<int>("connections");
        const QByteArray body = "<XIMSS><response id=\"1\"/></XIMSS>";
        const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        const QStringList answered { "finished", "data", "message response 1" };
        const QStringList failed { "error 10001", "finished" };
        // The head's blank line cut at each of its bytes, with the body behind it.
        for (int cut = 1; cut <= 4; ++cut) {
            const QByteArray whole = "HTTP/1.1 200 OK\r\n" + length + "\r\n" + body;
            // The first piece stops inside the four bytes or right behind them. Here they start at
            // 35: a cut of 1 gives 36 bytes that end in a lone carriage return, and a cut of 4
            // gives 39, so that the second piece is exactly the body.
            const int at = whole.indexOf("\r\n\r\n") + cut;
            QTest::addRow("head's end cut after %d of its bytes", cut)
                << QList<QByteArray> { whole.left(at), whole.mid(at) } << answered << QByteArray("Content-Length")
                << QByteArray::number(body.size()) << 1;
        }
        QTest::newRow("head arriving line by line")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\n", "Content-Type: text/xml\r\n", length, "\r\n", body }
            << answered << QByteArray("content-type") << QByteArray("text/xml") << 1;
        // Both X-Note fields reach the reply as one value, joined in their order, and the blanks
        // around "a" are gone. The length in small letters still frames the body.
        QTest::newRow("repeated field, names in any case, blanks around values")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\nX-Note:  a \r\ncontent-length:" + QByteArray::number(body.size())
                   + "\r\nx-note: b\r\n\r\n" + body }
            << answered << QByteArray("X-Note") << QByteArray("a, b") << 1;
        // The size "a" means ten bytes, of which "<XIMS" ends the first piece and "S><re" begins
        // the second. The extension behind the semicolon is ignored, and the second size is 33 -
        // 10 = 23, written as 17 in hexadecimal. The trailer must be read off as well, or it would
        // stand in front of the next answer on the kept connection.
        QTest::newRow("chunked, with an extension and a trailer")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, Chunked\r\n\r\na;x=y\r\n<XIMS",
                   "S><re\r\n" + QByteArray::number(body.size() - 10, 16) + "\r\n" + body.mid(10) + "\r\n",
                   "0\r\nX-After: 1\r\n\r\n" }
            << answered << QByteArray() << QByteArray() << 1;
        // The body is complete before the last chunk arrives, but the answer's framing ends with
        // the final blank line. Those bytes have to be consumed before the connection can serve
        // the next package.
        QTest::newRow("chunked, the last chunk apart")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                       + QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n",
                   "0\r\n", "\r\n" }
            << answered << QByteArray() << QByteArray() << 1;
        // The 100 is not the answer: its head is dropped and the 200 behind it on the same
        // connection counts.
        QTest::newRow("an interim answer first")
            << QList<QByteArray> { "HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 200 OK\r\n" + length + "\r\n" + body }
            << answered << QByteArray() << QByteArray() << 1;
        // The word "close" is found among other tokens. The peer itself keeps the connection open,
        // so the second connection comes from the transport letting go of the first.
        QTest::newRow("the server closes after the answer")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\nConnection: Upgrade, close\r\n" + length + "\r\n" + body }
            << answered << QByteArray("Connection") << QByteArray("Upgrade, close") << 2;
        // HTTP/1.0 closes unless it says otherwise. This answer does, and one connection serves
        // both packages; the next row has the same length and body without the field and needs
        // two.
        QTest::newRow("HTTP/1.0 kept alive when it says so")
            << QList<QByteArray> { "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\n" + length + "\r\n" + body }
            << answered << QByteArray() << QByteArray() << 1;
        QTest::newRow("HTTP/1.0 closed otherwise")
            << QList<QByteArray> { "HTTP/1.0 200 OK\r\n" + length + "\r\n" + body } << answered << QByteArray()
            << QByteArray() << 2;
        // A head that is refused fails the request and costs the connection, because nothing tells
        // where the next answer would begin. The next package therefore opens a second one, here
        // and in the other failing rows.
        QTest::newRow("status line of another protocol")
            << QList<QByteArray> { "ICY 200 OK\r\n" + length + "\r\n" + body } << failed << QByteArray() << QByteArray()
            << 2;
        QTest::newRow("status that is not a number")
            << QList<QByteArray> { "HTTP/1.1 2OO OK\r\n" + length + "\r\n" + body } << failed << QByteArray()
            << QByteArray() << 2;
        QTest::newRow("length that is not a number")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\nContent-Length: 3x\r\n\r\n" + body } << failed << QByteArray()
            << QByteArray() << 2;
        // Read as QByteArray::toLongLong() reads it.
        QTest::newRow("length with a sign") << QList<QByteArray> { "HTTP/1.1 200 OK\r\nContent-Length: +"
            + QByteArray::number(body.size()) + "\r\n\r\n" + body }
                                            << answered << QByteArray() << QByteArray() << 1;
        QTest::newRow("negative length") << QList<QByteArray> { "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n" + body }
                                         << failed << QByteArray() << QByteArray() << 2;
        // One more than 9223372036854775807, the largest signed 64-bit number, so the conversion
        // fails instead of wrapping to a negative length.
        QTest::newRow("length past 64 bits")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n" + body } << failed
            << QByteArray() << QByteArray() << 2;
        // A valid first length does not save the answer: the repeated field is read too, and its
        // value is refused.
        QTest::newRow("a second length that is not a number")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\n" + length + "Content-Length: x\r\n\r\n" + body } << failed
            << QByteArray() << QByteArray() << 2;
        // The head is accepted here and the failure comes from the body, yet the signals are the
        // same as for a bad head and no data is told.
        QTest::newRow("chunk size that is not a number")
            << QList<QByteArray> { "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + body + "\r\n" }
            << failed << QByteArray() << QByteArray() << 2;
    }

    void answerHeadsAndFramings()
    {
        // However the head and the body arrive, the answer is read whole, its fields reach the
        // reply, and the connection is kept only when the answer allows it.
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, events);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, value);
        QFETCH(int, connections);
        ScriptedPeer peer;
        // The peer never closes by itself in this test, so a second connection can come only from
        // what the transport made of the answer.
        peer.answers << ScriptedPeer::Answer { pieces, false };
        peer.answers << ScriptedPeer::Answer { { answerOf("9") }, false };
        auto info = m_server.session();
        info->setRemotePort(peer.port());
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);

        QNetworkReply* reply = transport.putTransaction(QByteArrayLiteral("<noop id=\"1\"/>"));
        QVERIFY(waitFor(reply));
        QCOMPARE(trace.events, events);
        if (!header.isEmpty()) {
            QCOMPARE(reply->rawHeader(header), value);
        }
        trace.events.clear();
        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"9\"/>"))));
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response 9" }));
        QCOMPARE(peer.connections, connections);
        QCOMPARE(peer.requests, 2);
    }

    void responseHeads_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason");
        // The fields are joined as name=value pairs in the order in which they were read, so one
        // column covers names, values, order and count.
        QTest::addColumn<QByteArray>("fields");
        QTest::newRow("plain") << QByteArray("HTTP/1.1 200 OK\r\nA: 1\r\nB: 2") << true << QByteArray("HTTP/1.1") << 200
                               << QByteArray("OK") << QByteArray("A=1;B=2;");
        // Blanks around the status line are cut, while the two inside the reason stay.
        QTest::newRow("reason of several words, blanks around the line")
            << QByteArray(" HTTP/1.0 404 Not  Found \r\n") << true << QByteArray("HTTP/1.0") << 404
            << QByteArray("Not  Found") << QByteArray();
        QTest::newRow("no reason") << QByteArray("HTTP/1.1 204") << true << QByteArray("HTTP/1.1") << 204
                                   << QByteArray() << QByteArray();
        // A bare line feed ends a line too. The line ": x" has no name and "not a field" has no
        // colon, so both are dropped; the last line gives B=2 once the blanks around name and
        // value are cut.
        QTest::newRow("bare line ends, lines without a name skipped")
            << QByteArray("HTTP/1.1 200 OK\nA:1\n: x\nnot a field\n\tB :  2 \n") << true << QByteArray("HTTP/1.1")
            << 200 << QByteArray("OK") << QByteArray("A=1;B=2;");
        QTest::newRow("empty value") << QByteArray("HTTP/1.1 200 OK\r\nA:\r\n") << true << QByteArray("HTTP/1.1") << 200
                                     << QByteArray("OK") << QByteArray("A=;");
        // The version ends at the first blank, so the second one leaves an empty status. The parse
        // fails with status 0, and "200 OK" is left over as the reason.
        QTest::newRow("two blanks before the status")
            << QByteArray("HTTP/1.1  200 OK") << false << QByteArray("HTTP/1.1") << 0 << QByteArray("200 OK")
            << QByteArray();
        // The number does not fit into an int, so the status stays 0 and the head is refused,
        // while the reason behind it is still read.
        QTest::newRow("status beyond an int") << QByteArray("HTTP/1.1 99999999999 OK") << false
                                              << QByteArray("HTTP/1.1") << 0 << QByteArray("OK") << QByteArray();
        QTest::newRow("version only") << QByteArray("HTTP/1.1") << false << QByteArray("HTTP/1.1") << 0 << QByteArray()
                                      << QByteArray();
        // The version is not accepted, and the status stays 0 although the 200 could be read. The
        // reason is filled in nevertheless.
        QTest::newRow("HTTP/2") << QByteArray("HTTP/2 200 OK") << false << QByteArray("HTTP/2") << 0 << QByteArray("OK")
                                << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QByteArray() << 0 << QByteArray() << QByteArray();
    }

    void responseHeads()
    {
        // The head as the transport's connections and the file transfers read it.
        QFETCH(QByteArray, head);
        QFETCH(bool, parsed);
        QFETCH(QByteArray, version);
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, fields);
        XIMSS::HttpWire::ResponseHead read;
        // The fields of the result are compared after a failed parse as well, so what a refused
        // head leaves in them is part of the contract.
        QCOMPARE(XIMSS::HttpWire::parseResponseHead(head, &read), parsed);
        QCOMPARE(read.version, version);
        QCOMPARE(read.status, status);
        QCOMPARE(read.reason, reason);
        QByteArray readFields;
        for (const auto& field : qAsConst(read.headers)) {
            readFields += field.first + '=' + field.second + ';';
        }
        QCOMPARE(readFields, fields);
    }

    void tokenLists_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("closes");
        QTest::newRow("alone") << QByteArray("close") << true;
        // Blanks and tabs around a token are cut and case is ignored, so the last part matches.
        QTest::newRow("other case, blanks, among others") << QByteArray("Upgrade ,\tCLOSE ") << true;
        QTest::newRow("last of several") << QByteArray("a,b,close") << true;
        // A token has to match as a whole: both parts contain the word, but neither equals it.
        QTest::newRow("part of a longer token") << QByteArray("closed, enclose") << false;
        QTest::newRow("empty parts") << QByteArray(",,") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void tokenLists()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, closes);
        QCOMPARE(XIMSS::HttpWire::containsToken(value, "close"), closes);
    }

    void messagesKeepTheirElementsAfterTheReplyIsGone()
    {
        auto info = m_server.session();
        // Stands outside the block on purpose, so that it outlives the transport and keeps the
        // messages through its shared pointers.
        QList<QSharedPointer<InMessageBase>> messages;
        {
            XIMSSNetworkManager transport(info, m_db->db, nullptr);
            QObject::connect(&transport, &XIMSSNetworkManager::messageReceived, &transport,
                [&messages](QSharedPointer<InMessageBase> message) { messages << message; });
            m_server.server.injectFault(
                Fault::notXimss("<XIMSS><folderReport id=\"1\" folder=\"V\" UID=\"3\"><Subject>a</Subject>"
                                "</folderReport><folderReport id=\"1\" folder=\"V\" UID=\"4\"/>"
                                "<response id=\"1\"/></XIMSS>")
                    .on(Endpoint::Sync));
            QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<folderBrowse id=\"1\"/>"))));
        }
        // The transport, its reply and its copy of the body are gone; the messages hold on.
        QCOMPARE(messages.size(), 3);
        const auto first = messages[0].dynamicCast<InMsg_FolderReport>();
        const auto second = messages[1].dynamicCast<InMsg_FolderReport>();
        QVERIFY(first && second);
        QCOMPARE(XmlNodeUtils::toXmlString(first->rawXml(), false),
            QStringLiteral("<folderReport id=\"1\" folder=\"V\" UID=\"3\"><Subject>a</Subject></folderReport>"));
        QCOMPARE(XmlNodeUtils::attribute(second->rawXml(), "UID"), QStringLiteral("4"));
        // Both are cut from the one parsed reply, not copied from it.
        QVERIFY(first->rawXml().getParentNode() == second->rawXml().getParentNode());
        // This gives up the list's share only. The two reports are also held by first and second
        // until the function returns.
        messages.clear();
    }

    void emptyBodyAndHttpErrorsAreNetworkFailures()
    {
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });

        // A success by its status but without a single byte of body. It is reported as a network
        // failure, unlike the bare empty document, which ends cleanly.
        m_server.server.injectFault(Fault::status(200, "OK").on(Endpoint::Sync));
        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"1\"/>"))));
        QCOMPARE(trace.events, (QStringList { "error 10001", "finished" }));
        QCOMPARE(trace.errorText, QStringLiteral("Empty data received!"));

        // A login without credentials: 401 with the server's reason phrase.
        trace.events.clear();
        // None sends no credentials, so the server refuses the login with the 401 that the log
        // lines below spell out.
        QVERIFY(waitFor(transport.get(XIMSS::Urls::connectionUrl(info, false), XIMSSNetworkManager::AuthMethod::None)));
        QCOMPARE(trace.events, (QStringList { "error 10001", "finished" }));
        QVERIFY(trace.errorText.startsWith(QStringLiteral("Network failed: ")));
        QVERIFY(log.containsAt(QStringLiteral("critical"), QStringLiteral("HTTP request failed!")));
        // The 204 in this line is Qt's AuthenticationRequiredError, the error that a 401 maps to,
        // and not an HTTP status.
        QVERIFY(log.containsAt(
            QStringLiteral("critical"), QStringLiteral("NetworkError=204, statusCode=401, reasonText='Unauthorized'")));
    }

    void stopCancelsEveryPendingReply()
    {
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        m_server.server.injectFault(Fault::noAnswer().on(Endpoint::Sync).times(2));

        QNetworkReply* first = transport.putTransaction(QByteArrayLiteral("<noop id=\"1\"/>"));
        QNetworkReply* second = transport.putTransaction(QByteArrayLiteral("<noop id=\"2\"/>"));
        // Both requests must have reached the server before the stop, so that two exchanges are
        // really open when it comes.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 2, 10000);
        QVERIFY(first->isRunning() && second->isRunning());
        transport.stop();
        // The ends are told one reply after the other, each error right before its own end, and
        // all of it before stop() returns, since the loop does not turn in between.
        QCOMPARE(trace.events, (QStringList { "error 10005", "finished", "error 10005", "finished" }));
        QCOMPARE(trace.errorText, QStringLiteral("Network reply was canceled!"));
        // The program's own cancel is no failure of the connection.
        QVERIFY(!log.contains(QStringLiteral("HTTP request failed!")));
        QVERIFY(log.containsAt(QStringLiteral("info"), QStringLiteral("HTTP request cancelled")));
    }

    void aPackageEndsAsAReplyOfTheSameRequestWould_data()
    {
        QTest::addColumn<ScriptedPeer::Answer>("answer");
        QTest::addColumn<QStringList>("events");
        const QStringList failed { "error 10001", "finished" };
        // Puts the matching length and the blank line behind a head given without its line end.
        // Rows that need other framing or a wrong length are written out instead; in the chunked
        // one, 21 is hexadecimal for a body of 33 bytes.
        const auto whole = [](const QByteArray& head, const QByteArray& body) {
            return ScriptedPeer::Answer {
                { head + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body }, false
            };
        };
        QTest::newRow("answer") << whole("HTTP/1.1 200 OK", "<XIMSS><response id=\"1\"/></XIMSS>")
                                << QStringList { "finished", "data", "message response 1" };
        // The fields a package's connection reads in place, without keeping them.
        QTest::newRow("chunked answer, then the close")
            << ScriptedPeer::Answer { { "HTTP/1.1 200 OK\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n"
                                        "21\r\n<XIMSS><response id=\"1\"/></XIMSS>\r\n0\r\n\r\n" },
                   false }
            << QStringList { "finished", "data", "message response 1" };
        QTest::newRow("empty document") << whole("HTTP/1.1 200 OK", "<XIMSS/>") << QStringList { "finished" };
        QTest::newRow("empty body") << whole("HTTP/1.1 200 OK", "") << failed;
        // The body of an error answer is not told: the status alone decides, and no data signal is
        // expected.
        QTest::newRow("server error with a body") << whole("HTTP/1.1 503 Service Unavailable", "busy") << failed;
        QTest::newRow("bad request") << whole("HTTP/1.1 400 Bad Request", "") << failed;
        QTest::newRow("a page of another protocol")
            << whole("HTTP/1.1 200 OK", "<html></html>") << QStringList { "finished", "data", "error 10002" };
        // As with a reply, a parse failure ends the package normally and is no error signal.
        QTest::newRow("unparsable document")
            << whole("HTTP/1.1 200 OK", "<XIMSS><response</XIMSS>") << QStringList { "finished", "data" };
        QTest::newRow("answer cut by the close") << ScriptedPeer::Answer {
            { "HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n<XIMSS><response id=\"1\"/>" }, true
        } << failed;
        QTest::newRow("close before any answer") << ScriptedPeer::Answer { {}, true } << failed;
    }

    void aPackageEndsAsAReplyOfTheSameRequestWould()
    {
        // A request sent once as a reply and once as a package, each by a transport of its own to
        // the same peer: the same bytes reach the peer, the transports tell the same signals, and
        // the package reads as the reply (error, its text, status, reason). A package after it
        // is answered, on a new connection when the peer closed the first.
        QFETCH(ScriptedPeer::Answer, answer);
        QFETCH(QStringList, events);
        ScriptedPeer peer;
        auto info = m_server.session();
        info->setRemotePort(peer.port());
        const QByteArray request = QByteArrayLiteral("<noop id=\"1\"/>");

        // What can be seen of one request from outside: the signals, and the state read from the
        // object while its end is being told.
        struct Outcome
        {
            QStringList events;
            QString errorText;
            int error = 0;
            QString errorString;
            int status = 0;
            QString reason;
        };
        Outcome asReply;
        {
            // The block destroys the first transport before the package is sent, so its connection
            // cannot be used again. The scripted answers are a queue, which is why the same one is
            // added once more below.
            peer.answers << answer;
            XIMSSNetworkManager transport(info, m_db->db, nullptr);
            SignalTrace trace(&transport);
            connect(&transport, &XIMSSNetworkManager::replyFinished, this, [&asReply](QNetworkReply* reply) {
                asReply.error = int(reply->error());
                // The text is taken from failed requests only; without an error it says nothing
                // that the two would have to agree on.
                asReply.errorString = reply->error() != QNetworkReply::NoError ? reply->errorString() : QString();
                // When no answer came, the attributes are invalid and read as 0 and an empty
                // string. The package has to report the same through its own methods.
                asReply.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                asReply.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            });
            QVERIFY(waitFor(transport.putTransaction(request)));
            asReply.events = trace.events;
            asReply.errorText = trace.errorText;
        }
        QCOMPARE(asReply.events, events);

        Outcome asPackage;
        peer.answers << answer << ScriptedPeer::Answer { { answerOf("9") }, false };
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);
        QSignalSpy ended(&transport, &XIMSSNetworkManager::packageFinished);
        connect(&transport, &XIMSSNetworkManager::packageFinished, this, [&asPackage](XIMSSHttpPackage* package) {
            // A failing check returns from the lambda only. The test is still marked as failed,
            // but it runs on with an outcome that was not filled in.
            QVERIFY(!package->isRunning());
            asPackage.error = int(package->error());
            asPackage.errorString = package->error() != QNetworkReply::NoError ? package->errorString() : QString();
            asPackage.status = package->statusCode();
            asPackage.reason = package->reasonPhrase();
        });
        XIMSSHttpPackage* package = transport.sendPackage(request, { QStringLiteral("1") });
        // sendPackage() returns before the loop has turned, so the package is still running
        // whatever the peer will do.
        QVERIFY(package->isRunning());
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.size(), 1);
        asPackage.events = trace.events;
        asPackage.errorText = trace.errorText;
        QCOMPARE(asPackage.events, asReply.events);
        QCOMPARE(asPackage.errorText, asReply.errorText);
        QCOMPARE(asPackage.error, asReply.error);
        QCOMPARE(asPackage.errorString, asReply.errorString);
        QCOMPARE(asPackage.status, asReply.status);
        QCOMPARE(asPackage.reason, asReply.reason);
        // One request from each transport. Even where the peer closes without answering, neither
        // the reply nor the package is sent a second time.
        QCOMPARE(peer.received.size(), 2);
        // Compares head and body byte for byte, so a header that only one of the two ways sends
        // would show here.
        QCOMPARE(peer.received[1], peer.received[0]);

        trace.events.clear();
        transport.sendPackage(QByteArrayLiteral("<noop id=\"9\"/>"), { QStringLiteral("9") });
        QVERIFY(ended.wait(10000));
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response 9" }));
        QCOMPARE(peer.received.size(), 3);
    }

    void stopAbortsEveryPackageInFlight()
    {
        // Packages whose answers the server holds back end as canceled at the stop, each told
        // once and no longer running; the transport's next package is sent and answered.
        auto info = m_server.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);
        m_server.server.injectFault(Fault::noAnswer().on(Endpoint::Sync).times(2));
        QList<XIMSSHttpPackage*> ended;
        QStringList ends;
        connect(&transport, &XIMSSNetworkManager::packageFinished, this, [&](XIMSSHttpPackage* package) {
            // The pointer is kept just to compare identity and order. The state is written down
            // inside the signal, while the package is being reported.
            ended << package;
            ends << QStringLiteral("%1 %2 %3")
                        .arg(package->isRunning() ? "running" : "ended")
                        .arg(int(package->error()))
                        .arg(package->errorString());
        });

        XIMSSHttpPackage* first = transport.sendPackage(QByteArrayLiteral("<noop id=\"1\"/>"), { QStringLiteral("1") });
        XIMSSHttpPackage* second
            = transport.sendPackage(QByteArrayLiteral("<noop id=\"2\"/>"), { QStringLiteral("2") });
        // Both are in flight at once, so each needs an object of its own.
        QVERIFY(first != second);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 2, 10000);
        transport.stop();
        // They end in the order in which they were sent.
        QCOMPARE(ended, (QList<XIMSSHttpPackage*> { first, second }));
        const QString canceled
            = QStringLiteral("ended %1 Operation canceled").arg(int(QNetworkReply::OperationCanceledError));
        QCOMPARE(ends, (QStringList { canceled, canceled }));
        QCOMPARE(trace.events, (QStringList { "error 10005", "finished", "error 10005", "finished" }));
        QCOMPARE(trace.errorText, QStringLiteral("Network reply was canceled!"));
        // A second stop finds nothing in flight and tells nothing: the count stays at two.
        transport.stop();
        QCOMPARE(ended.size(), 2);

        trace.events.clear();
        QSignalSpy finished(&transport, &XIMSSNetworkManager::packageFinished);
        transport.sendPackage(QByteArrayLiteral("<noop id=\"3\"/>"), { QStringLiteral("3") });
        QVERIFY(finished.wait(10000));
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response 3" }));
    }

    void aTransportDestroyedWithAPackageInFlightTellsItsEnd()
    {
        // Whoever keeps the package in flight hears of its end when the transport goes.
        auto info = m_server.session();
        // Created on the heap so that the test can choose the moment of its destruction.
        auto* transport = new XIMSSNetworkManager(info, m_db->db, nullptr);
        m_server.server.injectFault(Fault::noAnswer().on(Endpoint::Sync));
        QStringList events;
        connect(transport, &XIMSSNetworkManager::packageFinished, this,
            [&events](XIMSSHttpPackage* package) { events << QString::number(int(package->error())); });
        transport->sendPackage(QByteArrayLiteral("<noop id=\"1\"/>"), { QStringLiteral("1") });
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Sync).size(), 1, 10000);
        delete transport;
        // Compared right after the delete with no turn of the loop, so the end must have been told
        // from within the destructor, exactly once and as a cancel.
        QCOMPARE(events, QStringList { QString::number(int(QNetworkReply::OperationCanceledError)) });
    }

    void verboseLogsNeverShowSecrets()
    {
        // The login below starts from the password in this record, which makes the password one of
        // the secrets to look for.
        auto info = m_server.record();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        LogCapture log({ QStringLiteral("network-alice@127.0.0.1") });
        XIMSSNetworkManager::setVerbose(true);

        // The login reply's session element.
        QVERIFY(
            waitFor(transport.get(XIMSS::Urls::connectionUrl(info, false), XIMSSNetworkManager::AuthMethod::Basic)));
        // The session id is read from the server so that the test knows the value that must not
        // appear in the log.
        const QStringList sessions = m_server.server.sessionIds(QStringLiteral("alice"));
        QVERIFY(!sessions.isEmpty());
        QVERIFY(log.contains(QStringLiteral("Processing message session (async)")));
        QVERIFY(log.contains(QStringLiteral("urlID=\"...\"")));

        // A password change, a second-factor code, a cut big package and a body that does not parse.
        info->setSessionId(sessions.last());
        QVERIFY(waitFor(transport.putTransaction(
            QByteArrayLiteral("<passwordModify id=\"5\" oldPassword=\"old-Secret1\" newPassword=\"new-Secret2\"/>"
                              "<x2AuthComplete id=\"6\">987654</x2AuthComplete>"
                              "<SMIMEUnlock id=\"9\" password=\"smime-Secret3\"/>"))));
        // The passwords stand at the very start, where a shortened log line would still show them.
        // The million letters behind them make the package large enough to be logged as big data.
        QByteArray big
            = QByteArrayLiteral("<passwordModify id=\"7\" oldPassword=\"old-Secret1\" newPassword=\"new-Secret2-");
        big.append(QByteArray(200, 'x'));
        big.append("\"/><fileData id=\"8\">");
        big.append(QByteArray(1000000, 'A'));
        big.append("</fileData>");
        // The session element is never closed, so the parser gives up and the received text itself
        // is logged. Its secrets have to be masked there without a parsed document to go by.
        m_server.server.injectFault(Fault::notXimss(
            "<XIMSS><session urlID=\"" + sessions.last().toUtf8() + "\" newPassword=\"new-Secret2\"></XIMSS>")
                                        .on(Endpoint::Sync));
        QVERIFY(waitFor(transport.putTransaction(big)));

        const QString text = log.text();
        QVERIFY(text.contains(
            QStringLiteral("Sending: <XIMSS><passwordModify id=\"5\" oldPassword=\"...\" newPassword=\"...\"/>")));
        QVERIFY(text.contains(QStringLiteral("<x2AuthComplete id=\"6\">...</x2AuthComplete>")));
        QVERIFY(text.contains(QStringLiteral("<SMIMEUnlock id=\"9\" password=\"...\"/>")));
        QVERIFY(text.contains(QStringLiteral(
            "Sending big data: <XIMSS><passwordModify id=\"7\" oldPassword=\"...\" newPassword=\"...\"")));
        QVERIFY(text.contains(QStringLiteral("===== XML PARSE ERROR =========")));
        QVERIFY(text.contains(QStringLiteral("Received packed: <XIMSS><session urlID=\"...\" newPassword=\"...\">")));
        // Looks for the bare values in the whole log, so a secret printed by a line that the
        // checks above do not know is found as well.
        for (const QString& secret : { QStringLiteral("Secret1"), QStringLiteral("Secret2"), QStringLiteral("Secret3"),
                 QStringLiteral("987654"), QStringLiteral("alice-password"), sessions.last() }) {
            QVERIFY2(!text.contains(secret), qPrintable(secret));
        }
        // Base64 hides the password from the plain search above, so the encoded credentials are
        // looked for separately.
        const QString basic = QString::fromLatin1(QByteArray("alice:alice-password").toBase64());
        QVERIFY(!text.contains(basic));
    }

    void httpsVerifiesThePeer()
    {
        // A server whose CA the process trusts.
        Server trusted;
        // Starts this server with TLS, which the tls flag of the received request confirms below.
        QVERIFY(trusted.start(true));
        auto info = trusted.session();
        XIMSSNetworkManager transport(info, m_db->db, nullptr);
        SignalTrace trace(&transport);
        QVERIFY(waitFor(transport.putTransaction(QByteArrayLiteral("<noop id=\"1\"/>"))));
        QCOMPARE(trace.events, (QStringList { "finished", "data", "message response 1" }));
        QVERIFY(trusted.server.requests(Endpoint::Sync).first().tls);

        // A server with a certificate of an unknown CA: the error is not ignored.
        XimssTest::TestCertificates unknown;
        QString error;
        QVERIFY2(unknown.generate(&error), qPrintable(error));
        XimssTest::XimssTestServer stranger;
        QVERIFY(stranger.loadFixtureJson(fixture()));
        QVERIFY(stranger.listenTls(unknown.serverCertificate(), unknown.serverKey()));
        // Transport and record stay the same and only the port changes, so the trust earned by the
        // first server must not carry over to the second.
        info->setRemotePort(stranger.port());
        trace.events.clear();
        QNetworkReply* reply = transport.putTransaction(QByteArrayLiteral("<noop id=\"2\"/>"));
        // The spy is set after the post but before the loop turns, so it cannot miss the
        // handshake's report.
        QSignalSpy sslErrors(reply, &QNetworkReply::sslErrors);
        QVERIFY(waitFor(reply));
        QCOMPARE(trace.events, (QStringList { "error 10001", "finished" }));
        QCOMPARE(sslErrors.size(), 1);
        // The handshake fails before any HTTP is written, so the stranger never sees the request.
        QVERIFY(stranger.requests().isEmpty());
    }
};

// Runs the tests with a core application and without a GUI. The generated file is included below
// because the test class, with its Q_OBJECT, is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(XimssNetworkManagerTest)
#include "tst_ximssnetworkmanager.moc"
