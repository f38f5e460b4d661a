/*
 * Turns a URL and a body into the bytes of an HTTP/1.1 request, and takes the head of an answer
 * apart again. All work happens on memory the caller passes in: nothing here opens a socket or
 * keeps state between calls. The overloads of each function end in one that does the work, and for
 * answers that is the one telling its fields to a FieldReader. Header lines, comma lists and
 * numbers are trimmed by the same helper, so white space is treated alike in all of them.
 */
#include "Agent/Connection/HttpWire.h"

#include <algorithm>
#include <limits>

namespace XIMSS::HttpWire {

QByteArray hostHeader(const QUrl& url)
{
    // The encoded host is plain ASCII, so toLatin1() loses nothing. Only an IPv6 address contains
    // a colon, and QUrl returns it without brackets: ::1 with port 8080 becomes [::1]:8080.
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    // A URL without a port gets the default from port() and so writes none, as does one that
    // spells the default out. Port 443 on an http URL is written.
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
    // hasQuery() is also true for an empty query, so "/a?" keeps its question mark. A fragment is
    // never sent.
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    return target;
}

void writeRequest(QByteArray* wire, const QByteArray& head, bool withLength, const QByteArray& body)
{
    writeRequest(wire, head, withLength, Body { {}, body, {} });
}

void writeRequest(QByteArray* wire, const QByteArray& head, bool withLength, const Body& body)
{
    // Appended as bytes: += of a whole array into an empty one would share it and drop the
    // reserved block, and the next append would grow it again.
    const int size = body.before.size() + body.body.size() + body.after.size();
    wire->resize(0);
    // The 32 bytes cover what is added between head and body: 16 for the header name with its
    // colon and space, up to 10 digits of an int, and 4 for two line ends. No append below has to
    // grow the block.
    wire->reserve(head.size() + 32 + size);
    // The head must end with its own line end, because the length header or the blank line follows
    // it directly.
    wire->append(head.constData(), head.size());
    if (withLength) {
        *wire += "Content-Length: ";
        *wire += QByteArray::number(size);
        *wire += "\r\n";
    }
    *wire += "\r\n";
    wire->append(body.before.constData(), body.before.size());
    wire->append(body.body.constData(), body.body.size());
    wire->append(body.after.constData(), body.after.size());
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
        // Reached by the codes without a case: 502 becomes UnknownServerError, 422
        // UnknownContentError.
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
    // A null array tells a missing field from one that is present with an empty value.
    return QByteArray();
}

namespace {

bool isBlank(char c)
{
    // The carriage return counts as blank, which is how lines split at the line feed alone lose
    // their "\r".
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Moves @p begin and @p end inwards past white space at either end.
void trim(const char*& begin, const char*& end)
{
    while (begin < end && isBlank(*begin)) {
        ++begin;
    }
    while (end > begin && isBlank(end[-1])) {
        --end;
    }
}

/// The decimal number in @p begin to @p end, white space around it allowed (as
/// QByteArray::toInt() reads it); false when there is none or it does not fit an int.
bool readNumber(const char* begin, const char* end, int* out)
{
    qint64 number = 0;
    // The qualified name selects the 64-bit reader; unqualified, the call would find only this
    // function. The range is checked before narrowing, and out stays untouched on failure.
    if (!XIMSS::HttpWire::readNumber(begin, int(end - begin), &number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max()) {
        return false;
    }
    *out = int(number);
    return true;
}

} // namespace

bool parseResponseHead(const QByteArray& head, ResponseHead* out)
{
    return parseResponseHead(head.constData(), head.size(), out);
}

bool parseResponseHead(const char* data, int size, ResponseHead* out)
{
    // Every field listed, as copies.
    struct Lister final : FieldReader
    {
        explicit Lister(QList<QPair<QByteArray, QByteArray>>* list)
            : list(list)
        {
        }
        void field(const char* name, int nameSize, const char* value, int valueSize) override
        {
            list->append({ QByteArray(name, nameSize), QByteArray(value, valueSize) });
        }
        QList<QPair<QByteArray, QByteArray>>* list;
    };
    QList<QPair<QByteArray, QByteArray>> headers;
    Lister lister(&headers);
    const bool parsed = parseResponseHead(data, size, out, lister);
    // The call empties out->headers first, so the gathered list moves in afterwards. It is empty
    // when the status line was refused, since fields are read only after that check.
    out->headers = std::move(headers);
    return parsed;
}

bool parseResponseHead(const char* data, int size, ResponseHead* out, FieldReader& fields)
{
    // Read in place, line by line: a head arrives with every answer.
    const char* const begin = data;
    const char* const end = begin + size;
    const char* lineEnd = std::find(begin, end, '\n');
    // The status line without white space at either end: version, number, reason.
    const char* lineBegin = begin;
    const char* lineLast = lineEnd;
    trim(lineBegin, lineLast);
    const char* const firstSpace = std::find(lineBegin, lineLast, ' ');
    // For "HTTP/1.1 404 Not Found" the spaces enclose 404, and the rest is the reason, inner
    // spaces included. Without a first space the search is skipped, as it would start beyond the
    // line.
    const char* const secondSpace = firstSpace == lineLast ? lineLast : std::find(firstSpace + 1, lineLast, ' ');
    out->headers.clear();
    out->status = 0;
    out->version = QByteArray(lineBegin, int(firstSpace - lineBegin));
    out->reason = secondSpace == lineLast ? QByteArray() : QByteArray(secondSpace + 1, int(lineLast - secondSpace - 1));
    int status = 0;
    // Two spaces after the version leave an empty range for the number, which is refused. On
    // false, version and reason still hold what was read, while status is 0.
    if (firstSpace == lineLast || !readNumber(firstSpace + 1, secondSpace, &status)
        || !out->version.startsWith("HTTP/1.")) {
        return false;
    }
    out->status = status;
    // lineEnd stands on a line feed here, or on the end after the last line, which stops the loop.
    while (lineEnd != end) {
        const char* const fieldBegin = lineEnd + 1;
        lineEnd = std::find(fieldBegin, end, '\n');
        const char* first = fieldBegin;
        while (first < lineEnd && isBlank(*first)) {
            ++first;
        }
        const char* const colon = std::find(first, lineEnd, ':');
        if (colon != lineEnd && colon != first) {
            const char* nameBegin = first;
            const char* nameEnd = colon;
            trim(nameBegin, nameEnd);
            const char* valueBegin = colon + 1;
            const char* valueEnd = lineEnd;
            trim(valueBegin, valueEnd);
            // The pointers refer to the caller's bytes; a reader that keeps a field longer than
            // those must copy it.
            fields.field(nameBegin, int(nameEnd - nameBegin), valueBegin, int(valueEnd - valueBegin));
        }
    }
    return true;
}

bool containsToken(const QByteArray& value, const char* token)
{
    return containsToken(value.constData(), value.size(), token);
}

bool containsToken(const char* value, int size, const char* token)
{
    // The parts between commas, compared in place.
    const int tokenSize = int(qstrlen(token));
    const char* part = value;
    const char* const end = part + size;
    for (;;) {
        const char* const comma = std::find(part, end, ',');
        const char* first = part;
        const char* last = comma;
        trim(first, last);
        // Equal length is required first, so "close" does not match the start of "closed".
        if (last - first == tokenSize && qstrnicmp(first, token, uint(tokenSize)) == 0) {
            return true;
        }
        if (comma == end) {
            return false;
        }
        part = comma + 1;
    }
}

bool readNumber(const char* value, int size, qint64* out)
{
    const char* begin = value;
    const char* end = value + size;
    trim(begin, end);
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // A sign with nothing after it is no number.
    if (begin == end) {
        return false;
    }
    // Counted towards the negative side, which holds one more.
    qint64 number = 0;
    for (; begin < end; ++begin) {
        if (*begin < '0' || *begin > '9') {
            return false;
        }
        const int digit = *begin - '0';
        // Tests before multiplying, as signed overflow is undefined. With number at
        // -922337203685477580, digit 8 still fits and gives the minimum, whereas digit 9 raises
        // the bound to -922337203685477579 and is refused.
        if (number < (std::numeric_limits<qint64>::min() + digit) / 10) {
            return false;
        }
        number = number * 10 - digit;
    }
    // 9223372036854775808 without a minus is one above the maximum, and negating the minimum would
    // overflow.
    if (!negative && number == std::numeric_limits<qint64>::min()) {
        return false;
    }
    *out = negative ? number : -number;
    return true;
}

} // namespace XIMSS::HttpWire
