#pragma once

#include "Agent/IBasePlugin.h"
#include "Database/NotificationError.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Logging/Logger.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Agent/XIMSSX2Auth.h"

#include <QList>
#include <QPair>
#include <QVector>
#include <functional>
#include <typeinfo>

#include <QNetworkReply>
#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

#include <atomic>

class AgentSettings;
class BackgroundWorker;
class ConnectionManager;
class ModulesHandler;
class XIMSSStrings;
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
/// It holds the account's module managers as named plug-ins (IBasePlugin), its settings
/// (AgentSettings) and its status reading (ModulesHandler). Every message from the server is
/// handled on the background worker, one at a time: the waiting request with its id, the
/// session and alert handlers, then the plug-ins whose module the account has, in creation
/// order; what nobody consumes comes out as unprocessedMessage(). Alerts, unconsumed messages
/// and the outcomes of the agent's own requests are told on the agent's thread, handed over
/// from the worker (Transactions/OwnThread.h).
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
    QSharedPointer<AgentSettings> settings() const { return m_settings; }
    /// The accounts database connection (empty for an agent made without one).
    QSqlDatabase database() const { return m_database; }
    State state() const { return m_state; }
    bool isRestored() const { return m_restored; }
    /// The object that lists and ends the account's other sessions.
    XIMSSActiveSession* activeSession() const { return m_activeSession; }

    /// Restores the stored session, or logs in with the stored port.
    void prepareState();
    /// The first sign-in of a new account: the candidate ports are probed.
    void prepareStateFirstAuth();
    /// Replaces the record by a fresh one for a new sign-in and starts it.
    Q_INVOKABLE void setup(
        const QString& server, const QString& login, const QString& password, bool isMobile, int remotePort);
    Q_INVOKABLE void setup(const QString& server, const QString& login, const QString& password, bool isMobile)
    {
        setup(server, login, password, isMobile, 0);
    }

    /// Once per agent: takes the record and creates the module plug-ins.
    Q_INVOKABLE void initializeAccountData(QSharedPointer<XIMSSConnectionInfo> connection);
    /// initialize() on every plug-in not yet initialised; subscribes the settings to the
    /// preference store.
    void initializeAllPlugins();
    /// New password for a stored account: the session is dropped and the account logs in.
    void setupPassword(const QString& password);
    /// Reads the account status again.
    void readModules();

    using PluginFactory = std::function<IBasePlugin*(XIMSSAgent*)>;
    /// Module libraries above this one register their plug-in here, once per process and
    /// before the agents start; each agent then creates one of each, after its own.
    static void registerPluginFactory(PluginFactory factory);
    /// The plug-in serving @p module, or null.
    IBasePlugin* pluginOfModule(AgentModules::Module module) const;
    /// Attaches @p plugin under its class name; a second plug-in of a class is deleted.
    void attachPlugin(IBasePlugin* plugin);
    IBasePlugin* getPluginAtName(const QString& name) const;
    template <typename T>
    T* getPlugin() const
    {
        return dynamic_cast<T*>(getPluginAtName(pluginName(typeid(T))));
    }
    /// The key under which a plug-in of that dynamic type is registered.
    static QString pluginName(const std::type_info& type);
    static QList<PluginFactory>& pluginFactories();

    AgentModules::Modules modules() const;
    bool hasModule(AgentModules::Module module) const;
    bool canChangePassword() const { return m_canChangePassword; }
    bool hasPasswordRecovery() const { return m_hasPasswordRecovery; }
    bool isSmimeUnlocked() const { return m_smimeUnlocked; }
    Q_INVOKABLE QString displayName() const;
    Q_INVOKABLE QString peer() const;
    /// The module database files, in the order mail, dialogs, calendars, storage, crypto,
    /// contacts, calls, tasks.
    QStringList dataBaseList() const;
    /// The account's other local files (its server strings file).
    QStringList localFilesList() const;
    /// Drops the account's server-preference table from the accounts database.
    void removeLocalSettings();

    void changePassword(const QString& oldPassword, const QString& newPassword,
        std::function<void(const TransactionErrorInfo&)> callback);

    /// Hands the request to the transaction manager, which owns it from now on. Virtual so
    /// that a test's stand-in agent can answer the requests itself.
    virtual void startTransaction(Transaction* transaction);
    /// Asks the server to unlock the S/MIME private key ("SMIMEUnlock"). When the
    /// reply arrives the unlocked flag follows its success, smimeUnlockSuccess() or
    /// smimeUnlockFail() is emitted, and then always smimeUnlockFinished(). The S/MIME
    /// signals come from the agent's worker thread; connect them queued or automatic.
    void unlockSmime(const QString& password);

    /// Writes the whole record into its row of the accounts table. From another thread than
    /// the connection's the write is queued to it and true is returned.
    bool updateConnectionInfo();

    /// Ends the account: an authorized session is ended with "bye" after the queued
    /// high-priority requests went out; readyExit() reports the end.
    void exit();

