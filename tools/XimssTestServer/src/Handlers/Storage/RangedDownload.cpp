/*
 * Narrows an answer after it has been built, so the code that picks the file needs to know nothing
 * about ranges. A check that declines hands the answer back whole; a range outside the body is
 * replaced by a 416.
 */
#include "Handlers/Storage/RangedDownload.h"

#include "XimssTestServer/HttpRequest.h"

#include <QRegularExpression>

namespace XimssTest {

HttpResponse withRequestedRange(const HttpRequest& request, HttpResponse response)
{
    if (response.status != 200) {
        return response;
    }
    response.setHeader("Accept-Ranges", "bytes");
    const QByteArray range = request.header("Range").trimmed();
    if (range.isEmpty()) {
        return response;
    }
    const QByteArray ifRange = request.header("If-Range").trimmed();
    if (!ifRange.isEmpty() && ifRange != response.header("Last-Modified")) {
        return response;
    }
    // Up to 18 digits fit a qint64, so toLongLong cannot overflow; a longer number fails the
    // match.
    static const QRegularExpression single(QStringLiteral("^bytes=(\\d{1,18})-(\\d{0,18})$"));
    const QRegularExpressionMatch match = single.match(QString::fromLatin1(range));
    if (!match.hasMatch()) {
        return response;
    }
    const qint64 size = response.bodySize();
    const qint64 first = match.captured(1).toLongLong();
    qint64 last = match.captured(2).isEmpty() ? size - 1 : match.captured(2).toLongLong();
    if (first >= size || last < first) {
        HttpResponse refused = HttpResponse::error(416, "Range Not Satisfiable");
        refused.setHeader("Content-Range", "bytes */" + QByteArray::number(size));
        return refused;
    }
    // An end past the body is cut back: for 1000 bytes, "bytes=900-4000" gives 900 to 999, a
    // length of 100.
    last = qMin(last, size - 1);
    response.status = 206;
    response.reason = "Partial Content";
    response.setHeader("Content-Range",
        "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size));
    if (response.bodyFile) {
        // Added rather than assigned, to stay relative to where the answer already begins in its
        // disk file.
        response.fileOffset += first;
        response.fileLength = last - first + 1;
    } else {
        response.body = response.body.mid(int(first), int(last - first + 1));
    }
    return response;
}

} // namespace XimssTest
