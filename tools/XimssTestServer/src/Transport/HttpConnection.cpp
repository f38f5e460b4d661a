#include "Transport/HttpConnection.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#endif

namespace XimssTest {

HttpConnection::HttpConnection(QTcpSocket* socket, int id, bool tls, bool quickAcknowledgements, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_id(id)
    , m_tls(tls)
    , m_quickAcknowledgements(quickAcknowledgements)
{
    m_socket->setParent(this);
    // Replies are written in one piece: sending them at once spares the client the delayed
    // acknowledgement that Nagle's algorithm would otherwise wait for on every keep-alive request.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readIncoming);
    connect(m_socket, &QTcpSocket::disconnected, this, [this]() {
        Q_EMIT closed(this);
        deleteLater();
    });
    if (m_socket->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &HttpConnection::readIncoming, Qt::QueuedConnection);
    }
}

QString HttpConnection::peerAddress() const
{
    QHostAddress address = m_socket->peerAddress();
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

void HttpConnection::readIncoming()
{
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    m_parser.append(bytes);
    ++m_reads;
    if (m_quickAcknowledgements) {
        acknowledgeNow();
    }
    dispatchNext();
}

void HttpConnection::acknowledgeNow()
{
#ifdef Q_OS_LINUX
    // A client that writes a POST's headers and body apart (as Qt's own HTTP stack does) holds
    // the body back under Nagle's algorithm until the headers are acknowledged, and the kernel
    // delays that acknowledgement by up to 40 ms. Quick-ack mode sends it now and so hides such
    // a client's stall; the kernel leaves that mode again on its own, so it is asked for after
    // every read.
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor >= 0) {
        const int on = 1;
        ::setsockopt(int(descriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof(on));
    }
#endif
}

void HttpConnection::dispatchNext()
{
    if (m_busy || m_closing) {
        return;
    }
    HttpRequest request;
    switch (m_parser.next(&request)) {
    case HttpRequestParser::Result::NeedMore:
        return;
    case HttpRequestParser::Result::Error:
        m_closing = true;
        m_socket->write(HttpResponse::error(m_parser.errorStatus(), m_parser.errorReason()).toBytes(false));
        m_socket->disconnectFromHost();
        return;
    case HttpRequestParser::Result::Request:
        request.reads = std::max(m_reads, 1);
        // Bytes of a next request that came with the last read count that read for it.
        m_reads = m_parser.buffered() > 0 ? 1 : 0;
        m_busy = true;
        m_keepAlive = request.keepAlive();
        Q_EMIT requestReceived(this, request);
        return;
    }
}

void HttpConnection::reply(const HttpResponse& response)
{
    if (!m_busy || m_closing) {
        return;
    }
    m_socket->write(response.toBytes(m_keepAlive));
    // Handed to the system now rather than at the next turn of the event loop.
    m_socket->flush();
    if (response.bodyFile) {
        // The body follows from its file as the socket drains; the connection stays busy
        // until the last byte is handed over.
        m_streamed = std::make_unique<QFile>(response.bodyFile->fileName());
        m_streamedHolder = response.bodyFile;
        m_streamLeft = response.fileLength;
        if (!m_streamed->open(QIODevice::ReadOnly) || !m_streamed->seek(response.fileOffset)) {
            m_streamed.reset();
            m_closing = true;
            m_socket->disconnectFromHost();
            return;
        }
        connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::streamBody, Qt::UniqueConnection);
        streamBody();
        return;
    }
    finishReply();
}

void HttpConnection::streamBody()
{
    if (!m_streamed) {
        return;
    }
    constexpr qint64 Chunk = 1024 * 1024;
#ifdef Q_OS_LINUX
    if (!m_tls) {
        // A plain connection: the system copies the file into the socket, without a pass
        // through this process, as long as the socket takes it. When it is full, one small
        // piece goes through the socket's own buffer, whose draining calls back here.
        if (m_socket->bytesToWrite() > 0) {
            return;
        }
        const int descriptor = int(m_socket->socketDescriptor());
        while (m_streamLeft > 0) {
            off_t offset = off_t(m_streamed->pos());
            const ssize_t sent
                = ::sendfile(descriptor, m_streamed->handle(), &offset, size_t(qMin(m_streamLeft, 4 * Chunk)));
            if (sent <= 0) {
                break;
            }
            m_streamed->seek(offset);
            m_streamLeft -= sent;
        }
        if (m_streamLeft > 0) {
            const QByteArray piece = m_streamed->read(qMin<qint64>(m_streamLeft, 64 * 1024));
            if (piece.isEmpty()) {
                m_streamed.reset();
                m_streamedHolder.reset();
                m_closing = true;
                m_socket->disconnectFromHost();
                return;
            }
            m_socket->write(piece);
            m_streamLeft -= piece.size();
            return;
        }
    }
#endif
    while (m_streamLeft > 0 && m_socket->bytesToWrite() < 4 * Chunk) {
        const QByteArray chunk = m_streamed->read(qMin(m_streamLeft, Chunk));
        if (chunk.isEmpty()) {
            // The file ended early: the client sees a short body and the connection close.
            m_streamed.reset();
            m_streamedHolder.reset();
            m_closing = true;
            m_socket->disconnectFromHost();
            return;
        }
        m_socket->write(chunk);
        m_streamLeft -= chunk.size();
    }
    if (m_streamLeft == 0) {
        m_streamed.reset();
        m_streamedHolder.reset();
        finishReply();
    }
}

void HttpConnection::finishReply()
{
    m_busy = false;
    if (!m_keepAlive) {
        m_closing = true;
        m_socket->disconnectFromHost();
        return;
    }
    // The next request is read from the event loop, so that a handler that
    // answers from inside requestReceived is not re-entered; one not yet begun is read when
    // its bytes come.
    if (m_parser.buffered() > 0) {
        QMetaObject::invokeMethod(this, &HttpConnection::dispatchNext, Qt::QueuedConnection);
    }
}

void HttpConnection::replyAndBreak(const HttpResponse& response)
{
    if (!m_busy || m_closing) {
        return;
    }
    m_busy = false;
    m_closing = true;
    const QByteArray bytes = response.toBytes(true);
    const int headerLength = bytes.size() - response.body.size();
    // A reply without a body (an accepted upload) breaks off inside its header.
    m_socket->write(bytes.left(response.body.isEmpty() ? headerLength / 2 : headerLength + response.body.size() / 2));
    m_socket->disconnectFromHost();
}

bool HttpConnection::isIdle() const
{
    return !m_busy && !m_streamed && m_parser.buffered() == 0 && m_socket->bytesToWrite() == 0;
}

} // namespace XimssTest
