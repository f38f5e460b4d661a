/*
 * Sends one file or byte array as the body of an HTTP PUT, over a socket of its own when no proxy
 * applies and through QNetworkAccessManager otherwise. start() needs a URL and a source; it fixes
 * the size, resets the counters and picks the route. On the socket route the write signals keep
 * calling writeBody(), which feeds the body in blocks, while the read signal collects the answer.
 * m_queued counts body bytes handed to the socket, m_sent those it reports as written. Both routes
 * end in finish(), which releases the transport first, then emits one outcome signal and after it
 * finished().
 */
#include "Agent/Modules/Storage/HttpFileUploader.h"

#include "Agent/Connection/HttpWire.h"
#include "Agent/Connection/LogMasking.h"
#include "Agent/Connection/LoopbackTrust.h"
#include "Types/Agent/ClientVersion.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

/// The file is read in blocks of this size, and no more than HighWater bytes wait in the
/// socket's buffer: memory stays at a few MiB whatever the file's size.
constexpr qint64 BlockSize = 1024 * 1024;
constexpr qint64 HighWater = 4 * BlockSize;
/// An answer to a PUT is short; a longer one is not read whole.
constexpr int MaxAnswerBytes = 1024 * 1024;

/// The error Qt's HTTP stack gives an answer of @p status: none below 400.
QNetworkReply::NetworkError errorOf(int status)
{
    return status >= 400 ? XIMSS::HttpWire::errorOfStatus(status) : QNetworkReply::NoError;
}

} // namespace

HttpFileUploader::HttpFileUploader(QObject* parent, QNetworkAccessManager* network)
    : QObject(parent)
    , m_network(network)
{
    // The timer is started again at each sign of traffic on the socket, so it limits silence and
    // not the length of the whole upload.
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(TransferTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &HttpFileUploader::onTimeout);
}

HttpFileUploader::~HttpFileUploader()
{
    // No signal is emitted here: an upload still running at this point ends without an outcome.
    releaseTransport();
}

void HttpFileUploader::setSource(const QString& filePath)
{
    m_filePath = filePath;
    m_data.clear();
    m_fromFile = true;
    m_hasSource = true;
}

void HttpFileUploader::setSource(const QByteArray& data)
{
    // start() takes the total from this array and writeBody() indexes it by m_queued, so the
    // source has to stay the same until the upload has finished.
    m_data = data;
    m_filePath.clear();
    m_fromFile = false;
    // A flag and not the size marks the source as given, so an empty array is a valid source and
    // goes out as a body of zero bytes.
    m_hasSource = true;
}

bool HttpFileUploader::sendsDirectly(const QUrl& url, const QNetworkAccessManager* network)
{
    const QString scheme = url.scheme();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        return false;
    }
    // A proxy set on the manager itself decides at once. DefaultProxy means none was set, and then
    // the manager's factory is asked, or the application-wide settings when it has no factory or
    // there is no manager.
    QNetworkProxy chosen = network ? network->proxy() : QNetworkProxy(QNetworkProxy::DefaultProxy);
    if (chosen.type() == QNetworkProxy::DefaultProxy) {
        QNetworkProxyFactory* factory = network ? network->proxyFactory() : nullptr;
        const QList<QNetworkProxy> proxies = factory ? factory->queryProxy(QNetworkProxyQuery(url))
                                                     : QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
        // Only the first entry counts: a list of an HTTP proxy followed by NoProxy goes through
        // Qt's stack, while an empty list is taken as no proxy.
        chosen = proxies.value(0, QNetworkProxy(QNetworkProxy::NoProxy));
    }
    return chosen.type() == QNetworkProxy::NoProxy;
}

