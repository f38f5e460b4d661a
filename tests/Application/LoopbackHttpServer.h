/*
 * A client's bytes gather per socket in m_buffers until a blank line ends the request header;
 * answer() then records the path and checks it against hang first and files second. All of it runs
 * from socket signals, so a test must keep its event loop turning while it waits for a reply.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the updater's tests.

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

/// Serves fixed bodies by path; a path not in the map gets 404; "hang" paths
/// are accepted but never answered.
class LoopbackHttpServer : public QObject
{
public:
    QMap<QString, QByteArray> files;
    QStringList hang;
    QStringList requested;

    LoopbackHttpServer()
    {
        // Without a port argument the system picks a free one, which url() then reads back.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void answer(QTcpSocket* socket)
    {
        m_buffers[socket] += socket->readAll();
        // One request may arrive in several readyRead signals; until its header is complete, the
        // part received stays buffered.
        if (!m_buffers[socket].contains("\r\n\r\n"))
            return;
        // "GET /a.txt HTTP/1.1" gives "/a.txt" as item 1; value() yields an empty path for a
        // malformed line instead of asserting.
        const QList<QByteArray> requestLine = m_buffers[socket].split('\n').value(0).split(' ');
        m_buffers.remove(socket);
        const QString path = QString::fromLatin1(requestLine.value(1));
        requested << path;
        if (hang.contains(path))
            return;
        QByteArray reply;
        if (files.contains(path)) {
            const QByteArray body = files.value(path);
            reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n\r\n" + body;
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(reply);
        // Closes only after the pending reply bytes are written.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};
