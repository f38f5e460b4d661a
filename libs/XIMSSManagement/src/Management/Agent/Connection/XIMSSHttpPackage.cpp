/*
 * Keeps one POST's request bytes and its outcome, and is filled anew by start() for a later
 * package. The request travels on a XIMSSHttpConnection, which ends it through
 * finishWithResponse() or finishWithError(), or in a reply of Qt's stack, whose end arrives
 * through finishFromCarrier(). These paths store the result and then meet in finish(); m_running
 * lets only the first end of a run count.
 */
#include "Agent/Connection/XIMSSHttpPackage.h"

#include "Agent/Connection/HttpWire.h"
#include "Agent/Connection/XIMSSHttpAccess.h"
#include "Agent/Connection/XIMSSHttpConnection.h"

#include <QCoreApplication>

#include <utility>

XIMSSHttpPackage::XIMSSHttpPackage(XIMSSHttpAccess* access)
    : m_access(access)
{
}

XIMSSHttpPackage::~XIMSSHttpPackage()
{
    if (XIMSSHttpConnection* connection = std::exchange(m_connection, nullptr)) {
        connection->forget(this);
    }
}

void XIMSSHttpPackage::start(
    const QNetworkRequest& request, const QByteArray& head, const XIMSS::HttpWire::Body& body, ExpectedIds ids)
{
    m_request = request;
    m_url = request.url();
    XIMSS::HttpWire::writeRequest(&m_wire, head, true, body);
    m_carrier.clear();
    m_running = true;
    m_error = QNetworkReply::NoError;
    m_errorString.clear();
    m_status = 0;
    m_reason.clear();
    m_body.clear();
    m_expectedIds = std::move(ids);
}

void XIMSSHttpPackage::carryBy(QNetworkReply* carrier)
{
    m_carrier = carrier;
    m_wire.clear();
}

void XIMSSHttpPackage::abort()
{
    if (!m_running) {
        return;
    }
    if (QNetworkReply* carrier = m_carrier.data()) {
        // Qt's reply reports its end before abort() returns; the access hands it on.
        carrier->abort();
        return;
    }
    // The same text as an aborted XIMSSHttpReply's.
    finishWithError(
        QNetworkReply::OperationCanceledError, QCoreApplication::translate("XIMSSHttpReply", "Operation canceled"));
}

void XIMSSHttpPackage::finishWithResponse(int status, const QByteArray& reason,
    const QList<QPair<QByteArray, QByteArray>>& /*headers*/, const QByteArray& body)
{
    if (!m_running) {
        return;
    }
    // The pointer is dropped without forget(): the answer has arrived whole, and forget() would
    // close a connection that may still take another request.
    m_connection = nullptr;
    m_status = status;
    m_reason = QString::fromLatin1(reason);
    m_body = body;
    // A 404 sets an error code and text but keeps the body, while a 200 leaves the NoError that
    // start() set.
    if (status >= 400) {
        m_error = XIMSS::HttpWire::errorOfStatus(status);
        m_errorString = QCoreApplication::translate("XIMSSHttpReply", "Error transferring %1 - server replied: %2")
                            .arg(m_url.toString(), m_reason);
    }
    finish();
}

void XIMSSHttpPackage::finishWithError(QNetworkReply::NetworkError code, const QString& text)
{
    if (!m_running) {
        return;
    }
    if (XIMSSHttpConnection* connection = std::exchange(m_connection, nullptr)) {
        connection->forget(this);
    }
    m_error = code;
    m_errorString = text;
    finish();
}

void XIMSSHttpPackage::finishFromCarrier(QNetworkReply* carrier)
{
    // The package is used again, so a late end from a carrier of an earlier run must not settle
    // the present one.
    if (!m_running || m_carrier != carrier) {
        return;
    }
    m_carrier.clear();
    m_error = carrier->error();
    m_errorString = m_error != QNetworkReply::NoError ? carrier->errorString() : QString();
    // Without an answer the attribute is unset and reads as 0.
    m_status = carrier->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_reason = carrier->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Only an answer's body is read (an aborted reply is closed already).
    m_body = m_error == QNetworkReply::NoError ? carrier->readAll() : QByteArray();
    finish();
}

void XIMSSHttpPackage::finish()
{
    // The access may use the package again from this call on, so the running state is cleared
    // first and nothing is touched afterwards.
    m_running = false;
    m_access->packageEnded(this);
}