bool HttpFileUploader::start()
{
    if (m_running) {
        qWarning().noquote() << QStringLiteral("An upload is already running!");
        return false;
    }
    m_stopping = false;
    if (!m_hasSource || !m_url.isValid()) {
        qWarning().noquote() << QStringLiteral("No source has been provided!");
        return false;
    }
    if (m_fromFile) {
        m_file.setFileName(m_filePath);
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            qWarning().noquote() << QStringLiteral("Failed to open file '%1'!").arg(m_filePath);
            return false;
        }
        // The size is fixed here and announced as Content-Length. Bytes appended to the file later
        // are not sent, and a file that becomes shorter makes the read in writeBody() fail.
        m_total = m_file.size();
    } else {
        m_total = m_data.size();
    }
    m_reason.clear();
    m_queued = 0;
    m_sent = 0;
    m_answer.clear();
    m_headParsed = false;
    m_status = 0;
    m_answerLength = -1;
    m_headWritten = false;
    // Set before either route starts, because finish() and onSocketError() ignore whatever arrives
    // while no upload is running.
    m_running = true;
    if (sendsDirectly(m_url, m_network)) {
        startDirect();
    } else {
        startThroughQt();
    }
    return true;
}

// The body is sent without chunking, so exactly m_total bytes have to follow the blank line that
// ends this head.
QByteArray HttpFileUploader::requestHead() const
{
    return "PUT " + XIMSS::HttpWire::requestTarget(m_url) + " HTTP/1.1\r\nHost: " + XIMSS::HttpWire::hostHeader(m_url)
        + "\r\nContent-Type: " + m_contentType + "\r\nContent-Length: " + QByteArray::number(m_total)
        + "\r\nConnection: Keep-Alive\r\nUser-Agent: "
        + QStringLiteral("MaerluneDesktop/%1").arg(XIMSS::clientVersion()).toUtf8() + "\r\n\r\n";
}

// Runs ready when request bytes may be written: after the TCP connect for http, after the TLS
// handshake for https. Without a port in the URL, 80 or 443 is used. plainMode applies to http
// only. The connection to ready is bound to owner, which lets closeConnection() cut it together
// with the owner's other connections.
QTcpSocket* HttpFileUploader::openConnection(
    const QUrl& url, QObject* owner, const std::function<void()>& ready, QIODevice::OpenMode plainMode)
{
    const bool tls = url.scheme() == QLatin1String("https");
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    if (tls) {
        auto* socket = new QSslSocket(owner);
        // Peer verification as every request of the session has it, the name checked against
        // the server's certificate; TLS errors are not ignored and fail the request.
        socket->setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(url));
        socket->setPeerVerifyName(url.host());
        QObject::connect(socket, &QSslSocket::encrypted, owner, ready);
        socket->connectToHostEncrypted(url.host(), port);
        return socket;
    }
    auto* socket = new QTcpSocket(owner);
    QObject::connect(socket, &QTcpSocket::connected, owner, ready);
    socket->connectToHost(url.host(), port, plainMode);
    return socket;
}

void HttpFileUploader::closeConnection(QTcpSocket*& socket, QObject* owner)
{
    if (socket) {
        // abort() can emit disconnected() at once, which would lead back into onSocketError(), so
        // the owner's connections are cut first. The socket is deleted later because this may run
        // inside one of its own signals. The pointer is taken by reference, so the caller's member
        // becomes null as well.
        socket->disconnect(owner);
        socket->abort();
        socket->deleteLater();
        socket = nullptr;
    }
}

void HttpFileUploader::startDirect()
{
    // Started before connecting, so a host that does not respond runs into the time-out too.
    m_timeout.start();
    m_socket = openConnection(m_url, this, [this]() { onConnected(); });
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpFileUploader::onBytesWritten);
    if (auto* tlsSocket = qobject_cast<QSslSocket*>(m_socket)) {
        // writeBody() also counts encrypted bytes still waiting. When those alone hold it at the
        // mark, only their draining can set it going again, so this signal has to call it as well
        // as bytesWritten().
        connect(tlsSocket, &QSslSocket::encryptedBytesWritten, this, [this]() {
            m_timeout.start();
            writeBody();
        });
    }
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpFileUploader::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &HttpFileUploader::onSocketError);
    // A close can raise both the error and disconnected(). The first one to end the upload clears
    // m_socket, and the second then returns at the guard of onSocketError().
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpFileUploader::onSocketError);
}

