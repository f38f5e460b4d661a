/*
 * Runs single transactions through TransactionLauncher against the loopback server and checks what
 * each one holds afterwards: its code, its text and the data messages it was given. The launcher
 * calls block, so the transactions can live on the stack and be read right after the call. A
 * script or fault set on the server beforehand decides the reply to the next request. cleanup()
 * drops both again, so no test function depends on what an earlier one left behind.
 */
#include "../Support/AgentTestSupport.h"

#include "Agent/Connection/TransactionLauncher.h"
#include "Transactions/SessionRequests.h"

using namespace AgentTest;
using XimssTest::Endpoint;
using XimssTest::Fault;

namespace {

/// A request that keeps the names of the data messages it was handed.
class RecordingTransaction : public Transaction
{
public:
    explicit RecordingTransaction(const QString& name)
        : Transaction(Transaction::Normal, new OutMessageBase(name))
    {
    }
    QStringList seen;

protected:
    // Names are kept in arrival order. The closing response is not expected among them, only the
    // data elements before it.
    void processInMessageCore(QSharedPointer<InMessageBase> message) override { seen << message->name(); }
};

} // namespace

class TransactionLauncherTest : public QObject
{
    Q_OBJECT

private:
    Server m_server;
    // Opened once on the test thread and used there by each blocking call, as Qt ties an SQL
    // connection to the thread that made it.
    std::unique_ptr<AccountsDb> m_db;

private Q_SLOTS:
    void initTestCase() { QVERIFY(startWithAccountsDb(m_server, m_db)); }

    // Qt Test calls this after each function and each data row. Without it, recorded requests
    // would pile up and the checks on a size of 1, on first() and on an empty list would see older
    // ones.
    void cleanup() { m_server.reset(); }

