#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QTemporaryFile>

class QJsonObject;

namespace XimssTest {

class XmlElement;

/// One HTTP reply of the server. Content-Length and Connection are added when
/// it is written; everything else is what the fields say.
struct HttpResponse
{
    using Header = QPair<QByteArray, QByteArray>;

    int status = 200;
    QByteArray reason = "OK";
    QList<Header> headers;
    QByteArray body;
    /// Instead of body: @p fileLength bytes of this file from @p fileOffset, streamed to the
    /// connection as it drains, so that a large file is never held in memory.
    QSharedPointer<QTemporaryFile> bodyFile;
    qint64 fileOffset = 0;
    qint64 fileLength = 0;

    /// The length of the body, whichever way it is kept.
    qint64 bodySize() const { return bodyFile ? fileLength : body.size(); }
    HttpResponse& setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;

    /// The status line, the headers, Content-Length and Connection, and the body.
    QByteArray toBytes(bool keepAlive) const;

    static HttpResponse xml(const QByteArray& body);
    static HttpResponse xml(const XmlElement& root);
    static HttpResponse json(const QJsonObject& object, int status = 200, const QByteArray& reason = "OK");
    /// A reply without body, e.g. 404 "Not Found" or 550 "unknown session".
    static HttpResponse error(int status, const QByteArray& reason);
};

} // namespace XimssTest
