#pragma once

#include "Agent/Connection/HttpWire.h"
#include "Agent/Connection/XIMSSHttpExchange.h"
#include "Transactions/InMessageStorage.h"

#include <QByteArray>
#include <QMetaType>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QUrl>

class XIMSSHttpAccess;

/// A package of XIMSS requests sent by XIMSSHttpAccess::sendPackage(): a POST whose outcome
/// its sender reads as it would read a QNetworkReply's (error code and text, status code,
/// reason phrase, body), without being one. Its access keeps it and uses it again for a later
/// package, so it costs no object, device or deferred deletion per package; the answer's
/// headers are not kept.
///
/// The access tells its end through XIMSSHttpAccess::packageFinished(), once, from the event
/// loop, or at once from abort(). The package is valid until that signal has been handled;
/// afterwards it belongs to the access again. It lives on its access's thread.
class XIMSSHttpPackage final : public XIMSSHttpExchange
{
public:
    explicit XIMSSHttpPackage(XIMSSHttpAccess* access);
    ~XIMSSHttpPackage();

    bool isRunning() const { return m_running; }
    /// As a QNetworkReply's: an HTTP status of 400 or above is an error with Qt's code and text
    /// ("Error transferring %1 - server replied: %2").
    QNetworkReply::NetworkError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    /// The answer's status code; 0 when no answer arrived.
    int statusCode() const { return m_status; }
    QString reasonPhrase() const { return m_reason; }
    const QUrl& url() const { return m_url; }
    /// The whole body of the answer.
    const QByteArray& body() const { return m_body; }
    /// The ids of the requests the package carries, when its sender told them (see ExpectedIds).
    ExpectedIds& expectedIds() { return m_expectedIds; }
    /// Ends a running package as canceled (OperationCanceledError), before it returns.
    void abort();

    // Used by the access.
    /// Makes the package the request @p request with @p head (XIMSSHttpReply::wireHead()) and
    /// @p body, for requests of the ids @p ids, running. What it held before goes, except for its buffer's block.
    void start(
        const QNetworkRequest& request, const QByteArray& head, const XIMSS::HttpWire::Body& body, ExpectedIds ids);
    /// The package goes by Qt's stack in @p carrier (through a proxy): its end is the carrier's.
    void carryBy(QNetworkReply* carrier);
    bool isCarriedBy(const QNetworkReply* carrier) const { return m_carrier.data() == carrier; }
    /// The carrier has finished: its outcome becomes the package's.
    void finishFromCarrier(QNetworkReply* carrier);

    // XIMSSHttpExchange
    const QByteArray& wireRequest() const override { return m_wire; }
    bool keepsHeaders() const override { return false; }
    QSslConfiguration sslConfiguration() const override { return m_request.sslConfiguration(); }
    void setConnection(XIMSSHttpConnection* connection) override { m_connection = connection; }
    void finishWithResponse(int status, const QByteArray& reason, const QList<QPair<QByteArray, QByteArray>>& headers,
        const QByteArray& body) override;
    void finishWithError(QNetworkReply::NetworkError code, const QString& text) override;
    void reportSslErrors(const QList<QSslError>&) override { }

private:
    void finish();

    XIMSSHttpAccess* const m_access;
    QNetworkRequest m_request;
    QUrl m_url;
    QByteArray m_wire;
    /// The connection that carries the package (see XIMSSHttpExchange).
    XIMSSHttpConnection* m_connection = nullptr;
    /// The reply of Qt's stack that carries it instead, if any.
    QPointer<QNetworkReply> m_carrier;
    bool m_running = false;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QString m_errorString;
    int m_status = 0;
    QString m_reason;
    QByteArray m_body;
    ExpectedIds m_expectedIds;
};

Q_DECLARE_METATYPE(XIMSSHttpPackage*)