    void preSessionFeatureList()
    {
        // A plain record, with no session id set: this request goes to the login endpoint, before
        // any session exists.
        auto info = m_server.record();
        tran_ListFeatures features(info->getServer());
        TransactionLauncher::startBlockingPreSession(&features, info, m_db->db);
        QVERIFY(features.isSuccess());
        QCOMPARE(features.features().domain(), QStringLiteral("example.test"));
        const auto sent = m_server.server.requests(Endpoint::PreSession);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].header("Content-Type"), QByteArrayLiteral("text/xml"));
        QCOMPARE(sent[0].request.path, QStringLiteral("/ximsslogin/"));
    }

    void blockingOnTheSessionHandsEveryMessageOver()
    {
        auto info = m_server.session();
        m_server.server.scriptReply(QStringLiteral("noop"),
            XimssTest::ScriptedReply::success({ XimssTest::XmlElement(QStringLiteral("alert")).setText("a"),
                XimssTest::XmlElement(QStringLiteral("currentTime")) }));
        RecordingTransaction transaction(QStringLiteral("noop"));
        TransactionLauncher launcher(info, m_db->db, nullptr);
        // The spy must be connected before start() to miss no signal.
        QSignalSpy finished(&launcher, &TransactionLauncher::finished);
        launcher.start(&transaction);
        TransactionLauncher::loop(&launcher);
        // One start() is expected to give three finished() signals for a reply with two data
        // elements, so a slot on it must cope with repeats. The wait also lets in signals that
        // come after loop() has returned.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 1000);
        QVERIFY(transaction.isSuccess());
        QCOMPARE(transaction.seen, (QStringList { "alert", "currentTime" }));
        QCOMPARE(m_server.server.requests(Endpoint::Sync).first().header("Content-Type"),
            QByteArrayLiteral("application/xml"));
    }

    void replyWithoutResponse_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty document") << QByteArray("<XIMSS/>") << int(InvalidResponse)
                                        << "Invalid response from server!";
        // The response element is never closed, so its success must not be taken from the broken
        // document.
        QTest::newRow("document that does not parse") << QByteArray("<XIMSS><response id=\"1\"></XIMSS>")
                                                      << int(InvalidResponse) << "Invalid response from server!";
        QTest::newRow("only unknown elements")
            << QByteArray("<XIMSS><bogus/><other/></XIMSS>") << int(InvalidResponse) << "Invalid response from server!";
        QTest::newRow("data without response")
            << QByteArray("<XIMSS><alert>x</alert></XIMSS>") << int(InvalidResponse) << "Invalid response from server!";
        // Well-formed, but with a foreign root element, which gets a code of its own instead of
        // InvalidResponse.
        QTest::newRow("html page") << QByteArray("<html></html>") << int(ProtocolNotSupported)
                                   << "XIMSS protocol is not supported by server!";
    }

    void replyWithoutResponse()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, text);
        auto info = m_server.session();
        m_server.server.injectFault(Fault::notXimss(body).on(Endpoint::Sync));
        tran_Noop noop(nullptr, {});
        TransactionLauncher::startBlocking(&noop, info, m_db->db);
        QCOMPARE(noop.responseCode(), code);
        QCOMPARE(noop.responseText(), text);
    }

    void failures()
    {
        auto info = m_server.session();
        // A status of 200 with no body still counts as a network failure.
        m_server.server.injectFault(Fault::status(200, "OK").on(Endpoint::Sync));
        tran_Noop empty(nullptr, {});
        TransactionLauncher::startBlocking(&empty, info, m_db->db);
        QCOMPARE(empty.responseCode(), int(NetworkFailure));
        QCOMPARE(empty.responseText(), QStringLiteral("Empty data received!"));

        m_server.server.injectFault(Fault::status(500, "Internal Server Error").on(Endpoint::Sync));
        tran_Noop broken(nullptr, {});
        TransactionLauncher::startBlocking(&broken, info, m_db->db);
        QCOMPARE(broken.responseCode(), int(NetworkFailure));
        QVERIFY(broken.responseText().startsWith(QStringLiteral("Network failed: ")));
        // Qt's text for a failed reply quotes the request's URL, so this checks that the session
        // id does not reach the error text.
        QVERIFY2(!broken.responseText().contains(info->getSessionId()), qPrintable(broken.responseText()));

        // A server error carried by the reply.
        m_server.server.scriptReply(QStringLiteral("noop"), XimssTest::ScriptedReply::error(5, QStringLiteral("busy")));
        tran_Noop refused(nullptr, {});
        TransactionLauncher::startBlocking(&refused, info, m_db->db);
        QCOMPARE(refused.responseCode(), 5);
    }

    void aServerThatDoesNotAnswerTimesOut()
    {
        auto info = m_server.session();
        m_server.server.injectFault(Fault::noAnswer().on(Endpoint::Sync));
        tran_Noop noop(nullptr, {});
        TransactionLauncher launcher(info, m_db->db, nullptr);
        // Set before start(), and short so that the test need not sit out the usual timeout.
        launcher.setResponseTimeout(std::chrono::milliseconds(300));
        launcher.start(&noop);
        TransactionLauncher::loop(&launcher);
        QCOMPARE(noop.responseCode(), int(ReplyCanceled));
        QCOMPARE(noop.responseText(), QStringLiteral("Network reply was canceled!"));
    }

    void nullArgumentsSendNothing()
    {
        tran_Noop noop(nullptr, {});
        // The expected message has to be announced before the call that logs it; the test fails if
        // it never comes.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Connection info is null!")));
        TransactionLauncher::startBlocking(&noop, {}, m_db->db);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Transaction equal nullptr!")));
        TransactionLauncher::startBlocking(nullptr, m_server.session(), m_db->db);
        QVERIFY(m_server.server.requests().isEmpty());
        // A transaction that was never sent still reports success, so isSuccess() alone does not
        // prove that a server answered.
        QVERIFY(noop.isSuccess());
    }
};

// Provides a QCoreApplication without a GUI, which the network code needs for its events. The moc
// include has to follow because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TransactionLauncherTest)
#include "tst_transactionlauncher.moc"
