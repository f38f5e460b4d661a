/*
 * Turns each accepted descriptor into a plain socket or, when isTls() holds, into a QSslSocket
 * that has begun the server side of the handshake.
 */
#include "Transport/TlsTcpServer.h"

#include <QSslSocket>

namespace XimssTest {

void TlsTcpServer::setTls(const QSslCertificate& certificate, const QSslKey& key)
{
    m_certificate = certificate;
    m_key = key;
}

void TlsTcpServer::clearTls()
{
    m_certificate = QSslCertificate();
    m_key = QSslKey();
}

void TlsTcpServer::incomingConnection(qintptr descriptor)
{
    if (!isTls()) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Certificate and key have to be set before the handshake starts.
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->setProtocol(QSsl::TlsV1_2OrLater);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->startServerEncryption();
    // Queued while the handshake may still be running; without this call nextPendingConnection()
    // would not return the socket.
    addPendingConnection(socket);
}

} // namespace XimssTest
