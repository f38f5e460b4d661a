#pragma once

#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Logging/Logger.h"
#include "Transactions/InMessageBase.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSslError>
#include <QString>

#include <chrono>

class QTimer;

/// Finds a port on which the account's server answers, logs in (Basic or Negotiate), checks
/// on the first login of a start that the server speaks XIMSS, restores a known session with
/// "noop" and falls back to a new login when the server has forgotten it.
///
/// A certificate that fails verification is never ignored; the remaining TLS candidates are
/// still tried, but no plain one. Every TLS candidate is tried before any plain one, and once
/// a TLS candidate answered at all (even with a broken handshake, as a relay that meets the
/// ClientHello with plain HTTP does), no plain candidate is tried: the password goes out
/// without TLS only when no TLS candidate could be reached. A stored account keeps its port
/// and TLS flag and tries nothing else. A login reply is a success only when it
/// carries a session id; that session is in the record before connected() is emitted.
class ConnectionManager : public QObject
{
    Q_OBJECT

public:
    using RemotePort = QPair<int, bool>; ///< port, TLS
    using RemotePorts = QList<RemotePort>;

    static constexpr std::chrono::milliseconds ReconnectionInterval { 30000 };
    static constexpr std::chrono::milliseconds LoginTimeout { 60000 };

    ConnectionManager(const QSqlDatabase& database, QSharedPointer<XIMSSConnectionInfo> info, QObject* parent);
    ~ConnectionManager() override;

    /// Takes the record and builds the candidate ports from its port (the default list when unset).
    void setup(QSharedPointer<XIMSSConnectionInfo> info);
    /// Stops the transport and the reconnection timer; replies still running are dropped.
    void stop();

    /// One login attempt on the chosen port, or on the next candidate.
    void forceConnect(bool initialLogin, XIMSSNetworkManager::AuthMethod method);
    /// Basic with a login and a password, else Negotiate.
    void forceConnectDefinedAuth(bool initialLogin);
    void initRemotePorts(int port);
    /// Replaces the candidate list; the next login with no chosen port takes its first entry.
    void setRemotePorts(const RemotePorts& ports);
    void initReconnectionTimer();
    /// The pause before a retry after a failed restore or renewed login.
    void setReconnectionInterval(std::chrono::milliseconds interval);

    static RemotePorts defaultRemotePorts();
    /// The candidates still to try, first entry first.
    RemotePorts remotePorts() const;
    /// "incorrect password or account name": the exception text of rejected credentials.
    static QString authenticationErrorText();

public Q_SLOTS:
    void start();
    void restoreConnectionWithOldSession();
    void restoreConnectionWithNewSession();

Q_SIGNALS:
    void restored();
    void connected();
    void exception(const QNetworkReply::NetworkError& errorCode, const QString& error);
    void messageReceived(QSharedPointer<InMessageBase> message);

private:
    void onLoginReply(QNetworkReply* reply, bool initialLogin, XIMSSNetworkManager::AuthMethod method);
    void onRestoreReply(QNetworkReply* reply);
    void onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void onTransportMessage(const QSharedPointer<InMessageBase>& message);
    void reportAuthenticationFailure(QNetworkReply* reply);
    void checkServer(bool initialLogin, XIMSSNetworkManager::AuthMethod method);
    void loginEstablished(bool serverChecked);
    void nextCandidateOrFail(bool initialLogin, XIMSSNetworkManager::AuthMethod method,
        QNetworkReply::NetworkError error, const QString& errorText);
    void armReconnection(void (ConnectionManager::*slot)());
    /// Forgets the transport and every reply still running on it.
    void dropTransport();

    mutable QRecursiveMutex m_lock;
    QSqlDatabase m_database;
    QTimer* m_reconnectionTimer = nullptr;
    XIMSSNetworkManager* m_transport = nullptr;
    QSharedPointer<XIMSSConnectionInfo> m_info;
    RemotePorts m_remotePorts;
    Kestrune::Logger m_logger;

    /// Bumped whenever the transport goes; replies of an older generation are ignored.
    quint64 m_generation = 0;
    /// The session of the login reply being handled (the transport parses the body first).
    XIMSS::XIMSSSessionInfo m_loginSession;
};
