/*
 * Turns a request into the bytes a connection writes and plays the received answer back as a
 * QNetworkReply. wireHead() builds the head, the constructor adds the body, and the reply then
 * waits until its connection calls finishWithResponse() or finishWithError(). Both end in
 * finish(), after which a further end is ignored. The body stays in m_content, and m_readPosition
 * ties readData(), readUnread() and bytesAvailable() together.
 */
#include "Agent/Connection/XIMSSHttpReply.h"

#include "Agent/Connection/HttpWire.h"
#include "Agent/Connection/XIMSSHttpConnection.h"

#include <QUrl>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// GET and POST are the operations with a name here; others give an empty array, so wireHead()
// needs one of these two.
QByteArray methodOf(QNetworkAccessManager::Operation operation)
{
    switch (operation) {
    case QNetworkAccessManager::GetOperation:
        return QByteArrayLiteral("GET");
    case QNetworkAccessManager::PostOperation:
        return QByteArrayLiteral("POST");
    default:
        return QByteArray();
    }
}

} // namespace

XIMSSHttpReply::XIMSSHttpReply(
    QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QByteArray body, QObject* parent)
    : XIMSSHttpReply(operation, request, wireHead(operation, request), body, parent)
{
}

XIMSSHttpReply::XIMSSHttpReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
    const QByteArray& head, const QByteArray& body, QObject* parent)
    : QNetworkReply(parent)
{
    setRequest(request);
    setOperation(operation);
    setUrl(request.url());
    // Unbuffered keeps QIODevice from reading ahead into its own buffer, so m_readPosition stays
    // the place the reader has reached.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    XIMSS::HttpWire::writeRequest(&m_wireRequest, head, operation == QNetworkAccessManager::PostOperation, body);
}

QByteArray XIMSSHttpReply::wireHead(QNetworkAccessManager::Operation operation, const QNetworkRequest& request)
{
    const QUrl& url = request.url();
    QByteArray wire;
    wire.reserve(512);
    // The target is path and query only: path /a with query b=1 and fragment c gives "GET /a?b=1".
    wire
        += methodOf(operation) + ' ' + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (url.path().isEmpty()) {
        wire += '/';
    }
    wire += " HTTP/1.1\r\nHost: " + XIMSS::HttpWire::hostHeader(url) + "\r\nConnection: keep-alive\r\n";
    const QList<QByteArray> names = request.rawHeaderList();
    for (const QByteArray& name : names) {
        wire += name + ": " + request.rawHeader(name) + "\r\n";
    }
    // A raw header was already written by the loop above, so the known header is taken only
    // without one; otherwise the field would go out twice.
    if (!request.hasRawHeader("User-Agent")) {
        const QVariant agent = request.header(QNetworkRequest::UserAgentHeader);
        if (agent.isValid()) {
            wire += "User-Agent: " + agent.toByteArray() + "\r\n";
        }
    }
    if (operation == QNetworkAccessManager::PostOperation && !request.hasRawHeader("Content-Type")) {
        const QVariant type = request.header(QNetworkRequest::ContentTypeHeader);
        if (type.isValid()) {
            wire += "Content-Type: " + type.toByteArray() + "\r\n";
        }
    }
    return wire;
}

XIMSSHttpReply::~XIMSSHttpReply()
{
    if (m_connection) {
        m_connection->forget(this);
    }
}

void XIMSSHttpReply::setConnection(XIMSSHttpConnection* connection)
{
    m_connection = connection;
}

void XIMSSHttpReply::abort()
{
    if (isFinished()) {
        return;
    }
    // As Qt's replies do: the end of an aborted reply is reported before abort() returns.
    finishWithError(QNetworkReply::OperationCanceledError, tr("Operation canceled"));
}

void XIMSSHttpReply::close()
{
    abort();
    QNetworkReply::close();
}

qint64 XIMSSHttpReply::bytesAvailable() const
{
    // With 10 bytes received and 4 read, 6 remain; the base adds what QIODevice holds itself, such
    // as bytes put back.
    return m_content.size() - m_readPosition + QNetworkReply::bytesAvailable();
}

QByteArray XIMSSHttpReply::readUnread()
{
    // The position moves to the end in the same step that yields the old one. With 10 bytes and 4
    // read, the last 6 are copied out; with none read, the array itself is returned and shares its
    // data.
    const qint64 from = std::exchange(m_readPosition, qint64(m_content.size()));
    return from == 0 ? m_content : m_content.mid(int(from));
}

qint64 XIMSSHttpReply::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min<qint64>(maxSize, m_content.size() - m_readPosition);
    if (count <= 0) {
        // -1 means the end of the data, 0 that nothing is there yet, as for a read before the
        // answer has arrived.
        return isFinished() ? -1 : 0;
    }
    std::memcpy(data, m_content.constData() + m_readPosition, size_t(count));
    m_readPosition += count;
    return count;
}

void XIMSSHttpReply::finishWithResponse(
    int status, const QByteArray& reason, const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body)
{
    if (isFinished()) {
        return;
    }
    m_connection.clear();
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromLatin1(reason));
    for (int i = 0; i < headers.size(); ++i) {
        const auto& header = headers[i];
        // Repeated headers are joined as Qt joins them; only a name seen before is looked up.
        const bool repeated = std::any_of(headers.cbegin(), headers.cbegin() + i,
            [&header](const auto& before) { return before.first.compare(header.first, Qt::CaseInsensitive) == 0; });
        // "Via: a" followed by "via: b" becomes "a, b". An earlier empty value counts as absent,
        // so no leading comma appears.
        const QByteArray existing = repeated ? rawHeader(header.first) : QByteArray();
        setRawHeader(header.first, existing.isEmpty() ? header.second : existing + ", " + header.second);
    }
    // The body is in place before the first signal, so a slot of metaDataChanged() or readyRead()
    // can already read it.
    m_content = body;
    Q_EMIT metaDataChanged();
    if (!m_content.isEmpty()) {
        Q_EMIT downloadProgress(m_content.size(), m_content.size());
        Q_EMIT readyRead();
    }
    if (status >= 400) {
        const NetworkError code = XIMSS::HttpWire::errorOfStatus(status);
        setError(
            code, tr("Error transferring %1 - server replied: %2").arg(url().toString(), QString::fromLatin1(reason)));
        Q_EMIT errorOccurred(code);
    }
    finish();
}

void XIMSSHttpReply::finishWithError(QNetworkReply::NetworkError code, const QString& text)
{
    if (isFinished()) {
        return;
    }
    if (XIMSSHttpConnection* connection = m_connection.data()) {
        m_connection.clear();
        connection->forget(this);
    }
    setError(code, text);
    Q_EMIT errorOccurred(code);
    finish();
}

void XIMSSHttpReply::finish()
{
    // Set before the signals, so abort() called from one of their slots finds the reply finished
    // and does not end it a second time.
    setFinished(true);
    Q_EMIT readChannelFinished();
    if (m_manager) {
        // A receiver there may delete the reply, as it might from a slot of finished().
        const QPointer<XIMSSHttpReply> self(this);
        Q_EMIT m_manager->finished(this);
        if (!self) {
            return;
        }
    }
    Q_EMIT finished();
}