void HttpFileUploader::onConnected()
{
    if (!m_socket) {
        return;
    }
    m_timeout.start();
    const QByteArray head = requestHead();
    // Remembered so that onBytesWritten() can keep the head's bytes out of the body's progress.
    m_headLeft = head.size();
    m_headWritten = true;
    m_socket->write(head);
    writeBody();
}

// Queues blocks until the high-water mark is reached and then returns without waiting; the next
// write signal calls it again to go on from m_queued.
void HttpFileUploader::writeBody()
{
    // Stops feeding once an answer is in: the server answered before it took the whole body.
    if (!m_headWritten) {
        return; // still connecting (a TLS handshake writes too)
    }
    auto* tls = qobject_cast<QSslSocket*>(m_socket);
    // The mark is tested before a block is added, so slightly under 4 MiB waiting still admits one
    // more block, and the peak is just below 5 MiB. finish() can clear m_socket, hence the test
    // for it in the loop.
    while (m_socket && !m_headParsed && m_queued < m_total
        && m_socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0) < HighWater) {
        // A body of 2.5 MiB goes out as blocks of 1, 1 and 0.5 MiB.
        const qint64 size = qMin(BlockSize, m_total - m_queued);
        qint64 written = 0;
        if (m_fromFile) {
            if (m_block.size() < size) {
                m_block.resize(int(BlockSize));
            }
            const qint64 read = m_file.read(m_block.data(), size);
            if (read <= 0) {
                // The file shrank or became unreadable while it was sent: what the server got is
                // not the file (and no sign of a size the server refuses).
                qWarning().noquote() << QStringLiteral("Failed to read file '%1'!").arg(m_filePath);
                finish(Outcome::Failure, 0, QNetworkReply::UnknownContentError);
                return;
            }
            // A read may return less than was asked for. Only the bytes read are written and
            // counted, and the next round continues at the file's own position.
            written = m_socket->write(m_block.constData(), read);
        } else {
            written = m_socket->write(m_data.constData() + m_queued, size);
        }
        if (written <= 0) {
            return; // the socket's own error follows
        }
        m_queued += written;
    }
}

void HttpFileUploader::onBytesWritten(qint64 bytes)
{
    m_timeout.start();
    // The head goes out ahead of the body, so written bytes are charged to it first: with a head
    // of 200 bytes, a first report of 1000 leaves 800 for m_sent.
    const qint64 head = qMin(bytes, m_headLeft);
    m_headLeft -= head;
    if (bytes > head) {
        m_sent += bytes - head;
        Q_EMIT uploadProgress(m_sent, m_total);
    }
    writeBody();
}

void HttpFileUploader::onReadyRead()
{
    if (!m_socket) {
        return;
    }
    m_timeout.start();
    // The read is capped so that m_answer never grows past the limit: with 1048000 bytes held, at
    // most 576 more are taken. An answer still incomplete at the limit is a protocol failure.
    m_answer += m_socket->read(qMax<qint64>(0, MaxAnswerBytes - m_answer.size()));
    if (!answerComplete()) {
        if (m_answer.size() >= MaxAnswerBytes) {
            finish(Outcome::Failure, m_status, QNetworkReply::ProtocolFailure);
        }
        return;
    }
    // The status is tested before the amount sent. A server that refuses early, say with 413, is
    // therefore reported with that status, while a 200 that comes before the whole body was queued
    // is a failure.
    const QNetworkReply::NetworkError error = errorOf(m_status);
    if (error != QNetworkReply::NoError) {
        finish(Outcome::Failure, m_status, error);
    } else if (m_queued < m_total) {
        // An acceptance before the whole body went out is no acceptance of the file.
        finish(Outcome::Failure, m_status, QNetworkReply::ProtocolFailure);
    } else {
        finish(Outcome::Success, m_status);
    }
}

