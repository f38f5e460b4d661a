#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

namespace XimssTest {

/// A listening socket that, once given a certificate and key, hands out
/// QSslSockets that have started the server side of the TLS handshake.
class TlsTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

    void setTls(const QSslCertificate& certificate, const QSslKey& key);
    void clearTls();
    bool isTls() const { return !m_certificate.isNull(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace XimssTest
