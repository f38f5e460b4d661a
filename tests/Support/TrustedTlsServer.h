#pragma once

// A loopback test server as a demo start has it: TLS with a throwaway authority of its own that
// the client trusts for the server's port only (LoopbackTrust), and alice's storage files shared
// by links that need no session. The trust is cleared when it goes.

#include "Agent/Connection/LoopbackTrust.h"

#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TestCertificates.h>
#include <XimssTestServer/XimssTestServer.h>

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace TestSupport {

class TrustedTlsServer
{
public:
    ~TrustedTlsServer() { XIMSS::LoopbackTrust::clear(); }

    /// Listens and trusts its authority; false, with @p error, when any step fails.
    bool start(QString* error)
    {
        if (!m_certificates.generate(error)) {
            return false;
        }
        if (!server.loadFixtureJson(R"({ "server": { "domain": "example.test" },
                "accounts": [ { "login": "alice", "password": "alice-password" } ] })")
            || !server.listenTls(m_certificates.serverCertificate(), m_certificates.serverKey())) {
            *error = QStringLiteral("the server did not start");
            return false;
        }
        if (!XIMSS::LoopbackTrust::trust(server.port(), { m_certificates.caCertificate() })) {
            *error = QStringLiteral("the authority was not trusted");
            return false;
        }
        return true;
    }

    /// Stores @p data as alice's file @p path, shared, and returns its "https:" link.
    QString share(const QString& path, const QByteArray& data)
    {
        server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->files.insert(path, XimssTest::StoredFile(data, QDateTime::currentDateTimeUtc()));
            alice->fileAccessPasswords.insert(path, QStringLiteral("shared"));
        });
        return QStringLiteral("https://127.0.0.1:%1/~alice/%2")
            .arg(server.port())
            .arg(QString::fromUtf8(QUrl::toPercentEncoding(path, "/")));
    }

    QUrl origin() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.port())); }

    XimssTest::XimssTestServer server;

private:
    XimssTest::TestCertificates m_certificates;
};

} // namespace TestSupport
