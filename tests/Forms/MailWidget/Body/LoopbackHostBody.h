#pragma once

// A stand-in for a remote web host on the loopback interface, for the body group's
// tests: it records every request line it receives and answers each with a tiny
// picture, so a test can tell whether anything left a mail view.

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

class LoopbackHost : public QObject
{
public:
    LoopbackHost()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray line = request.left(request.indexOf('\r'));
                    m_requests.append(QString::fromLatin1(line));
                    // A 1x1 GIF.
                    static const QByteArray gif
                        = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(gif.size()) + "\r\n\r\n" + gif);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
    }
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }
    QStringList requests() const { return m_requests; }

private:
    QTcpServer m_server;
    int m_connections = 0;
    QStringList m_requests;
};
