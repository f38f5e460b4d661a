// The session's HTTP(S) requests outside the XIMSS packages are built like the packages
// themselves: a request package, a session-administration post, an upload and a download all name the
// client the same way and verify the server's certificate. Checked on the wire, against the
// loopback test server over TLS: once with a certificate authority the process trusts, once
// with a server whose authority nobody trusts.

#include "Agent/Connection/XIMSSActiveSession.h"
#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Types/Agent/ClientVersion.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Kind { Package, SessionAdministration, Upload, Download };

const QByteArray Fixture = R"({ "accounts": [ { "login": "alice", "password": "alice-password",
    "files": { "docs/note.txt": { "lines": [ "some text" ] } } } ] })";

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestSessionHttpRequests : public QObject
{
    Q_OBJECT

private:
    /// Starts one request of @p kind for the session @p info; the shared network access is
    /// the one the agent would hand to the session administration and the uploads.
    /// Returns when the request has ended; false when it failed.
    bool runRequest(Kind kind, const QSharedPointer<XIMSSConnectionInfo>& info, QNetworkAccessManager* shared)
    {
        switch (kind) {
        case Kind::Package: {
            XIMSSNetworkManager transport(info, QSqlDatabase(), nullptr);
            bool finished = false;
            QNetworkReply::NetworkError error = QNetworkReply::NoError;
            connect(&transport, &XIMSSNetworkManager::replyFinished, this, [&](QNetworkReply* reply) {
                finished = true;
                error = reply->error();
            });
            transport.putTransaction(R"(<noop id="1"/>)");
            return MaerluneTest::waitFor([&]() { return finished; }, 10000) && error == QNetworkReply::NoError;
        }
        case Kind::SessionAdministration: {
            XIMSSActiveSession session(nullptr, shared);
            QSignalSpy failed(&session, &XIMSSActiveSession::networkError);
            QSignalSpy sharedFinished(shared, &QNetworkAccessManager::finished);
            session.set(info);
            if (!sharedFinished.wait(10000)) {
                return false;
            }
            QCoreApplication::processEvents(); // the session handles its reply queued
            return failed.isEmpty();
        }
        case Kind::Upload: {
            QTemporaryDir dir;
            QFile file(dir.filePath(QStringLiteral("note.txt")));
            if (!file.open(QIODevice::WriteOnly) || file.write("some text") < 0) {
                return false;
            }
            file.close();
            // The agent's session administration sends over the same network access: the
            // upload's reply is none of its business.
            XIMSSActiveSession bystander(nullptr, shared);
            QSignalSpy bystanderFailed(&bystander, &XIMSSActiveSession::networkError);
            QSignalSpy bystanderCanceled(&bystander, &XIMSSActiveSession::canceled);
            UploadManager upload(info, nullptr, shared);
            upload.setLocalPath(file.fileName());
            QSignalSpy complete(&upload, &UploadManager::complete);
            QSignalSpy failed(&upload, &UploadManager::exceptionReceived);
            QSignalSpy progress(&upload, &UploadManager::updateProgress);
            QSignalSpy sharedFinished(shared, &QNetworkAccessManager::finished);
            if (!upload.start()) {
                return false;
            }
            if (!MaerluneTest::waitFor([&]() { return !complete.isEmpty() || !failed.isEmpty(); }, 10000)) {
                return false;
            }
            QCoreApplication::processEvents();
            m_bystanderSignalled = !bystanderFailed.isEmpty() || !bystanderCanceled.isEmpty();
            // With no proxy for the server the upload went over a connection of its own, not
            // through the session's network access, and its progress ended at the file's size.
            return !complete.isEmpty() && sharedFinished.isEmpty() && !progress.isEmpty()
                && progress.last() == QVariantList { qint64(9), qint64(9) };
        }
        case Kind::Download: {
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("note.txt"));
            HttpFileDownloader download;
            QSignalSpy complete(&download, &HttpFileDownloader::complete);
            QSignalSpy failed(&download, &HttpFileDownloader::exceptionReceived);
            if (!download.setTargetFilePath(target, 0)) {
                return false;
            }
            download.setDownloadUrl(XIMSS::Urls::downloadFileUrl(info, QStringLiteral("docs/note.txt")));
            if (!download.start()
                || !MaerluneTest::waitFor([&]() { return !complete.isEmpty() || !failed.isEmpty(); }, 10000)) {
                return false;
            }
            QFile file(target);
            return !complete.isEmpty() && file.open(QIODevice::ReadOnly) && file.readAll().startsWith("some text");
        }
        }
        return false;
    }

    static QSharedPointer<XIMSSConnectionInfo> session(XimssTest::XimssTestServer& server)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), server.port());
        info->setSSL(true);
        info->setSessionId(server.openSession(QStringLiteral("alice")));
        return info;
    }

    static void addRows()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("request package") << Kind::Package;
        QTest::newRow("session administration") << Kind::SessionAdministration;
        QTest::newRow("upload") << Kind::Upload;
        QTest::newRow("download") << Kind::Download;
    }

    bool m_bystanderSignalled = false;
    XimssTest::TestCertificates m_trusted;
    XimssTest::TestCertificates m_untrusted;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_trusted.generate(&error), qPrintable(error));
        QVERIFY2(m_untrusted.generate(&error), qPrintable(error));
        m_trusted.trustByDefault();
    }

    void everyRequestNamesTheClientAlike_data() { addRows(); }
    void everyRequestNamesTheClientAlike()
    {
        QFETCH(Kind, kind);
        m_bystanderSignalled = false;
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(Fixture));
        QVERIFY(server.listenTls(m_trusted.serverCertificate(), m_trusted.serverKey()));
        const auto info = session(server);
        QNetworkAccessManager shared;

        QVERIFY(runRequest(kind, info, &shared));
        QVERIFY(!m_bystanderSignalled);
        const auto requests = server.requests();
        QVERIFY(!requests.isEmpty());
        const auto& request = requests.last();
        QVERIFY(request.tls);
        QCOMPARE(request.header("User-Agent"), QByteArray("MaerluneDesktop/" + XIMSS::clientVersion().toUtf8()));
    }

    void aServerWithoutATrustedCertificateIsNeverReached_data() { addRows(); }
    void aServerWithoutATrustedCertificateIsNeverReached()
    {
        QFETCH(Kind, kind);
        m_bystanderSignalled = false;
        XimssTest::XimssTestServer server;
        QVERIFY(server.loadFixtureJson(Fixture));
        QVERIFY(server.listenTls(m_untrusted.serverCertificate(), m_untrusted.serverKey()));
        const auto info = session(server);
        QNetworkAccessManager shared;

        QVERIFY(!runRequest(kind, info, &shared));
        QVERIFY(!m_bystanderSignalled);
        QVERIFY(server.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSessionHttpRequests)
#include "tst_sessionhttprequests.moc"
