#include "../Support/AgentTestSupport.h"

#include "Agent/Connection/ConnectionManager.h"

using namespace AgentTest;
using XimssTest::Endpoint;
using XimssTest::Fault;

namespace {

/// A connection manager set up for a record, with spies on its outcomes.
struct Probe
{
    Probe(const QSqlDatabase& db, QSharedPointer<XIMSSConnectionInfo> info)
        : manager(db, info, nullptr)
        , exception(&manager, &ConnectionManager::exception)
        , connected(&manager, &ConnectionManager::connected)
        , restored(&manager, &ConnectionManager::restored)
    {
        manager.setup(info);
    }

    ConnectionManager manager;
    QSignalSpy exception;
    QSignalSpy connected;
    QSignalSpy restored;
};

} // namespace

class ConnectionManagerTest : public QObject
{
    Q_OBJECT

private:
    Server m_server;
    std::unique_ptr<AccountsDb> m_db;

    /// The account's network log before and after the session names the user.
    static QStringList logNames()
    {
        return { QStringLiteral("network-alice@127.0.0.1"), QStringLiteral("network-alice@example.test") };
    }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
        QVERIFY(startWithAccountsDb(m_server, m_db));
    }

    void cleanup() { m_server.reset(); }

    void candidatePorts()
    {
        const ConnectionManager::RemotePorts expected { { 443, true }, { 9100, true }, { 8100, false }, { 80, false },
            { 443, false }, { 9100, false }, { 8100, true }, { 80, true } };
        QCOMPARE(ConnectionManager::defaultRemotePorts(), expected);
        QCOMPARE(ConnectionManager::authenticationErrorText(), QStringLiteral("incorrect password or account name"));
    }

    void loginOnTheStoredPortAppliesTheSessionBeforeConnected()
    {
        auto info = m_server.record();
        info->setLastRespSeq(12);
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        QString sessionAtConnected;
        connect(&manager, &ConnectionManager::connected, this, [&]() { sessionAtConnected = info->getSessionId(); });
        QSignalSpy messages(&manager, &ConnectionManager::messageReceived);
        LogCapture log(logNames());

        manager.start();
        QVERIFY(probe.connected.wait(10000));
        QVERIFY(!sessionAtConnected.isEmpty());
        QCOMPARE(m_server.server.sessionIds(QStringLiteral("alice")).last(), sessionAtConnected);
        QCOMPARE(info->getUserName(), QStringLiteral("alice@example.test"));
        QCOMPARE(info->getLastRespSeq(), 0);
        QCOMPARE(messages.size(), 1); // the login reply's session

        // Login GET with Basic credentials, then the feature check before any session.
        const auto sent = m_server.server.requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].endpoint, Endpoint::Login);
        QCOMPARE(sent[0].header("Authorization"), "Basic " + QByteArray("alice:alice-password").toBase64());
        QCOMPARE(sent[1].endpoint, Endpoint::PreSession);
        QCOMPARE(sent[1].ximssTags(), QStringList { "listFeatures" });
        QCOMPARE(sent[1].header("Content-Type"), QByteArrayLiteral("text/xml"));
        QVERIFY(log.contains(QStringLiteral("Remote server supports XIMSS protocol!")));
        QVERIFY(log.contains(QStringLiteral("Try 'http' connect to '127.0.0.1:%1' from 'alice' with auth method "
                                            "'XIMSSNetworkManager::AuthMethod::Basic'")
                                 .arg(m_server.server.port())));
        QVERIFY(!log.contains(sessionAtConnected));
    }

    void aRestartDuringTheFeatureCheckIsSafe()
    {
        // The feature check waits in a local event loop inside the login reply's handler. A
        // restart delivered in that loop replaces the transport whose reply is still being
        // handled: the old transport must outlive that handler.
        auto info = m_server.record();
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        m_server.server.injectFault(XimssTest::Fault::delay(300).on(Endpoint::PreSession).times(1));
        bool restarted = false;
        connect(&m_server.server, &XimssTest::XimssTestServer::requestReceived, &manager,
            [&](const XimssTest::RecordedRequest& request) {
                if (request.endpoint == Endpoint::PreSession && !restarted) {
                    restarted = true;
                    manager.start();
                }
            });

        manager.start();
        QVERIFY(probe.connected.wait(10000));
        QVERIFY(restarted);
        QVERIFY(!info->getSessionId().isEmpty());
    }

    void aPlainAnswerToTheTlsHandshakeEndsTheProbe()
    {
        // A relay (here: a plain HTTP server) answers the ClientHello with plain HTTP. The
        // password must not follow in the clear on the same port.
        const quint16 port = m_server.server.port();
        auto info = m_server.record();
        info->setRemotePort(port);
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager; // candidates: the port with TLS, then without
        info->setRemotePort(0);
        LogCapture log(logNames());

        manager.start();
        QVERIFY(probe.exception.wait(10000));
        QVERIFY(probe.connected.isEmpty());
        QVERIFY(log.contains(QStringLiteral("Try 'https' connect")));
        QVERIFY(log.contains(QStringLiteral("no candidate without TLS is tried")));
        QVERIFY(!log.contains(QStringLiteral("Try 'http' connect")));
        for (const auto& request : m_server.server.requests()) {
            QVERIFY2(request.header("Authorization").isEmpty(), "credentials sent without TLS");
        }
        QVERIFY(info->getSessionId().isEmpty());
    }

    void newAccountsTryEveryTlsCandidateFirst()
    {
        auto info = m_server.record();
        info->setRemotePort(0);
        ConnectionManager manager(m_db->db, info, nullptr);
        manager.setup(info);
        info->setRemotePort(9100);
        ConnectionManager onePort(m_db->db, info, nullptr);
        onePort.setup(info);
        QCOMPARE(onePort.remotePorts(), (ConnectionManager::RemotePorts { { 9100, true }, { 9100, false } }));
        QCOMPARE(manager.remotePorts(),
            (ConnectionManager::RemotePorts { { 443, true }, { 9100, true }, { 8100, true }, { 80, true },
                { 8100, false }, { 80, false }, { 443, false }, { 9100, false } }));
    }

    void aRejectedCertificateEndsTheProbe()
    {
        // A TLS server whose certificate no trusted CA signed.
        XimssTest::TestCertificates unknown;
        QString error;
        QVERIFY2(unknown.generate(&error), qPrintable(error));
        XimssTest::XimssTestServer stranger;
        QVERIFY(stranger.loadFixtureJson(fixture()));
        QVERIFY(stranger.listenTls(unknown.serverCertificate(), unknown.serverKey()));

        auto info = m_server.record();
        info->setRemotePort(stranger.port());
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        info->setRemotePort(0);
        LogCapture log(logNames());

        manager.start();
        QVERIFY(probe.exception.wait(10000));
        QCOMPARE(
            probe.exception.first().at(0).value<QNetworkReply::NetworkError>(), QNetworkReply::SslHandshakeFailedError);
        QVERIFY(probe.connected.isEmpty());
        QVERIFY(log.contains(QStringLiteral("Recived ssl errors on connect")));
        QVERIFY(!log.contains(QStringLiteral("Try 'http' connect")));
        QVERIFY(stranger.requests().isEmpty());
        QVERIFY(info->getSessionId().isEmpty());
    }

    void aRejectedCertificateLeavesTheOtherTlsPorts_data()
    {
        // Candidates, in order: "bad" a TLS server whose certificate no trusted CA signed,
        // "good" a TLS server with a trusted certificate, "plain" the HTTP server.
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<bool>("reached"); // the login ends on the good TLS server
        QTest::newRow("bad certificate, then a good TLS port") << QStringList { "bad", "good" } << true;
        QTest::newRow("bad certificate, plain port, good TLS port") << QStringList { "bad", "plain", "good" } << true;
        QTest::newRow("bad certificate, then only plain ports") << QStringList { "bad", "plain", "plain" } << false;
        QTest::newRow("two bad certificates around a plain port") << QStringList { "bad", "plain", "bad" } << false;
    }

    void aRejectedCertificateLeavesTheOtherTlsPorts()
    {
        QFETCH(QStringList, candidates);
        QFETCH(bool, reached);

        XimssTest::TestCertificates unknown;
        QString error;
        QVERIFY2(unknown.generate(&error), qPrintable(error));
        XimssTest::XimssTestServer bad;
        QVERIFY(bad.loadFixtureJson(fixture()));
        QVERIFY(bad.listenTls(unknown.serverCertificate(), unknown.serverKey()));
        Server good;
        QVERIFY(good.start(true));

        ConnectionManager::RemotePorts ports;
        for (const QString& name : candidates) {
            if (name == QLatin1String("bad")) {
                ports.append({ bad.port(), true });
            } else if (name == QLatin1String("good")) {
                ports.append({ good.server.port(), true });
            } else {
                ports.append({ m_server.server.port(), false });
            }
        }
        auto info = m_server.record();
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        manager.setRemotePorts(ports);
        info->setRemotePort(0);
        LogCapture log(logNames());

        manager.start();
        if (reached) {
            QVERIFY(probe.connected.wait(10000));
            QVERIFY(info->getSSL());
            QCOMPARE(info->getRemotePort(), int(good.server.port()));
            QVERIFY(!good.server.requests(Endpoint::Login).isEmpty());
        } else {
            QVERIFY(probe.exception.wait(10000));
            QCOMPARE(probe.exception.first().at(0).value<QNetworkReply::NetworkError>(),
                QNetworkReply::SslHandshakeFailedError);
            QVERIFY(probe.connected.isEmpty());
            QVERIFY(info->getSessionId().isEmpty());
        }
        // Every bad certificate was refused, and nothing went out in plain HTTP after it.
        QCOMPARE(log.count(QStringLiteral("Recived ssl errors on connect")), candidates.count(QStringLiteral("bad")));
        QVERIFY(bad.requests().isEmpty());
        QVERIFY(m_server.server.requests().isEmpty());
        QVERIFY(!log.contains(QStringLiteral("Try 'http' connect")));
    }

    void rejectedCredentials_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("serverGivesReason");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("loginRequests");
        QTest::newRow("server's reason") << "wrong" << true << "Incorrect password or account name" << 1;
        QTest::newRow("no reason from the server") << "wrong" << false << "incorrect password or account name" << 1;
        // Without a password the first attempt is Negotiate; a server that offers only Basic
        // is not tried with Basic.
        QTest::newRow("no password") << "" << true << "Authentication required" << 1;
    }

    void rejectedCredentials()
    {
        QFETCH(QString, password);
        QFETCH(bool, serverGivesReason);
        QFETCH(QString, expected);
        QFETCH(int, loginRequests);
        if (!serverGivesReason) {
            m_server.server.injectFault(Fault::status(401, "Unauthorized")
                                            .withHeader("WWW-Authenticate", "BASIC realm=\"example.test\"")
                                            .on(Endpoint::Login));
        }
        auto info = m_server.record(QStringLiteral("alice"), password);
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        manager.start();
        QVERIFY(probe.exception.wait(10000));
        QCOMPARE(probe.exception.first().at(0).value<QNetworkReply::NetworkError>(),
            QNetworkReply::AuthenticationRequiredError);
        QCOMPARE(probe.exception.first().at(1).toString(), expected);
        QCOMPARE(m_server.server.requests(Endpoint::Login).size(), loginRequests);
    }

    void failedFeatureCheck()
    {
        m_server.server.injectFault(Fault::notXimss().on(Endpoint::PreSession));
        auto info = m_server.record();
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        manager.start();
        QVERIFY(probe.exception.wait(10000));
        QCOMPARE(probe.exception.first().at(0).value<QNetworkReply::NetworkError>(), QNetworkReply::NoError);
        QCOMPARE(probe.exception.first().at(1).toString(),
            QStringLiteral("XIMSS protocol is not supported by remote server!"));
        QVERIFY(probe.connected.isEmpty());
    }

    void aLoginReplyWithoutSessionIsAFailedLogin()
    {
        m_server.server.injectFault(Fault::notXimss("<XIMSS><alert>hello</alert></XIMSS>").on(Endpoint::Login));
        auto info = m_server.record();
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        manager.start();
        QVERIFY(probe.exception.wait(10000));
        QCOMPARE(probe.exception.first().at(1).toString(), QStringLiteral("Invalid response from remote server!"));
        QVERIFY(probe.connected.isEmpty());
        QVERIFY(m_server.server.requests(Endpoint::PreSession).isEmpty());
    }

    void restoreWithNoop()
    {
        auto info = m_server.session();
        info->setLastRespSeq(7);
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        LogCapture log(logNames());
        manager.start();
        QVERIFY(probe.restored.wait(10000));
        const auto sent = m_server.server.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].endpoint, Endpoint::Sync);
        QCOMPARE(sent[0].request.body, QByteArrayLiteral("<XIMSS><noop id=\"noop\"/></XIMSS>"));
        QCOMPARE(info->getLastRespSeq(), 7); // a restore keeps the sequence of the session
        QVERIFY(log.contains(QStringLiteral("Restoring session '")));
        QVERIFY(!log.contains(info->getSessionId()));
    }

    void anUnknownSessionLeadsToANewLogin()
    {
        auto info = m_server.session();
        const QString old = info->getSessionId();
        QVERIFY(m_server.server.endSession(old));
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        manager.start();
        QVERIFY(probe.connected.wait(10000));
        QVERIFY(probe.restored.isEmpty());
        QVERIFY(!info->getSessionId().isEmpty());
        QVERIFY(info->getSessionId() != old);
        // A renewed login runs no feature check.
        QVERIFY(m_server.server.requests(Endpoint::PreSession).isEmpty());
    }

    void aFailedRestoreIsRetried()
    {
        auto info = m_server.session();
        m_server.server.injectFault(Fault::status(503, "Service Unavailable").on(Endpoint::Sync));
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        manager.setReconnectionInterval(std::chrono::milliseconds(200));
        manager.start();
        QVERIFY(probe.restored.wait(10000));
        QCOMPARE(probe.exception.size(), 1);
        QVERIFY(!probe.exception.first().at(1).toString().contains(info->getSessionId()));
        QCOMPARE(m_server.server.requests(Endpoint::Sync).size(), 2);
    }

    void stopEndsTheWorkWithoutSignals()
    {
        m_server.server.injectFault(Fault::noAnswer().on(Endpoint::Login));
        auto info = m_server.record();
        Probe probe(m_db->db, info);
        ConnectionManager& manager = probe.manager;
        manager.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.server.requests(Endpoint::Login).size(), 1, 10000);
        manager.stop();
        // The aborted login is not taken for a failure: nothing is reported, nothing retried.
        QCoreApplication::processEvents();
        QVERIFY(probe.exception.isEmpty());
        QCOMPARE(m_server.server.requests(Endpoint::Login).size(), 1);
    }
};

QTEST_GUILESS_MAIN(ConnectionManagerTest)
#include "tst_connectionmanager.moc"
