#pragma once

#include "Agent/Connection/XIMSSActiveSessionInfo.h"
#include "Logging/Logger.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QUrl>
#include <QUrlQuery>
#include <QVector>

class QNetworkAccessManager;

/// The client of the server's session administration: describes this client to the server,
/// lists the account's sessions and ends one or all other sessions. Every operation sends one
/// form-encoded POST and returns at once; the results come as signals.
class XIMSSActiveSession : public QObject
{
    Q_OBJECT

public:
    enum OperationType { Get = 1, Set = 2, Remove = 3, RemoveAll = 4 };
    Q_ENUM(OperationType)

    static constexpr int RequestTimeoutMs = 60000;

    /// Sends over @p network when given (it must outlive this object and live on its thread),
    /// else over a network access of its own.
    explicit XIMSSActiveSession(QObject* parent, QNetworkAccessManager* network = nullptr);
    /// The network access this object sends over. The agent's instance shares it with the
    /// session's other web exchanges outside the XIMSS transport (uploads), on the agent's thread.
    QNetworkAccessManager* networkAccess() const { return m_http; }
    ~XIMSSActiveSession() override;

    /// The "op" value of an operation; empty for an unknown value.
    static QString toQString(OperationType type);

    Q_INVOKABLE void set(QSharedPointer<XIMSSConnectionInfo> info);
    /// Lists the account's sessions (activeSessions()). While a list of the same account and
    /// session is still on its way, no second request goes out: its one answer is the answer to
    /// both (one activeSessions(), or one failure).
    Q_INVOKABLE void get(QSharedPointer<XIMSSConnectionInfo> info);
    Q_INVOKABLE void remove(QSharedPointer<XIMSSConnectionInfo> info, const XIMSSActiveSessionInfo& activeSession);
    Q_INVOKABLE void removeAll(QSharedPointer<XIMSSConnectionInfo> info);

Q_SIGNALS:
    void activeSessions(QVector<XIMSSActiveSessionInfo> info);
    void networkError(XIMSSActiveSession::OperationType type, QNetworkReply::NetworkError error);
    void canceled();
    void serverError(XIMSSActiveSession::OperationType type, const QString& text);
    void removedActiveSessionId(const QString& id);

private:
    void onNetworkReplyFinished(QNetworkReply* reply);
    bool prepare(const QSharedPointer<XIMSSConnectionInfo>& info);
    QNetworkReply* post(const QUrl& url, const QUrlQuery& body, OperationType type);
    QJsonObject readObject(const QByteArray& body) const;

    Kestrune::Logger m_logger;
    QNetworkAccessManager* m_http = nullptr;
    QList<QPointer<QNetworkReply>> m_replies;
    /// The lists on their way, by the address and session they were asked with.
    QHash<QString, QPointer<QNetworkReply>> m_listing;
};

Q_DECLARE_METATYPE(XIMSSActiveSession::OperationType)
