#include "Agent/Connection/HttpWire.h"

#include <algorithm>

namespace XIMSS::HttpWire {

QByteArray hostHeader(const QUrl& url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    if (port != defaultPort) {
        host += ':' + QByteArray::number(port);
    }
    return host;
}

QByteArray requestTarget(const QUrl& url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) {
        target = "/";
    }
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    return target;
}

QNetworkReply::NetworkError errorOfStatus(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        return status > 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

QNetworkReply::NetworkError errorOfSocket(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
        return QNetworkReply::SslHandshakeFailedError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

QByteArray ResponseHead::header(const char* name) const
{
    for (const auto& field : headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            return field.second;
        }
    }
    return QByteArray();
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The bytes from @p begin to @p end without white space at either end, as a copy.
QByteArray trimmedCopy(const char* begin, const char* end)
{
    while (begin < end && isBlank(*begin)) {
        ++begin;
    }
    while (end > begin && isBlank(end[-1])) {
        --end;
    }
    return QByteArray(begin, int(end - begin));
}

} // namespace

bool parseResponseHead(const QByteArray& head, ResponseHead* out)
{
    // Read in place, line by line: a head arrives with every answer.
    const char* const begin = head.constData();
    const char* const end = begin + head.size();
    const char* lineEnd = std::find(begin, end, '\n');
    const QByteArray statusLine = trimmedCopy(begin, lineEnd);
    const int firstSpace = statusLine.indexOf(' ');
    const int secondSpace = statusLine.indexOf(' ', firstSpace + 1);
    bool ok = false;
    out->version = statusLine.left(firstSpace);
    out->status = statusLine.mid(firstSpace + 1, secondSpace < 0 ? -1 : secondSpace - firstSpace - 1).toInt(&ok);
    out->reason = secondSpace < 0 ? QByteArray() : statusLine.mid(secondSpace + 1);
    out->headers.clear();
    if (firstSpace < 0 || !ok || !out->version.startsWith("HTTP/1.")) {
        out->status = 0;
        return false;
    }
    while (lineEnd != end) {
        const char* const lineBegin = lineEnd + 1;
        lineEnd = std::find(lineBegin, end, '\n');
        const char* first = lineBegin;
        while (first < lineEnd && isBlank(*first)) {
            ++first;
        }
        const char* const colon = std::find(first, lineEnd, ':');
        if (colon != lineEnd && colon != first) {
            out->headers.append({ trimmedCopy(first, colon), trimmedCopy(colon + 1, lineEnd) });
        }
    }
    return true;
}

} // namespace XIMSS::HttpWire
