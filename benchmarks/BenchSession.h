#pragma once

// A raw session on the test server for a benchmark's floors: the sign-in of its "load"
// account and the requests of the session, through Qt's network stack, blocking.

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

/// The answer's body of one GET (no @p body) or POST of @p body.
inline QByteArray benchSend(QNetworkAccessManager& manager, const QNetworkRequest& request, const QByteArray* body)
{
    QNetworkReply* reply = body ? manager.post(request, *body) : manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}

/// Signs in as "load" ("load-password") on the server at @p port; the session's URL id, empty
/// when the sign-in failed.
inline QByteArray benchSignIn(QNetworkAccessManager& manager, quint16 port)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/XIMSSLogin/").arg(port)));
    request.setRawHeader("Authorization", "Basic " + QByteArray("load:load-password").toBase64());
    const QByteArray login = benchSend(manager, request, nullptr);
    const int at = login.indexOf("urlID=\"");
    return at < 0 ? QByteArray() : login.mid(at + 7, login.indexOf('"', at + 7) - at - 7);
}

/// The request that posts XIMSS requests to @p session.
inline QNetworkRequest benchSyncRequest(quint16 port, const QByteArray& session)
{
    QNetworkRequest sync(
        QUrl(QStringLiteral("http://127.0.0.1:%1/Session/%2/sync").arg(port).arg(QString::fromLatin1(session))));
    sync.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml"));
    return sync;
}
