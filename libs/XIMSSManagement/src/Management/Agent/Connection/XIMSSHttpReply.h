#pragma once

#include "Agent/Connection/XIMSSHttpExchange.h"
#include "Transactions/InMessageStorage.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QPointer>

#include <utility>

class XIMSSHttpConnection;

/// A reply of XIMSSHttpAccess: one request sent by the transport's own HTTP connections.
/// It behaves as Qt's replies do for what the transport uses of them: finished() is emitted
/// once, from the event loop, or at once from abort(); an HTTP status of 400 or above is an
/// error with Qt's code and text ("Error transferring %1 - server replied: %2"); the status
/// code, reason phrase and headers are the reply's attributes and raw headers; the body is
/// read once it has been received whole.
class XIMSSHttpReply : public QNetworkReply, public XIMSSHttpExchange
{
    Q_OBJECT

public:
    XIMSSHttpReply(
        QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QByteArray body, QObject* parent);
    /// The same with the request's head made before by wireHead() for the same operation and request.
    XIMSSHttpReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, const QByteArray& head,
        const QByteArray& body, QObject* parent);

    /// The request line and the headers of @p request, up to the body's length.
    static QByteArray wireHead(QNetworkAccessManager::Operation operation, const QNetworkRequest& request);
    ~XIMSSHttpReply() override;

    const QByteArray& wireRequest() const override { return m_wireRequest; }
    bool keepsHeaders() const override { return true; }
    QSslConfiguration sslConfiguration() const override { return request().sslConfiguration(); }

    void abort() override;
    void close() override;
    qint64 bytesAvailable() const override;
    /// What has not been read of the body, shared with the reply instead of copied out; the
    /// body counts as read afterwards.
    QByteArray readUnread();
    bool isSequential() const override { return true; }

    /// The reply's end is told to @p manager's finished() first, before the reply's own
    /// finished() (as a connection made at once would tell it, without one for every reply).
    void reportTo(QNetworkAccessManager* manager) { m_manager = manager; }

    // Used by the connection that carries the request.
    void setConnection(XIMSSHttpConnection* connection) override;
    void finishWithResponse(int status, const QByteArray& reason, const QList<QPair<QByteArray, QByteArray>>& headers,
        const QByteArray& body) override;
    void finishWithError(QNetworkReply::NetworkError code, const QString& text) override;
    void reportSslErrors(const QList<QSslError>& errors) override { Q_EMIT sslErrors(errors); }

    /// Whether the body was an XIMSS document, as the transport found when it handled the reply
    /// (XIMSSNetworkManager::isXimssDocument()).
    bool isXimssDocument() const { return m_ximssDocument; }
    void setXimssDocument(bool document) { m_ximssDocument = document; }
    /// The ids of the requests this reply answers, when its sender told them (see ExpectedIds).
    ExpectedIds& expectedIds() { return m_expectedIds; }
    void setExpectedIds(ExpectedIds ids) { m_expectedIds = std::move(ids); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    void finish();

    QByteArray m_wireRequest;
    QByteArray m_content;
    qint64 m_readPosition = 0;
    QPointer<XIMSSHttpConnection> m_connection;
    /// The manager that owns the reply (its parent), when it is told of the end.
    QNetworkAccessManager* m_manager = nullptr;
    bool m_ximssDocument = false;
    ExpectedIds m_expectedIds;
};
