#pragma once

// Sessions on the test server for a benchmark: the client's side (the accounts database and
// an agent of the "load" account) and the floors' raw session (the sign-in and the requests,
// through Qt's network stack, blocking).

#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QUrl>

#include <cstdio>
#include <memory>

/// The accounts database "accounts.db" in @p home on the connection @p connection, with its
/// tables made; invalid (and a line on standard error) when it cannot be opened.
inline QSqlDatabase benchOpenAccounts(const QString& home, const QString& connection)
{
    QSqlDatabase accounts = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    accounts.setDatabaseName(QDir(home).filePath(QStringLiteral("accounts.db")));
    if (!accounts.open() || !AgentConnectionDbProvider(accounts).prepare()) {
        std::fprintf(stderr, "cannot open the accounts database\n");
        return QSqlDatabase();
    }
    return accounts;
}

/// The test server's "load" account ("load@example.test") at @p port, over plain HTTP.
inline QSharedPointer<XIMSSConnectionInfo> benchLoadAccount(quint16 port)
{
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("load"), QStringLiteral("load-password"), port);
    info->setUserName(QStringLiteral("load@example.test"));
    info->setSSL(false);
    return info;
}

/// An agent of the "load" account at @p port on @p accounts, its account data read and its
/// modules made; not signed in yet (prepareState() does that).
inline std::unique_ptr<Kestrune::Environment::XIMSSAgent> benchLoadAgent(const QSqlDatabase& accounts, quint16 port)
{
    const QSharedPointer<XIMSSConnectionInfo> info = benchLoadAccount(port);
    auto agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(accounts, info);
    agent->initializeAccountData(info);
    return agent;
}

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
