#pragma once

#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "Transactions/PeerStatus.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStringList>

class ITolvaneAuditor;
class ContactsManager;
class CallManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Base that forbids copies.
class NonCopyable
{
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
    virtual ~NonCopyable() = default;
};

/// The process-wide registry of accounts: it opens "accounts.db", creates one agent per
/// stored account, tracks the current account, adds an account after its first sign-in,
/// removes an account with its local files, and is the factory of every module database
/// connection. GUI thread only (instance() may be called from any thread).
///
/// The database folder is created owner-only (0700) and every database file it makes is
/// owner-only (0600): the accounts table keeps passwords for re-login.
class AgentManager : public QObject, private NonCopyable
{
    Q_OBJECT

public:
    enum RecoveryError { NoError = 0, UnknownError = 1, UnknownAccount = 2, NoRecoveryAddress = 3 };
    Q_ENUM(RecoveryError)

    static AgentManager* instance();
    explicit AgentManager(QObject* parent = nullptr);
    ~AgentManager() override;

    /// Opens the accounts database in @p folder and, with @p load, starts every stored account.
    bool init(const QString& folder, bool load);

    Q_INVOKABLE Kestrune::Environment::XIMSSAgent* createNewAgent();
    Kestrune::Environment::XIMSSAgent* createNewAgent(QSharedPointer<XIMSSConnectionInfo> info);
    Kestrune::Environment::XIMSSAgent* getAgent(const QString& userName) const;
    bool containsAgent(const QString& userName) const;
    Q_INVOKABLE Kestrune::Environment::XIMSSAgent* getCurrentAgent() const;
    QString getCurrentAgentPeer() const { return m_currentPeer; }
    void setCurrentAgentPeer(const QString& userName);
    Q_INVOKABLE QStringList getAgentPeers() const;
    QList<Kestrune::Environment::XIMSSAgent*> getAgents() const;

    ContactsManager* getContactsManager() const;
    CallManager* getCallManager() const;

    /// A connection (unopened) of "<folder>/<connectionName>.db"; the file is created
    /// owner-only. With an auditor that gives a passphrase, the connection is encrypted.
    static QSqlDatabase createDbConnection(
        ITolvaneAuditor* auditor, const QString& folder, const QString& connectionName);
    /// The module database "<account>_<module>.db" in the registry's folder; an invalid
    /// connection (and a critical log line) when either part is empty, starts with ".",
    /// holds "..", "/", "\\" or a control character.
    QSqlDatabase createDbConnection(const QString& account, const QString& module) const;
    /// Whether @p name may stand in a file name of ours as it is (see createDbConnection).
    static bool isUsableFileNamePart(const QString& name);
    QSqlDatabase dbEngine() const { return m_database; }
    QString databaseFolder() const { return m_folder; }
    ITolvaneAuditor* getAuditor() const { return _auditorInterface; }
    bool loadAuditorPlugin();

    void removeAgent(const QString& userName);
    void logoutCurrentAgent() { removeAgent(m_currentPeer); }
    void exit();
    RecoveryError recoveryPassword(QSharedPointer<XIMSSConnectionInfo> connectionInfo);
    NotificationError createNotificationError(const DBErrorInfo& error) const;

Q_SIGNALS:
    void agentAdded(Kestrune::Environment::XIMSSAgent* agent);
    void agentRemoved(const QString& peer);
    void currentAgentChanged(const QString& peer);
    void ProfileUpdated();
    void StatusChanged(XIMSS::PeerStatus status);
    void addedAccountExeption(const QString& text);
    void error(const NotificationError& error);
    void loggedOut();
    void modulesChanged(Kestrune::Environment::XIMSSAgent* agent, const AgentModules& modules);

private Q_SLOTS:
    void addNewAgent();
    void prepareLogoutAgent();
    void prepareExitAgent();
    void onAgentModulesChanged(const AgentModules& modules);

private:
    void clearAgents();
    void registerAgent(Kestrune::Environment::XIMSSAgent* agent);
    bool removeAgentConnection(const QSharedPointer<XIMSSConnectionInfo>& info);
    void reportDbError(const QSqlError& error, bool exitApplication);
    /// Tells the user once, when @p accounts could not reach the secret store, that
    /// passwords are not kept and will be asked for at sign-in.
    void reportSecretStore(const class AgentConnectionDbProvider& accounts);

    QMap<QString, Kestrune::Environment::XIMSSAgent*> m_agents;
    QString m_currentPeer;
    QSqlDatabase m_database;
    QString m_folder;
    bool m_secretStoreReported = false;
    ITolvaneAuditor* _auditorInterface = nullptr;
};
