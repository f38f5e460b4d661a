#pragma once

// Pieces of HTTP/1.1 as the client's own connections write and read it (the XIMSS transport's
// and the file transfers'), matching what Qt's HTTP stack would send and report.

#include <QAbstractSocket>
#include <QByteArray>
#include <QNetworkReply>
#include <QUrl>

namespace XIMSS::HttpWire {

/// The "Host" header of @p url: its host (an IPv6 address in brackets) and the port unless it
/// is the scheme's default.
QByteArray hostHeader(const QUrl& url);
/// The request target of @p url: its encoded path (at least "/") and query.
QByteArray requestTarget(const QUrl& url);
/// The error of an answer with @p status (400 or above), as Qt's HTTP stack reports it.
QNetworkReply::NetworkError errorOfStatus(int status);
/// The error of a request whose socket failed with @p error.
QNetworkReply::NetworkError errorOfSocket(QAbstractSocket::SocketError error);

} // namespace XIMSS::HttpWire
