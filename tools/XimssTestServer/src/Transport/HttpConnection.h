#pragma once

#include "Transport/HttpRequestParser.h"
#include "XimssTestServer/HttpRequest.h"
#include "XimssTestServer/HttpResponse.h"

#include <QFile>
#include <QObject>
#include <QSharedPointer>
#include <QTemporaryFile>

#include <QString>
#include <memory>

class QTcpSocket;

namespace XimssTest {

/// One client connection: reads requests one at a time and writes their
/// replies, keeping the connection open between them (HTTP/1.1 keep-alive).
/// A request that arrives while the previous one is unanswered waits in the
/// buffer, so replies always go out in request order.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    /// With @p quickAcknowledgements every read is acknowledged at once (Linux); otherwise the
    /// kernel's ordinary delayed acknowledgements apply, as on a real server.
    HttpConnection(QTcpSocket* socket, int id, bool tls, bool quickAcknowledgements, QObject* parent);
    /// See HttpRequestParser::setLargestUpload.
    void setLargestUpload(qint64 bytes) { m_parser.setLargestUpload(bytes); }

    int id() const { return m_id; }
    bool isTls() const { return m_tls; }
    QString peerAddress() const;

    /// Answers the request being handled, then reads the next one.
    void reply(const HttpResponse& response);
    /// Sends the headers and half of the body of @p response, then closes.
    void replyAndBreak(const HttpResponse& response);
    /// Nothing is being received, handled or sent: no request is under way or waiting in the
    /// buffer, and every byte of the last reply has gone to the network.
    bool isIdle() const;

Q_SIGNALS:
    void requestReceived(XimssTest::HttpConnection* connection, const XimssTest::HttpRequest& request);
    void closed(XimssTest::HttpConnection* connection);

private:
    void readIncoming();
    void acknowledgeNow();
    void dispatchNext();
    /// Hands the next pieces of a body kept in a file to the socket.
    void streamBody();
    /// After the whole reply is handed over: closes or reads the next request.
    void finishReply();

    QTcpSocket* m_socket;
    const int m_id;
    const bool m_tls;
    const bool m_quickAcknowledgements;
    HttpRequestParser m_parser;
    bool m_busy = false;
    bool m_keepAlive = true;
    bool m_closing = false;
    /// Reads that brought in bytes of the request being assembled.
    int m_reads = 0;
    /// The file of the body being streamed, what keeps it, and the bytes still to send.
    std::unique_ptr<QFile> m_streamed;
    QSharedPointer<QTemporaryFile> m_streamedHolder;
    qint64 m_streamLeft = 0;
};

} // namespace XimssTest
