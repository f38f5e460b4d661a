#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>

class QTcpSocket;
class XIMSSHttpExchange;

/// One kept-alive HTTP/1.1 connection of XIMSSHttpAccess, carrying one request at a time.
///
/// A request goes out in a single write, on a socket with Nagle's algorithm off, so that no
/// part of it waits for the server to acknowledge an earlier part. TLS connections verify the
/// server as the request's TLS configuration says; a failed verification fails the request.
/// A request written on a reused connection that the server had already closed is sent once
/// more on a new connection, as long as nothing of an answer has arrived.
class XIMSSHttpConnection : public QObject
{
    Q_OBJECT

public:
    XIMSSHttpConnection(const QString& scheme, const QString& host, int port, QObject* parent);
    ~XIMSSHttpConnection() override;

    bool serves(const QString& scheme, const QString& host, int port) const;
    bool isIdle() const { return !m_reply && !m_closed; }
    bool isClosed() const { return m_closed; }

    /// Sends @p exchange's request. The connection must be idle.
    void send(XIMSSHttpExchange* exchange);
    /// The exchange goes (aborted or destroyed): nothing more is reported to it, and the
    /// connection, whose answer can no longer be matched, is closed.
    void forget(XIMSSHttpExchange* exchange);

Q_SIGNALS:
    /// The connection can take the next request.
    void idle(XIMSSHttpConnection* connection);
    /// The connection cannot be used any more.
    void closed(XIMSSHttpConnection* connection);

private:
    enum class Framing { Length, Chunked, UntilClose };

    void openSocket();
    void writeRequest();
    void onReadyRead();
    /// Reads what a plain connection's kernel holds into the buffer; false when the peer has
    /// closed or the socket failed.
    bool readPlain();
    void onSocketError();
    void onDisconnected();
    /// Parses what has arrived; true once the answer is whole (or broken, then m_reply is gone).
    bool parseResponse();
    bool parseHead();
    bool parseChunks();
    void completeResponse();
    /// A request on a reused connection failed before anything of its answer arrived.
    bool retryOnNewConnection() const;
    void failRequest(QNetworkReply::NetworkError code, const QString& text);
    void close();
    void resetResponse();

    const QString m_scheme;
    const QString m_host;
    const int m_port;
    QTcpSocket* m_socket = nullptr;
    bool m_connected = false;
    bool m_closed = false;
    /// Requests answered on this connection so far.
    int m_answered = 0;
    bool m_retried = false;
    /// The exchange carried now; it tells its end to the connection (see XIMSSHttpExchange).
    XIMSSHttpExchange* m_reply = nullptr;

    // The answer being read.
    QByteArray m_buffer;
    bool m_headParsed = false;
    /// How far the buffer has been searched for the end of the head.
    int m_headSearched = 0;
    int m_status = 0;
    QByteArray m_reason;
    bool m_keepAlive = true;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    Framing m_framing = Framing::Length;
    qint64 m_contentLength = 0;
    QByteArray m_body;
};
