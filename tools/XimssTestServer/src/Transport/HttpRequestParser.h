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

    /// Bytes of a body being written to disk go there at once; the rest waits in the buffer.
    void append(const QByteArray& bytes);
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
    /// PUT bodies above this size are written to a temporary file as they arrive
    /// (HttpRequest::bodyFile), up to MaxSpilledBodyBytes.
    static constexpr qint64 SpillBytes = 16LL * 1024 * 1024;
    static constexpr qint64 MaxSpilledBodyBytes = 4LL * 1024 * 1024 * 1024;
    /// The first byte of a TLS handshake record.
    static constexpr char TlsHandshakeRecord = '\x16';

private:
    Result fail(int status, const QByteArray& reason);

    /// Writes up to what the spilled body still lacks from @p bytes; the rest is returned.
    QByteArray spill(const QByteArray& bytes);

    QByteArray m_buffer;
    /// The request whose body is being written to disk, and how much of it is still to come.
    HttpRequest m_spilled;
    qint64 m_spillLeft = 0;
    bool m_spilling = false;
    int m_errorStatus = 400;
    QByteArray m_errorReason;
    qint64 m_largestUpload = -1;
};

} // namespace XimssTest
