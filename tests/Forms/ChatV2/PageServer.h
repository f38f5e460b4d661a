/*
 * Answers HTTP requests on the loopback address from a table of scripted answers keyed by path. A
 * test fills the table with set, builds its URLs from base, and afterwards reads the recorded
 * paths, hosts and connection count. New sockets are wired to read, which gathers bytes until the
 * header is complete, records the request and writes the answer. The work is driven by socket
 * signals, so an event loop must be running.
 */
#pragma once

// A small loopback web server for the link-preview tests: each path is one scripted answer
// (pages, redirects, charsets, a NUL byte, a 50 MB body, a page that never answers). It
// records the paths asked for and the Host header of each request.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class PageServer : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        QByteArray status = "200 OK";
        QByteArray contentType = "text/html";
        // When empty, no Location header is sent.
        QByteArray location;
        QByteArray body;
        /// Bytes of 'x' streamed after the body.
        qint64 padding = 0;
        // The request is still recorded, but nothing is written and the socket stays open.
        bool silent = false;
    };

    PageServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &PageServer::accept);
        // Without a port argument the system picks a free one, so base has to be asked for it.
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    void set(const QByteArray& path, const Answer& answer) { m_answers.insert(path, answer); }
    QStringList paths() const { return m_paths; }
    /// The Host header of each request, in order.
    QStringList hosts() const { return m_hosts; }
    // Counts accepted sockets, including those that never send a complete request.
    int connections() const { return m_connections; }

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so the queue is drained until it
        // yields null.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++m_connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    void read(QTcpSocket* socket)
    {
        // A request can arrive in pieces, so the bytes are kept per socket between calls.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end == -1) {
            return;
        }
        // "GET /a HTTP/1.1" gives "/a"; value(1) gives an empty path instead of failing when the
        // line has no space.
        const QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
        m_paths << QString::fromLatin1(path);
        QString host;
        for (const QByteArray& line : buffer.left(end).split('\n')) {
            if (line.toLower().startsWith("host:")) {
                // Skips the five characters of "host:"; trimmed also removes the "\r" left by
                // splitting at "\n".
                host = QString::fromLatin1(line.mid(5).trimmed());
            }
        }
        m_hosts << host;
        buffer.clear();
        const Answer answer = m_answers.value(path, Answer { "404 Not Found", "text/html", {}, "<title>none</title>" });
        if (answer.silent) {
            return;
        }
        QByteArray head = "HTTP/1.1 " + answer.status + "\r\nContent-Type: " + answer.contentType + "\r\n";
        if (!answer.location.isEmpty()) {
            head += "Location: " + answer.location + "\r\n";
        }
        // Padding is announced too: a body of 10 bytes with padding 100 declares 110.
        head += "Content-Length: " + QByteArray::number(answer.body.size() + answer.padding)
            + "\r\nConnection: close\r\n\r\n";
        socket->write(head + answer.body);
        if (answer.padding > 0) {
            // The counter lives on the heap because the connected copy of the lambda and the
            // direct call below must share it; it is freed with the socket.
            auto* left = new qint64(answer.padding);
            QPointer<QTcpSocket> guard(socket);
            auto more = [guard, left]() {
                if (!guard || *left <= 0) {
                    return;
                }
                // Refills only below 256 KiB of unsent data, so a huge body is never held in
                // memory whole. Padding of 600000 goes out as 262144, 262144 and 75712.
                if (guard->bytesToWrite() < 262144) {
                    const qint64 chunk = qMin<qint64>(*left, 262144);
                    guard->write(QByteArray(int(chunk), 'x'));
                    *left -= chunk;
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            connect(socket, &QObject::destroyed, [left]() { delete left; });
            more();
        } else {
            // Closes only after the pending bytes are written.
            socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QMap<QByteArray, Answer> m_answers;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QStringList m_paths;
    QStringList m_hosts;
    int m_connections = 0;
};