protected:
    /// Ends the agent's threads: the connection manager, the transaction manager with its
    /// requests, the listener and the worker. Afterwards no other thread calls into the agent,
    /// and requests started through it are dropped unsent. The destructor calls it, but only
    /// after a subclass's own part has gone, while the worker may still be calling the
    /// subclass's overrides (startTransaction() runs on it for the plug-ins): a subclass that
    /// overrides anything calls it first in its own destructor. On the agent's thread; a
    /// second call does nothing.
    void endThreads();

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
    void serverAuthException(const QString& error);
    void connectionError(QNetworkReply::NetworkError errorCode, const QString& error);
    void genericInfo(const GenericInfo& info);
    void error(const NotificationError& error);
    void smimeUnlockSuccess();
    void smimeUnlockFail(const TransactionErrorInfo& info);
    void smimeUnlockFinished();
    void unprocessedMessage(QSharedPointer<InMessageBase> message);
    void modulesChanged(const AgentModules& modules);
    void ximssStringsLoaded();

private Q_SLOTS:
    void onConnectionSuccess();
    void onRestoreSuccess();
    void onDisconnected();
    void onIncomingMessage(QSharedPointer<InMessageBase> message);
    /// The messages of one reply, handled in one job of the worker.
    void onIncomingMessages(const InMessages& messages);
    void updateAvailableModules(AgentModules::Modules updated);

private:
    void startServerStrings();
    void onModulesRead();
    bool writeConnectionInfo(const QSqlDatabase& db);
    QList<IBasePlugin*> activePlugins(AgentModules::Modules modules) const;
    void connectEverything();
    void disconnectEverything();
    void checkSecondFactor();
    void finishExit();
    void handleMessage(const QSharedPointer<InMessageBase>& message);
    void dispatchToPlugins(const QSharedPointer<InMessageBase>& message, AgentModules::Modules current);
    void releaseHeldMessages();
    void writeSession(const QSharedPointer<XIMSSConnectionInfo>& info);
    void handInfoToWorker();
    void updateSendTick();
    Kestrune::Logger logger() const;

    QSharedPointer<XIMSSConnectionInfo> m_info;
    QSqlDatabase m_database;
    BackgroundWorker* m_worker = nullptr;
    /// The account's data as the worker has it: a copy of m_info handed over whenever this
    /// thread sets m_info, touched on the worker only.
    QSharedPointer<XIMSSConnectionInfo> m_workerInfo;
    // Messages for the plug-ins that came before the account's modules were first read, and
    // whether they were handed on (both touched on the worker only).
    static constexpr int MaxHeldMessages = 10000;
    QVector<QSharedPointer<InMessageBase>> m_heldMessages;
    bool m_modulesReleased = false;
    QThread m_managerThread;
    QThread m_listenerThread;
    TransactionManager* m_transactionManager = nullptr;
    XIMSSListenManager* m_listener = nullptr;
    ConnectionManager* m_connectionManager = nullptr;
    XIMSSActiveSession* m_activeSession = nullptr;
    /// The safety net of the request queue: it ticks only while the account is connected and
    /// requests wait, so an idle account does not wake up for it.
    QTimer m_sendTimer { this };
    bool m_sendTickAllowed = false;
    bool m_requestsWaiting = false;
    State m_state = NotStarted;
    bool m_restored = false;
    bool m_accountDataInitialized = false;
    std::atomic<bool> m_smimeUnlocked { false };
    bool m_canChangePassword = false;
    bool m_hasPasswordRecovery = false;
    QList<QPair<QString, IBasePlugin*>> m_plugins;
    QSharedPointer<AgentSettings> m_settings;
    ModulesHandler* m_modulesHandler = nullptr;
    XIMSSStrings* m_strings = nullptr;
    QMetaObject::Connection m_listenerDisconnected;
    QMetaObject::Connection m_managerDisconnected;
};

} // namespace Kestrune::Environment
