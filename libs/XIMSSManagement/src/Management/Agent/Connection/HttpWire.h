#pragma once

// Pieces of HTTP/1.1 as the client's own connections write and read it (the XIMSS transport's
// and the file transfers'), matching what Qt's HTTP stack would send and report.

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QUrl>

namespace XIMSS::HttpWire {

/// The "Host" header of @p url: its host (an IPv6 address in brackets) and the port unless it
/// is the scheme's default.
QByteArray hostHeader(const QUrl& url);
/// The request target of @p url: its encoded path (at least "/") and query.
QByteArray requestTarget(const QUrl& url);
/// Puts the request of @p head (request line and headers, see XIMSSHttpReply::wireHead()) and
/// @p body into @p wire, after a "Content-Length" header for a POST (@p withLength). @p wire
/// keeps its block when it is large enough (a reserved one is reused from request to request).
void writeRequest(QByteArray* wire, const QByteArray& head, bool withLength, const QByteArray& body);
/// A body in three pieces, one after the other.
struct Body
{
    QByteArray before;
    QByteArray body;
    QByteArray after;
};
/// The same for a body in pieces, each written straight into @p wire.
void writeRequest(QByteArray* wire, const QByteArray& head, bool withLength, const Body& body);
/// The error of an answer with @p status (400 or above), as Qt's HTTP stack reports it.
QNetworkReply::NetworkError errorOfStatus(int status);
/// The error of a request whose socket failed with @p error.
QNetworkReply::NetworkError errorOfSocket(QAbstractSocket::SocketError error);

/// The status line and header fields of an answer.
struct ResponseHead
{
    QByteArray version; ///< "HTTP/1.1" or "HTTP/1.0"
    int status = 0;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers; ///< names and values, trimmed, in order

    /// The value of the first field named @p name (in any case); null when there is none.
    QByteArray header(const char* name) const;
};

/// Receives the fields of a head as parseResponseHead() reads them, in place.
class FieldReader
{
public:
    /// One field, in order: its name and value without white space at either end, pointing
    /// into the head.
    virtual void field(const char* name, int nameSize, const char* value, int valueSize) = 0;

protected:
    ~FieldReader() = default;
};

/// Reads @p head, the text of an answer before its blank line: false when its status line is
/// not "HTTP/1.x" followed by a number. Lines without a name before a colon are skipped.
bool parseResponseHead(const QByteArray& head, ResponseHead* out);
/// The same for the @p size bytes at @p data (a head read in place, in front of its body).
bool parseResponseHead(const char* data, int size, ResponseHead* out);
/// The same, telling each field to @p fields instead of listing it: the head's headers stay
/// empty, and no field is copied.
bool parseResponseHead(const char* data, int size, ResponseHead* out, FieldReader& fields);
/// Whether @p value, a list of tokens separated by commas, holds @p token (in any case).
bool containsToken(const QByteArray& value, const char* token);
/// The same for the @p size bytes at @p value.
bool containsToken(const char* value, int size, const char* token);
/// The decimal number of the @p size bytes at @p value, as QByteArray::toLongLong() reads it
/// (a sign and white space around it allowed); false when there is none or it does not fit.
bool readNumber(const char* value, int size, qint64* out);

} // namespace XIMSS::HttpWire
