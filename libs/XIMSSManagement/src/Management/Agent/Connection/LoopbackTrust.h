#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

namespace XIMSS {

/// Certificate authorities that the process trusts for one server on this machine only: the
/// loopback test server that the try-it command starts with a throwaway authority. Every other
/// server, loopback servers on other ports included, keeps the process's TLS settings
/// unchanged, so nothing here can make a remote server's certificate acceptable.
///
/// Thread-safe: requests are prepared on the transport's worker threads too.
namespace LoopbackTrust {

/// Whether @p host names this machine: "localhost", 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QString& host);

/// Trusts @p authorities, in addition to the system's, for "https" requests to a loopback host
/// on @p port. Refuses (returns false, changes nothing) an empty list, a null certificate or
/// port 0. A later call replaces the earlier one.
[[nodiscard]] bool trust(quint16 port, const QList<QSslCertificate>& authorities);

/// Forgets what trust() set.
void clear();

/// The TLS settings for a request to @p url: the process's default settings with peer
/// verification on, plus the trusted authorities when @p url is "https" to a loopback host on
/// the trusted port.
QSslConfiguration configurationFor(const QUrl& url);

} // namespace LoopbackTrust

} // namespace XIMSS
