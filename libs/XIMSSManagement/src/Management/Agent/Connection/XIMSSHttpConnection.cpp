#include "Agent/Connection/XIMSSHttpConnection.h"

#include "Agent/Connection/HttpWire.h"
#include "Agent/Connection/XIMSSHttpExchange.h"

#include <QSignalBlocker>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace {

/// The largest read buffer kept between two answers.
constexpr int KeptBufferSize = 64 * 1024;
/// What a plain connection reads from the kernel at a time.
constexpr int ReadBlockSize = 16 * 1024;

/// Whether the header field @p name (@p size bytes) is @p expected (in any case).
template <int Size>
bool isField(const char* name, int size, const char (&expected)[Size])
{
    return size == Size - 1 && qstrnicmp(name, expected, uint(Size - 1)) == 0;
}

/// What the framing of an answer depends on, read from its fields in place as they come, and
/// the fields themselves when they are kept.
struct FramingFields final : XIMSS::HttpWire::FieldReader
{
    void field(const char* name, int nameSize, const char* value, int valueSize) override
    {
        if (kept) {
            kept->append({ QByteArray(name, nameSize), QByteArray(value, valueSize) });
        }
        if (isField(name, nameSize, "Connection")) {
            if (XIMSS::HttpWire::containsToken(value, valueSize, "close")) {
                keepAlive = false;
            } else if (XIMSS::HttpWire::containsToken(value, valueSize, "keep-alive")) {
                keepAlive = true;
            }
        } else if (isField(name, nameSize, "Transfer-Encoding")) {
            chunked = XIMSS::HttpWire::containsToken(value, valueSize, "chunked");
        } else if (isField(name, nameSize, "Content-Length") && !badLength) {
            badLength = !XIMSS::HttpWire::readNumber(value, valueSize, &length) || length < 0;
        }
    }

    /// Where the fields are listed, or null.
    QList<QPair<QByteArray, QByteArray>>* kept = nullptr;
    /// What the last "Connection" field said of the connection, if any said something.
    std::optional<bool> keepAlive;
    bool chunked = false;
    qint64 length = -1;
    /// A "Content-Length" that is not a number of zero or more came.
    bool badLength = false;
};

} // namespace

XIMSSHttpConnection::XIMSSHttpConnection(const QString& scheme, const QString& host, int port, QObject* parent)
    : QObject(parent)
    , m_scheme(scheme)
    , m_host(host)
    , m_port(port)
{
}

XIMSSHttpConnection::~XIMSSHttpConnection()
{
    if (m_reply) {
        m_reply->setConnection(nullptr);
    }
}

bool XIMSSHttpConnection::serves(const QString& scheme, const QString& host, int port) const
{
    return m_scheme == scheme && m_port == port && m_host.compare(host, Qt::CaseInsensitive) == 0;
}

void XIMSSHttpConnection::send(XIMSSHttpExchange* reply)
{
    m_reply = reply;
    m_retried = false;
    reply->setConnection(this);
    resetResponse();
    if (m_connected) {
        writeRequest();
    } else if (!m_socket) {
        openSocket();
    }
}

