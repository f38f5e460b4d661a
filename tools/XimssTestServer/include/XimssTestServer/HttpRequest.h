#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QTemporaryFile>
#include <QUrlQuery>

namespace XimssTest {

/// One HTTP/1.1 request as it arrived: the raw request target and headers in
/// their order, the decoded path and query, and the body.
struct HttpRequest
{
    using Header = QPair<QByteArray, QByteArray>;

    QByteArray method;
    QByteArray target; ///< the request target as sent, still percent-encoded
    QByteArray version; ///< "HTTP/1.1" or "HTTP/1.0"
    QString path; ///< the target's path, fully decoded
    QUrlQuery query;
    QList<Header> headers;
    QByteArray body;
    /// A PUT body above HttpRequestParser::SpillBytes is written to this temporary file as it
    /// arrives instead of body (which stays empty); it is removed with its last holder.
    QSharedPointer<QTemporaryFile> bodyFile;
    /// How many reads of the socket brought the request in. A request that the client wrote
    /// in one piece arrives in one read; more mean it came in pieces (over TLS, counted in
    /// decrypted reads).
    int reads = 1;

    /// The value of the first header of that name (compared without case), or a null array.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    /// A query item's value, fully decoded.
    QString queryValue(const QString& key) const;
    /// Whether the connection stays open after the reply (HTTP/1.1 unless
    /// "Connection: close"; HTTP/1.0 only with "Connection: keep-alive").
    bool keepAlive() const;
};

} // namespace XimssTest