// Parses the head once it is whole and then tells from m_answer whether the body is complete. It
// is called again with each arrival and keeps its state in m_headParsed and m_answerLength. False
// can also mean that a malformed head has already ended the upload through finish().
bool HttpFileUploader::answerComplete()
{
    for (;;) {
        if (!m_headParsed) {
            const int end = m_answer.indexOf("\r\n\r\n");
            if (end < 0) {
                return false;
            }
            XIMSS::HttpWire::ResponseHead head;
            const bool parsed = XIMSS::HttpWire::parseResponseHead(m_answer.left(end), &head);
            // The head and its four closing bytes are removed, so from here on m_answer holds only
            // what follows them.
            m_answer.remove(0, end + 4);
            m_status = head.status;
            if (!parsed) {
                finish(Outcome::Failure, 0, QNetworkReply::ProtocolFailure);
                return false;
            }
            m_reason = QString::fromLatin1(head.reason);
            // m_headParsed stays false for an interim answer such as 100, so writeBody() keeps
            // feeding, and the loop looks for the next head in the bytes already held.
            if (m_status >= 100 && m_status < 200) {
                continue; // an interim answer: the real one follows
            }
            // Zero or more is the exact body length, -1 a body that runs until the connection
            // closes, and -2 a chunked one.
            m_answerLength = -1;
            for (const auto& field : qAsConst(head.headers)) {
                bool ok = false;
                if (field.first.compare("Content-Length", Qt::CaseInsensitive) == 0) {
                    m_answerLength = field.second.toLongLong(&ok);
                    if (!ok || m_answerLength < 0) {
                        m_answerLength = -1;
                    }
                } else if (field.first.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
                    m_answerLength = -2; // chunked: ends with the last chunk
                }
            }
            // These statuses carry no body, so the answer is complete with its head even when no
            // length was given.
            if (m_status == 204 || m_status == 304) {
                m_answerLength = 0;
            }
            m_headParsed = true;
        }
        // The chunks are not decoded, only the last one is looked for: "5\r\nhello\r\n0\r\n"
        // counts as complete as soon as the zero line is in.
        if (m_answerLength == -2) {
            return m_answer.startsWith("0\r\n") || m_answer.contains("\r\n0\r\n");
        }
        // With -1 this stays false however much arrives; onSocketError() then settles the outcome
        // when the connection closes.
        return m_answerLength >= 0 && m_answer.size() >= m_answerLength;
    }
}

void HttpFileUploader::onSocketError()
{
    if (!m_socket || !m_running) {
        return;
    }
    // What arrived before the close may be the whole answer (one that runs until the close).
    if (m_socket->bytesAvailable() > 0) {
        onReadyRead();
        if (!m_running) {
            return;
        }
    }
    // Here the close is the regular end of the answer. A 200 after the whole body was queued is a
    // success, a 200 after 3 of 5 MiB is reported as a closed connection, and a 500 keeps its own
    // error.
    if (m_headParsed && m_answerLength == -1) {
        const QNetworkReply::NetworkError error = errorOf(m_status);
        const bool whole = m_queued >= m_total;
        finish(error == QNetworkReply::NoError && whole ? Outcome::Success : Outcome::Failure, m_status,
            error == QNetworkReply::NoError && !whole ? QNetworkReply::RemoteHostClosedError : error);
        return;
    }
    const QAbstractSocket::SocketError socketError = m_socket->error();
    qWarning().noquote()
        << QStringLiteral("Upload to the server failed: %1").arg(LogMasking::maskSessionIds(m_socket->errorString()));
    // UnknownSocketError is what a socket holds when no error was set, so a plain disconnect is
    // reported as closed by the remote host. The status is 0 as long as no final head was parsed.
    finish(Outcome::Failure, m_headParsed ? m_status : 0,
        socketError == QAbstractSocket::UnknownSocketError ? QNetworkReply::RemoteHostClosedError
                                                           : XIMSS::HttpWire::errorOfSocket(socketError));
}

