#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>

class XIMSSHttpConnection;

/// One request as an XIMSSHttpConnection carries it: the bytes it writes, and where it tells
/// the end. Both kinds of XIMSSHttpAccess's requests are exchanges: its QNetworkReply
/// (XIMSSHttpReply) and the transaction packages' plain reply (XIMSSHttpPackage).
///
/// A connection points at the exchange it carries without a guard: an exchange that goes
/// while carried (destroyed or aborted) tells its connection through forget() first, and a
/// connection that goes tells its exchange through setConnection(nullptr).
class XIMSSHttpExchange
{
public:
    /// The whole request as it goes on the wire: request line, headers and body.
    virtual const QByteArray& wireRequest() const = 0;
    /// Whether the answer's header fields are given to finishWithResponse(); when not, the list
    /// it gets is empty (the connection reads the fields in place).
    virtual bool keepsHeaders() const = 0;
    /// The TLS configuration the server is verified with (https only).
    virtual QSslConfiguration sslConfiguration() const = 0;
    /// The connection that carries the exchange now, or null.
    virtual void setConnection(XIMSSHttpConnection* connection) = 0;
    /// The server's answer, received whole. The connection no longer carries the exchange.
    virtual void finishWithResponse(int status, const QByteArray& reason,
        const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body)
        = 0;
    /// The exchange failed before a whole answer arrived.
    virtual void finishWithError(QNetworkReply::NetworkError code, const QString& text) = 0;
    /// The TLS handshake found @p errors; the handshake fails after this.
    virtual void reportSslErrors(const QList<QSslError>& errors) = 0;

protected:
    XIMSSHttpExchange() = default;
    ~XIMSSHttpExchange() = default;
    XIMSSHttpExchange(const XIMSSHttpExchange&) = delete;
    XIMSSHttpExchange& operator=(const XIMSSHttpExchange&) = delete;
};
