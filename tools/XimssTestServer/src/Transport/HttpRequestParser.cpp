/*
 * Cuts complete HTTP requests off a growing buffer. The connection calls append() with what it
 * read and then next(), which checks the header and takes the body along one of two ways: from the
 * buffer once it is all there, or, for a large PUT, from a temporary file that append() fills
 * through spill(). A failed check leaves its status and reason for the caller, who answers with
 * them and closes.
 */
#include "Transport/HttpRequestParser.h"

#include <QDir>
#include <QUrl>

namespace XimssTest {

HttpRequestParser::Result HttpRequestParser::fail(int status, const QByteArray& reason)
{
    m_errorStatus = status;
    m_errorReason = reason;
    return Result::Error;
}

void HttpRequestParser::append(const QByteArray& bytes)
{
    // While a body goes to disk, only bytes beyond its end reach the buffer; they begin the next
    // request.
    m_buffer += m_spilling ? spill(bytes) : bytes;
}

QByteArray HttpRequestParser::spill(const QByteArray& bytes)
{
    // With 10 bytes still due and 25 arriving, 10 are written and 15 returned.
    const qint64 taken = qMin<qint64>(m_spillLeft, bytes.size());
    if (taken > 0 && m_spilled.bodyFile->write(bytes.constData(), taken) != taken) {
        m_spillLeft = -1; // the disk refused: the request fails when complete
        return bytes.mid(int(taken));
    }
    m_spillLeft -= taken;
    return bytes.mid(int(taken));
}

HttpRequestParser::Result HttpRequestParser::next(HttpRequest* request)
{
    if (m_spilling) {
        if (m_spillLeft > 0) {
            return Result::NeedMore;
        }
        m_spilling = false;
        // Flushed before the request is handed over, since QFile buffers its writes and a reader
        // opening the file by name would miss the last ones.
        if (m_spillLeft < 0 || !m_spilled.bodyFile->flush()) {
            m_spilled = HttpRequest();
            return fail(507, "Insufficient Storage");
        }
        *request = m_spilled;
        // Drops this parser's share in the temporary file, which then lives as long as the
        // request's copies do.
        m_spilled = HttpRequest();
        return Result::Request;
    }
    // Blank lines before a request line are tolerated (RFC 7230, 3.5).
    while (m_buffer.startsWith("\r\n")) {
        m_buffer.remove(0, 2);
    }
    // A TLS record (a ClientHello sent to this plain port) never holds the blank line that
    // ends a header: refuse it at once, as a real web server does, instead of waiting for
    // more bytes while the client waits for its handshake.
    if (m_buffer.startsWith(TlsHandshakeRecord)) {
        return fail(400, "Bad Request");
    }
    const int headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // The limit also holds for a header that has not ended, or the buffer could grow without
        // bound.
        return m_buffer.size() > MaxHeaderBytes ? fail(431, "Request Header Fields Too Large") : Result::NeedMore;
    }
    if (headerEnd > MaxHeaderBytes) {
        return fail(431, "Request Header Fields Too Large");
    }

    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // Exactly three parts: a target with an unencoded blank in it is refused, as is one that does
    // not begin with a slash.
    if (requestLine.size() != 3 || requestLine.at(0).isEmpty() || !requestLine.at(1).startsWith('/')
        || !requestLine.at(2).startsWith("HTTP/1.")) {
        return fail(400, "Bad Request");
    }

    HttpRequest parsed;
    parsed.method = requestLine.at(0);
    parsed.target = requestLine.at(1);
    parsed.version = requestLine.at(2);
    const QUrl url = QUrl::fromEncoded(parsed.target, QUrl::TolerantMode);
    if (!url.isValid()) {
        return fail(400, "Bad Request");
    }
    parsed.path = url.path(QUrl::FullyDecoded);
    parsed.query = QUrlQuery(url);

    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0) {
            return fail(400, "Bad Request");
        }
        parsed.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }

    if (parsed.hasHeader("Transfer-Encoding")) {
        return fail(501, "Not Implemented");
    }
    qint64 length = 0;
    if (parsed.hasHeader("Content-Length")) {
        bool ok = false;
        length = parsed.header("Content-Length").toLongLong(&ok);
        if (!ok || length < 0) {
            return fail(400, "Bad Request");
        }
        if (m_largestUpload >= 0 && parsed.method == "PUT" && length > m_largestUpload) {
            return fail(500, "HTTP request body is too large");
        }
        // A PUT of 20 MiB goes to disk, a POST of 20 MiB stays in memory; only the former may
        // exceed 256 MiB.
        const bool toDisk = parsed.method == "PUT" && length > SpillBytes;
        if (length > (toDisk ? MaxSpilledBodyBytes : MaxBodyBytes)) {
            return fail(413, "Payload Too Large");
        }
        if (toDisk) {
            // The body goes to a temporary file as it arrives, never whole into memory.
            auto file
                = QSharedPointer<QTemporaryFile>::create(QDir::tempPath() + QStringLiteral("/ximss-upload-XXXXXX"));
            if (!file->open()) {
                return fail(507, "Insufficient Storage");
            }
            parsed.bodyFile = file;
            m_spilled = parsed;
            m_spillLeft = length;
            m_spilling = true;
            const QByteArray rest = m_buffer.mid(headerEnd + 4);
            m_buffer.clear();
            m_buffer = spill(rest);
            // Goes straight to the spilling branch above, as the whole body may have come with the
            // header.
            return next(request);
        }
    }
    const int bodyStart = headerEnd + 4;
    // Nothing has been removed yet, so the next call parses the same header again.
    if (m_buffer.size() - bodyStart < length) {
        return Result::NeedMore;
    }
    parsed.body = m_buffer.mid(bodyStart, static_cast<int>(length));
    m_buffer.remove(0, bodyStart + static_cast<int>(length));
    *request = parsed;
    return Result::Request;
}

} // namespace XimssTest