void HttpFileUploader::onTimeout()
{
    if (m_running) {
        finish(Outcome::Failure, m_headParsed ? m_status : 0, QNetworkReply::TimeoutError);
    }
}

void HttpFileUploader::startThroughQt()
{
    QNetworkRequest request(m_url);
    if (m_url.scheme() == QLatin1String("https")) {
        request.setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(m_url));
    }
    request.setHeader(
        QNetworkRequest::UserAgentHeader, QStringLiteral("MaerluneDesktop/%1").arg(XIMSS::clientVersion()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, m_contentType);
    request.setHeader(QNetworkRequest::ContentLengthHeader, m_total);
    request.setRawHeader("Connection", "Keep-Alive");
    request.setTransferTimeout(TransferTimeoutMs);
    // A manager may only be used from the thread it lives in, so a missing one or one of another
    // thread is replaced by a child of this object.
    if (!m_network || m_network->thread() != thread()) {
        m_network = new QNetworkAccessManager(this);
    }
    // Qt reads m_file while it sends, so the file has to stay open until the reply has ended.
    QNetworkReply* reply = m_fromFile ? m_network->put(request, &m_file) : m_network->put(request, m_data);
    m_reply = reply;
    connect(reply, &QNetworkReply::uploadProgress, this, [this, reply](qint64 sent, qint64 total) {
        // finish() clears m_reply, so a late signal of an earlier reply no longer matches and is
        // dropped. Reports of zero bytes sent are not passed on.
        if (reply == m_reply && sent != 0) {
            m_sent = sent;
            Q_EMIT uploadProgress(sent, total);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        if (reply != m_reply) {
            return;
        }
        m_reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply->error();
        if (error == QNetworkReply::NoError) {
            finish(Outcome::Success, status);
        } else if (error == QNetworkReply::OperationCanceledError && m_stopping) {
            finish(Outcome::Stopped);
        } else {
            // The network layer's own time-out ends the reply as cancelled.
            finish(Outcome::Failure, status,
                error == QNetworkReply::OperationCanceledError ? QNetworkReply::TimeoutError : error);
        }
    });
}

void HttpFileUploader::stop()
{
    if (!m_running) {
        qDebug().noquote() << QStringLiteral("all already finished");
        return;
    }
    // Set before abort(), because the finished handler runs inside that call and uses the flag to
    // tell a requested stop from Qt's own time-out.
    m_stopping = true;
    if (m_reply) {
        m_reply->abort(); // finishes as cancelled, which reports the stop
        if (!m_running) {
            return;
        }
    }
    // On the socket route nothing else reports the stop, since closing the connection there raises
    // no signal to this object.
    finish(Outcome::Stopped);
}

void HttpFileUploader::finish(Outcome outcome, int statusCode, QNetworkReply::NetworkError error)
{
    if (!m_running) {
        return;
    }
    // Cleared first, so that a second call for the same upload returns at the guard and only one
    // outcome is emitted. The transport is released before the signals, which lets a receiver call
    // start() from its slot.
    m_running = false;
    releaseTransport();
    switch (outcome) {
    case Outcome::Success:
        Q_EMIT success();
        break;
    case Outcome::Failure:
        // The parameter named error hides the signal of the same name, so the signal has to be
        // reached through this.
        Q_EMIT this->error(statusCode, error);
        break;
    case Outcome::Stopped:
        Q_EMIT stopped();
        break;
    }
    Q_EMIT finished();
}

void HttpFileUploader::releaseTransport()
{
    m_timeout.stop();
    closeConnection(m_socket, this);
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // Cleared and disconnected before abort(), whose finished() would otherwise run the
        // handler again. When finish() was called from that handler, the reply has already ended
        // and abort() is skipped.
        m_reply.clear();
        reply->disconnect(this);
        if (reply->isRunning()) {
            reply->abort();
        }
        reply->deleteLater();
    }
    // Closed only after the reply was aborted, since a running PUT still reads from the file.
    m_file.close();
    // Assigning an empty array gives the block's memory back between uploads.
    m_block = QByteArray();
}
