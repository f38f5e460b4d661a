#pragma once

// The floor of a request to the test server: HTTP/1.1 on one kept-alive socket with low
// delay, each request written in one piece, waiting for each answer before the next. It pays
// the round trip and the server's own time and nothing of a client's HTTP stack (Qt's own
// posts wait for the server's delayed acknowledgement of their headers). Blocking: for a
// server in another process.

#include <QByteArray>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QString>
#include <QTcpSocket>

class PlainHttp
{
public:
    PlainHttp(quint16 port, const QByteArray& path)
        : m_path(path)
        , m_port(port)
    {
    }

    /// Milliseconds for one POST of @p body wrapped in "<XIMSS>", or -1 on failure; the
    /// answer's body in @p answer when given.
    double post(const QByteArray& body, QByteArray* answer = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
            if (!m_socket.waitForConnected(5000)) {
                return -1;
            }
            m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        }
        const QByteArray data = "<XIMSS>" + body + "</XIMSS>";
        m_socket.write("POST " + m_path
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/xml\r\n"
              "Content-Length: "
            + QByteArray::number(data.size()) + "\r\n\r\n" + data);
        m_socket.flush();
        QByteArray received;
        for (;;) {
            const int headEnd = received.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                static const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
                const auto match = length.match(QString::fromLatin1(received.left(headEnd)));
                const int size = match.hasMatch() ? match.captured(1).toInt() : -1;
                if (size >= 0 && received.size() >= headEnd + 4 + size) {
                    if (answer) {
                        *answer = received.mid(headEnd + 4, size);
                    }
                    break;
                }
            }
            if (!m_socket.waitForReadyRead(10000)) {
                return -1;
            }
            received += m_socket.readAll();
        }
        return timer.nsecsElapsed() / 1e6;
    }

private:
    QByteArray m_path;
    quint16 m_port;
    QTcpSocket m_socket;
};
