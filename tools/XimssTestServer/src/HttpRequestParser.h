#pragma once

#include "XimssTestServer/HttpRequest.h"

#include <QByteArray>

namespace XimssTest {

/// Incremental parser of HTTP/1.1 requests with a Content-Length body (the
/// only form the client sends). Bytes are appended as they arrive; each call
/// of next() takes one complete request off the front of the buffer.
class HttpRequestParser
{
public:
    enum class Result { NeedMore, Request, Error };

    void append(const QByteArray& bytes) { m_buffer += bytes; }
    /// Bytes received and not yet taken as a request.
    int buffered() const { return int(m_buffer.size()); }
    /// PUT bodies announced above @p bytes are refused as the groupware server refuses an
    /// upload it will not take in one request; negative: only the general body limit applies.
    void setLargestUpload(qint64 bytes) { m_largestUpload = bytes; }
    Result next(HttpRequest* request);

    /// After Error: the HTTP status and reason to answer with before closing.
    int errorStatus() const { return m_errorStatus; }
    QByteArray errorReason() const { return m_errorReason; }

    static constexpr int MaxHeaderBytes = 64 * 1024;
    static constexpr qint64 MaxBodyBytes = 256LL * 1024 * 1024;
    /// The first byte of a TLS handshake record.
    static constexpr char TlsHandshakeRecord = '\x16';

private:
    Result fail(int status, const QByteArray& reason);

    QByteArray m_buffer;
    int m_errorStatus = 400;
    QByteArray m_errorReason;
    qint64 m_largestUpload = -1;
};

} // namespace XimssTest