void XIMSSHttpConnection::openSocket()
{
    m_connected = false;
    if (m_scheme == QLatin1String("https")) {
        auto* socket = new QSslSocket(this);
        if (m_reply) {
            socket->setSslConfiguration(m_reply->sslConfiguration());
        }
        socket->setPeerVerifyName(m_host);
        m_socket = socket;
        connect(socket, &QSslSocket::encrypted, this, [this]() {
            m_connected = true;
            writeRequest();
        });
        // Told to the reply as Qt's replies tell it; nothing ignores them, so the handshake fails.
        connect(socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this,
            [this](const QList<QSslError>& errors) {
                if (m_reply) {
                    m_reply->reportSslErrors(errors);
                }
            });
    } else {
        m_socket = new QTcpSocket(this);
    }
    connect(m_socket, &QTcpSocket::connected, this, [this]() {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        if (!qobject_cast<QSslSocket*>(m_socket)) {
            m_connected = true;
            writeRequest();
        }
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &XIMSSHttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &XIMSSHttpConnection::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &XIMSSHttpConnection::onSocketError);
    if (auto* tls = qobject_cast<QSslSocket*>(m_socket)) {
        tls->connectToHostEncrypted(m_host, quint16(m_port));
    } else {
        // Without the socket's own read buffer: answers are read from the kernel straight into
        // the connection's buffer (readPlain()).
        m_socket->connectToHost(m_host, quint16(m_port), QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
}

void XIMSSHttpConnection::writeRequest()
{
    if (!m_reply || !m_connected) {
        return;
    }
    // One write of the whole request. The plain socket is unbuffered: the write goes straight
    // to the kernel, and only what the kernel does not take at once waits in the socket for its
    // write notifier. A TLS socket buffers what it encrypts: pushed out now.
    const QByteArray& request = m_reply->wireRequest();
    m_socket->write(request.constData(), request.size());
    if (qobject_cast<QSslSocket*>(m_socket)) {
        m_socket->flush();
    }
}

void XIMSSHttpConnection::onReadyRead()
{
    if (!qobject_cast<QSslSocket*>(m_socket)) {
        const bool open = readPlain();
        if (m_reply && !m_buffer.isEmpty()) {
            parseResponse();
        }
        if (!open && m_socket && !m_closed) {
            // The peer closed (or the socket failed) behind what was read: handled as the
            // socket's own report would be.
            const QAbstractSocket::SocketError error = m_socket->error();
            if (error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::UnknownSocketError) {
                onDisconnected();
            } else {
                onSocketError();
            }
            return;
        }
        if (!m_reply && !m_buffer.isEmpty()) {
            close();
        }
        return;
    }
    // What has arrived, copied behind what is left of the answer. The buffer keeps its block
    // from one answer to the next, and the socket keeps its own: taking the socket's block as a
    // byte array (read(available), readAll()) makes it allocate a new one of 16 KiB for every
    // answer.
    const qint64 available = m_socket->bytesAvailable();
    if (available > 0 && available < std::numeric_limits<int>::max() - m_buffer.size()) {
        const int kept = m_buffer.size();
        if (m_buffer.capacity() < kept + int(available)) {
            m_buffer.reserve(kept + int(available));
        }
        m_buffer.resize(kept + int(available));
        const qint64 read = m_socket->read(m_buffer.data() + kept, available);
        m_buffer.resize(kept + int(std::max<qint64>(read, 0)));
    }
    if (!m_reply) {
        // Nothing was asked: an idle connection does not answer. Drop it.
        if (!m_buffer.isEmpty()) {
            close();
        }
        return;
    }
    parseResponse();
}

bool XIMSSHttpConnection::readPlain()
{
    // The unbuffered socket reads from the kernel on each call: what has arrived goes behind
    // what is left of the answer, block by block, until a read finds less than the room it was
    // given (every read lets the socket report the next arrival). The socket's reports during
    // a read are held back: the caller handles what the read found.
    const QSignalBlocker blocker(m_socket);
    for (;;) {
        const int kept = m_buffer.size();
        if (kept > std::numeric_limits<int>::max() - ReadBlockSize) {
            return false;
        }
        // Into the block's free room; it grows only when little is left, at least doubling
        // (a big answer is not copied over and over).
        if (m_buffer.capacity() - kept < ReadBlockSize / 4) {
            const qint64 doubled
                = std::min<qint64>(2 * qint64(m_buffer.capacity()), std::numeric_limits<int>::max() - 1);
            m_buffer.reserve(std::max(kept + ReadBlockSize, int(doubled)));
        }
        const int room = m_buffer.capacity() - kept;
        m_buffer.resize(kept + room);
        const qint64 read = m_socket->read(m_buffer.data() + kept, room);
        m_buffer.resize(kept + int(std::max<qint64>(read, 0)));
        if (read < 0) {
            return false;
        }
        if (read < room) {
            // The kernel had no more: asking again would only find that out (a system call per
            // answer). The read has let the socket report the next arrival, or the close.
            return true;
        }
    }
}

bool XIMSSHttpConnection::parseResponse()
{
    while (!m_headParsed) {
        if (!parseHead()) {
            return false;
        }
    }
    switch (m_framing) {
    case Framing::Length:
        if (m_buffer.size() < m_contentLength) {
            return false;
        }
        if (m_contentLength == m_buffer.size() && m_buffer.capacity() > KeptBufferSize) {
            // A big answer takes the block with it.
            m_body = std::exchange(m_buffer, QByteArray());
        } else {
            // Copied out: the buffer keeps its block for the next answer (left() of the whole
            // buffer would share it, and the removal behind would copy the buffer anew).
            m_body = QByteArray(m_buffer.constData(), int(m_contentLength));
            m_buffer.remove(0, int(m_contentLength));
        }
        break;
    case Framing::Chunked:
        if (!parseChunks()) {
            return false;
        }
        break;
    case Framing::UntilClose:
        return false;
    }
    completeResponse();
    return true;
}

bool XIMSSHttpConnection::parseHead()
{
    // The blank line that ends the head, looked for behind what was searched before (memmem:
    // QByteArray's search hashes its way through a short needle).
    const int from = std::min(m_headSearched, m_buffer.size());
    const char* const searched = m_buffer.constData();
    const void* const found = memmem(searched + from, std::size_t(m_buffer.size() - from), "\r\n\r\n", 4);
    const int end = found != nullptr ? int(static_cast<const char*>(found) - searched) : -1;
    if (end < 0) {
        m_headSearched = std::max(0, m_buffer.size() - 3);
        return false;
    }
    const char* const data = m_buffer.constData();
    m_headSearched = 0;
    // Read in place; the head leaves the buffer afterwards. The fields are listed only for an
    // exchange that keeps them.
    XIMSS::HttpWire::ResponseHead head;
    FramingFields fields;
    QList<QPair<QByteArray, QByteArray>> headers;
    if (m_reply && m_reply->keepsHeaders()) {
        fields.kept = &headers;
    }
    const bool parsed = XIMSS::HttpWire::parseResponseHead(data, end, &head, fields);
    m_buffer.remove(0, end + 4);
    m_status = head.status;
    if (!parsed) {
        failRequest(QNetworkReply::ProtocolFailure, tr("Error parsing the response from %1").arg(m_host));
        close();
        return false;
    }
    m_reason = std::move(head.reason);
    m_headers = std::move(headers);
    if (m_status >= 100 && m_status < 200) {
        // An interim answer ("100 Continue"): the real one follows.
        return true;
    }

    m_keepAlive = fields.keepAlive.value_or(head.version != "HTTP/1.0");
    if (fields.badLength) {
        failRequest(QNetworkReply::ProtocolFailure, tr("Error parsing the response from %1").arg(m_host));
        close();
        return false;
    }
    const bool chunked = fields.chunked;
    const qint64 length = fields.length;
    const bool noBody = m_status == 204 || m_status == 304;
    if (noBody) {
        m_framing = Framing::Length;
        m_contentLength = 0;
    } else if (chunked) {
        m_framing = Framing::Chunked;
    } else if (length >= 0) {
        m_framing = Framing::Length;
        m_contentLength = length;
    } else {
        m_framing = Framing::UntilClose;
        m_keepAlive = false;
    }
    m_headParsed = true;
    return true;
}

bool XIMSSHttpConnection::parseChunks()
{
    for (;;) {
        const int lineEnd = m_buffer.indexOf("\r\n");
        if (lineEnd < 0) {
            return false;
        }
        QByteArray sizeText = m_buffer.left(lineEnd);
        const int extension = sizeText.indexOf(';');
        if (extension >= 0) {
            sizeText.truncate(extension);
        }
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            failRequest(QNetworkReply::ProtocolFailure, tr("Error parsing the response from %1").arg(m_host));
            close();
            return false;
        }
        if (size == 0) {
            // The last chunk, then trailers up to an empty line.
            const int afterSize = lineEnd + 2;
            if (m_buffer.size() < afterSize + 2) {
                return false;
            }
            if (m_buffer.mid(afterSize, 2) == "\r\n") {
                m_buffer.remove(0, afterSize + 2);
                return true;
            }
            const int end = m_buffer.indexOf("\r\n\r\n", afterSize);
            if (end < 0) {
                return false;
            }
            m_buffer.remove(0, end + 4);
            return true;
        }
        if (m_buffer.size() < lineEnd + 2 + size + 2) {
            return false;
        }
        m_body += m_buffer.mid(lineEnd + 2, int(size));
        m_buffer.remove(0, int(lineEnd + 2 + size + 2));
    }
}

void XIMSSHttpConnection::completeResponse()
{
    XIMSSHttpExchange* const reply = std::exchange(m_reply, nullptr);
    ++m_answered;
    const int status = m_status;
    const QByteArray reason = m_reason;
    const auto headers = m_headers;
    const QByteArray body = std::exchange(m_body, {});
    const bool keepAlive = m_keepAlive && m_buffer.isEmpty();
    if (m_buffer.isEmpty() && m_buffer.capacity() > KeptBufferSize) {
        // A big answer does not pin its block for the connection's life.
        m_buffer = QByteArray();
    }
    resetResponse();
    if (!keepAlive) {
        close();
    }
    if (reply) {
        reply->finishWithResponse(status, reason, headers, body);
    }
    // The reply's owner may have sent its next request on this connection already.
    if (keepAlive && isIdle()) {
        Q_EMIT idle(this);
    }
}

void XIMSSHttpConnection::onSocketError()
{
    if (!m_socket) {
        return;
    }
    const QAbstractSocket::SocketError error = m_socket->error();
    if (!m_reply) {
        close();
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError || retryOnNewConnection()) {
        onDisconnected();
        return;
    }
    const QString text = error == QAbstractSocket::SslHandshakeFailedError
        ? tr("SSL handshake failed: %1").arg(m_socket->errorString())
        : m_socket->errorString();
    failRequest(XIMSS::HttpWire::errorOfSocket(error), text);
    close();
}

void XIMSSHttpConnection::onDisconnected()
{
    if (m_closed) {
        return;
    }
    if (m_reply && m_headParsed && m_framing == Framing::UntilClose) {
        m_body = m_buffer;
        m_buffer.clear();
        m_keepAlive = false;
        completeResponse();
        return;
    }
    if (retryOnNewConnection()) {
        // The server had closed the kept-alive connection before our request reached it:
        // send it once more on a new connection.
        m_socket->disconnect(this);
        m_socket->deleteLater();
        m_socket = nullptr;
        m_answered = 0;
        m_retried = true;
        resetResponse();
        openSocket();
        return;
    }
    if (m_reply) {
        failRequest(QNetworkReply::RemoteHostClosedError, tr("Connection closed"));
    }
    close();
}

bool XIMSSHttpConnection::retryOnNewConnection() const
{
    return m_reply && !m_headParsed && m_buffer.isEmpty() && m_answered > 0 && !m_retried;
}

void XIMSSHttpConnection::failRequest(QNetworkReply::NetworkError code, const QString& text)
{
    if (XIMSSHttpExchange* reply = std::exchange(m_reply, nullptr)) {
        reply->setConnection(nullptr);
        reply->finishWithError(code, text);
    }
}

void XIMSSHttpConnection::forget(XIMSSHttpExchange* reply)
{
    if (m_reply != reply) {
        return;
    }
    m_reply = nullptr;
    close();
}

void XIMSSHttpConnection::close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    m_connected = false;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    Q_EMIT closed(this);
}

void XIMSSHttpConnection::resetResponse()
{
    m_headParsed = false;
    m_headSearched = 0;
    m_status = 0;
    m_reason.clear();
    m_keepAlive = true;
    m_headers.clear();
    m_framing = Framing::Length;
    m_contentLength = 0;
    m_body.clear();
}
