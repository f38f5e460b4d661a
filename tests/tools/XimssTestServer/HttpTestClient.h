/*
 * Sends HTTP requests to a test server and keeps the test waiting until a reply has finished or
 * the time is up, so that a test reads as a plain sequence of calls. The start functions return a
 * running reply, for tests that must act while a request is open; the blocking calls hand theirs
 * to wait(), which runs an event loop, copies the outcome into an HttpResult and schedules the
 * reply for deletion. The free functions build the login, session and poll addresses. A test calls
 * logIn() first, as the session id it returns goes into sessionUrl() and pollUrl().
 */
#pragma once

// A small blocking HTTP client for the server's tests: each call waits (with
// a bound) for the reply and returns what arrived.

#include "XimssTestServer/XmlElement.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QUrlQuery>

struct HttpResult
{
    // False when wait() ran out of time; the other fields then hold what the unfinished reply had
    // to offer at that moment.
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;
    // Stays 0 when no HTTP answer arrived, because an absent attribute converts to 0.
    int status = 0;
    QByteArray reason;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // Names match without regard to case. The first match wins, and an absent header gives a null
    // array, which compares equal to an empty one.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& header : headers) {
            if (qstricmp(header.first.constData(), name.constData()) == 0) {
                return header.second;
            }
        }
        return QByteArray();
    }
    XimssTest::XmlElement xml() const { return XimssTest::XmlElement::parse(body); }
};

class HttpTestClient
{
public:
    static constexpr int DefaultTimeoutMs = 10000;

    explicit HttpTestClient(const QSslConfiguration& ssl = QSslConfiguration::defaultConfiguration())
        : m_ssl(ssl)
    {
    }

    QNetworkAccessManager& manager() { return m_manager; }
    /// Requests made afterwards give up after @p ms without traffic (0: never).
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

    QNetworkRequest request(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers = {}) const
    {
        QNetworkRequest request(url);
        request.setSslConfiguration(m_ssl);
        request.setTransferTimeout(m_transferTimeoutMs);
        for (const auto& header : headers) {
            request.setRawHeader(header.first, header.second);
        }
        return request;
    }

    // The running reply must go to wait() once, which disposes of it; don't use the pointer after
    // that.
    QNetworkReply* startGet(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        return m_manager.get(request(url, headers));
    }

    QNetworkReply* startPost(
        const QUrl& url, const QByteArray& body, const QByteArray& contentType = QByteArrayLiteral("application/xml"))
    {
        QNetworkRequest post = request(url);
        post.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return m_manager.post(post, body);
    }

    HttpResult put(const QUrl& url, const QByteArray& body, const QByteArray& contentType)
    {
        QNetworkRequest put = request(url);
        if (!contentType.isEmpty()) {
            put.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        }
        return wait(m_manager.put(put, body));
    }

    HttpResult get(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        return wait(startGet(url, headers));
    }

    HttpResult post(
        const QUrl& url, const QByteArray& body, const QByteArray& contentType = QByteArrayLiteral("application/xml"))
    {
        return wait(startPost(url, body, contentType));
    }

    /// Waits for the reply to finish (at most @p timeoutMs) and takes it apart.
    static HttpResult wait(QNetworkReply* reply, int timeoutMs = DefaultTimeoutMs)
    {
        HttpResult result;
        // A reply that has already finished does not emit the signal again, so waiting for it
        // would use up the whole timeout.
        if (!reply->isFinished()) {
            QSignalSpy finished(reply, &QNetworkReply::finished);
            finished.wait(timeoutMs);
        }
        result.finished = reply->isFinished();
        result.error = reply->error();
        result.errorString = reply->errorString();
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        // A reply that failed may be closed, and reading from a closed device yields only a
        // warning.
        result.body = reply->isOpen() ? reply->readAll() : QByteArray();
        result.headers = reply->rawHeaderPairs();
        reply->deleteLater();
        return result;
    }

private:
    QNetworkAccessManager m_manager;
    QSslConfiguration m_ssl;
    int m_transferTimeoutMs = 0;
};

/// The client's login address with its query, as the client builds it.
inline QUrl loginUrl(const QUrl& base, bool x2auth = true)
{
    QUrl url = base.resolved(QUrl(QStringLiteral("/XIMSSLogin/")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("errorAsXML"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("version"), QStringLiteral("6.1"));
    query.addQueryItem(QStringLiteral("clientID"), QStringLiteral("QtMaerlune-test"));
    // Tells the server that the client can handle a second factor; without it an account that
    // needs one is refused with 401.
    if (x2auth) {
        query.addQueryItem(QStringLiteral("x2auth"), QStringLiteral("1"));
    }
    url.setQuery(query);
    return url;
}

inline QByteArray basicAuthorization(const QString& login, const QString& password)
{
    // Encoded as UTF-8 before base64, so passwords with umlauts work. The password may contain a
    // colon, the login may not.
    return "Basic " + (login + QLatin1Char(':') + password).toUtf8().toBase64();
}

inline QUrl sessionUrl(const QUrl& base, const QString& sessionId, const QString& command)
{
    return base.resolved(QUrl(QStringLiteral("/Session/%1/%2").arg(sessionId, command)));
}

inline QUrl pollUrl(const QUrl& base, const QString& sessionId, int maxWait, int ackSeq)
{
    // maxWait is in seconds. ackSeq is the respSeq of the last reply received; a lower one makes
    // the server deliver that reply's messages again.
    QUrl url = sessionUrl(base, sessionId, QStringLiteral("get"));
    url.setQuery(QStringLiteral("maxWait=%1&ackSeq=%2").arg(maxWait).arg(ackSeq));
    return url;
}

/// Logs in and returns the session id, or an empty text.
inline QString logIn(HttpTestClient& client, const QUrl& base, const QString& login, const QString& password)
{
    const HttpResult result = client.get(
        loginUrl(base), { { "Authorization", basicAuthorization(login, password) }, { "X-ReasonText", "yes" } });
    const XimssTest::XmlElement root = result.xml();
    // Points into root, which therefore has to be a named variable; null after a refused login.
    const XimssTest::XmlElement* session = root.firstChild(QStringLiteral("session"));
    return session ? session->attribute(QStringLiteral("urlID")) : QString();
}
