#pragma once

#include "Agent/XIMSSConnectionInfo.h"
#include "Agent/XIMSSX2Auth.h"
#include "Logging/Logger.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QNetworkReply>
#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

#include <atomic>

class BackgroundWorker;
class ConnectionManager;
class Transaction;
class TransactionManager;
class XIMSSActiveSession;
class XIMSSAlert;
class XIMSSListenManager;

namespace Kestrune::Environment {

/// The hub of one account's connection: it owns the connection manager (login and restore),
/// the transaction manager on "TransactionManagerThread", the long-poll listener on
/// "XIMSSListenerThread" and the background worker that handles every incoming message, and
/// drives the account through login or restore, the second factor, reconnection and exit.
///
/// This is the connection core of the account agent; the account's settings, module
/// plug-ins, status reading and server strings attach to it.
///
///     XIMSSAgent agent(accountsDb, record);
///     agent.prepareState();                        // restore the stored session, or log in
///     // ... on authorized():
///     agent.startTransaction(new tran_Noop(receiver, [](Transaction* t) { ... }));
class XIMSSAgent : public QObject
{
    Q_OBJECT

public:
    enum State { NotStarted = 0, Connecting = 1, WaitingX2Auth = 2, Authorized = 3, Exiting = 4, Exited = 5 };
    Q_ENUM(State)

    /// The message machinery without a connection manager (no login possible).
    explicit XIMSSAgent(QSharedPointer<XIMSSConnectionInfo> info = {}, QObject* parent = nullptr);
    /// The full agent: @p db is the accounts database, used on the thread that calls this.
    XIMSSAgent(const QSqlDatabase& db, QSharedPointer<XIMSSConnectionInfo> info, QObject* parent = nullptr);
    ~XIMSSAgent() override;

    QSharedPointer<XIMSSConnectionInfo> getConnectionInfo() const { return m_info; }
    State state() const { return m_state; }
    bool isRestored() const { return m_restored; }
    /// The object that lists and ends the account's other sessions.
    XIMSSActiveSession* activeSession() const { return m_activeSession; }

    /// Restores the stored session, or logs in with the stored port.
    void prepareState();
    /// The first sign-in of a new account: the candidate ports are probed.
    void prepareStateFirstAuth();
    /// Replaces the record by a fresh one for a new sign-in and starts it.
    void setup(const QString& server, const QString& login, const QString& password, bool isMobile,
               int remotePort = 0);

    /// Hands the request to the transaction manager, which owns it from now on.
    void startTransaction(Transaction* transaction);
    /// Whether the account's S/MIME private key is unlocked on the server. The S/MIME
    /// signals come from the agent's worker thread; connect them queued or automatic.
    bool isSmimeUnlocked() const { return m_smimeUnlocked; }
    /// Asks the server to unlock the S/MIME private key ("SMIMEUnlock"). When the
    /// reply arrives the unlocked flag follows its success, smimeUnlockSuccess() or
    /// smimeUnlockFail() is emitted, and then always smimeUnlockFinished().
    void unlockSmime(const QString& password);

    /// Writes the whole record into its row of the accounts table.
    bool updateConnectionInfo();

    /// Ends the account: an authorized session is ended with "bye" after the queued
    /// high-priority requests went out; readyExit() reports the end.
    void exit();

public Q_SLOTS:
    /// The second factor is done.
    void x2AuthComplete();

Q_SIGNALS:
    void connected();
    void reconnected();
    void authorized();
    void disconnected();
    void needX2Auth(const XIMSS::X2Auth& x2auth);
    /// The server reported on its own that the second factor was completed (worker thread).
    void asyncAuthorized();
    void alert(const XIMSSAlert& alert);
    void readyExit();
    void connectionError(QNetworkReply::NetworkError errorCode, const QString& error);
    void unprocessedMessage(QSharedPointer<InMessageBase> message);
    void smimeUnlockSuccess();
    void smimeUnlockFail(const TransactionErrorInfo& error);
    void smimeUnlockFinished();

private Q_SLOTS:
    void onConnectionSuccess();
    void onRestoreSuccess();
    void onDisconnected();
    void onIncomingMessage(QSharedPointer<InMessageBase> message);

private:
    void connectEverything();
    void disconnectEverything();
    void checkSecondFactor();
    void finishExit();
    void handleMessage(const QSharedPointer<InMessageBase>& message);
    void writeSession();
    Kestrune::Logger logger() const;

    QSharedPointer<XIMSSConnectionInfo> m_info;
    QSqlDatabase m_database;
    BackgroundWorker* m_worker = nullptr;
    QThread m_managerThread;
    QThread m_listenerThread;
    TransactionManager* m_transactionManager = nullptr;
    XIMSSListenManager* m_listener = nullptr;
    ConnectionManager* m_connectionManager = nullptr;
    XIMSSActiveSession* m_activeSession = nullptr;
    QTimer m_sendTimer;
    State m_state = NotStarted;
    bool m_restored = false;
    std::atomic<bool> m_smimeUnlocked { false };
    QMetaObject::Connection m_listenerDisconnected;
    QMetaObject::Connection m_managerDisconnected;
};

} // namespace Kestrune::Environment
