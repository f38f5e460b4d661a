#pragma once

#include "Types/Agent/AgentModules.h"
#include "Types/Agent/AgentOptions.h"
#include "Types/Agent/XIMSSSessionInfo.h"

#include <QMetaType>
#include <QMutex>
#include <QSharedPointer>
#include <QString>

#include <atomic>

/// How one account reaches its server: host, port, TLS, credentials, the current XIMSS
/// session and the last response sequence. One record exists per account and is shared
/// through QSharedPointer by the agent and every manager of the account.
///
/// The record is read and written from the GUI thread, the listener and transaction-manager
/// threads and the background worker, so every accessor takes the record's own lock; getters
/// return copies and writers replace whole fields.
class XIMSSConnectionInfo
{
public:
    XIMSSConnectionInfo();
    XIMSSConnectionInfo(const XIMSSConnectionInfo& other);
    XIMSSConnectionInfo& operator=(const XIMSSConnectionInfo& other);

    /// Key of the account's row in the accounts table.
    int getId() const;
    void setId(int id);
    QString getServer() const;
    void setServer(const QString& server);
    QString getLogin() const;
    void setLogin(const QString& login);
    QString getPassword() const;
    void setPassword(const QString& password);
    /// Whether the port in use is spoken with TLS (true by default).
    bool getSSL() const;
    void setSSL(bool ssl);
    /// "https" with TLS, else "http".
    QString currentProtocol() const;

    /// The port in use; 0 (or below) means that no port is chosen yet.
    int getRemotePort() const;
    void setRemotePort(int port);
    bool isRemotePortSet() const;

    /// The last response sequence the server sent on this session; the long poll acknowledges it.
    int getLastRespSeq() const;
    /// Sets the sequence unconditionally (a new login resets it to 0).
    void setLastRespSeq(int sequence);
    /// Moves the sequence forward to @p sequence; a value at or below the current one changes
    /// nothing, so replies that two transports settle out of order never move it back.
    /// Returns whether the value changed.
    bool raiseLastRespSeq(int sequence);

    bool getIsMobile() const;
    void setIsMobile(bool isMobile);
    /// Identifier of this client installation for the account (a UUID without braces).
    QString clientId() const;
    void setClientId(const QString& clientId);

    QString getSessionId() const;
    void setSessionId(const QString& sessionId);
    QString getUserName() const;
    void setUserName(const QString& userName);
    QString getRealName() const;
    void setRealName(const QString& realName);
    QString getServerVersion() const;
    void setServerVersion(const QString& version);
    XIMSS::XIMSSSessionInfo sessionInfo() const;
    void setSessionInfo(const XIMSS::XIMSSSessionInfo& info);

    /// Entry point of a fresh sign-in: server, login, password and port; clears the session
    /// id, returns to TLS and resets the response sequence.
    void setAuthData(const QString& server, const QString& login, const QString& password, int port);

    /// Modules the server offers to this account, and those switched off on this client.
    AgentModules::Modules availableModules() const;
    void setAvailableModules(AgentModules::Modules modules);
    AgentModules::Modules disabledModules() const;
    void setDisabledModules(AgentModules::Modules modules);
    /// The effective modules: available and not disabled, computed on every call.
    AgentModules::Modules modules() const;
    /// The flag test on the effective modules (None is true only when none is effective).
    bool hasModule(AgentModules::Module module) const;
    AgentOptions::Options options() const;
    void setOptions(AgentOptions::Options options);
    bool hasOption(AgentOptions::Option option) const;

    /// The client identification sent as "clientID" at login: "QtMaerlune-<version>".
    QString getAgentName() const;
    /// Accepted and ignored: the agent name is always computed.
    void setAgentName(const QString& name);

private:
    mutable QMutex m_mutex;
    int m_id = 0;
    QString m_server;
    QString m_login;
    QString m_password;
    XIMSS::XIMSSSessionInfo m_session;
    bool m_ssl = true;
    std::atomic<int> m_lastRespSeq { 0 };
    int m_remotePort = 0;
    bool m_isMobile = false;
    QString m_clientId;
    AgentModules::Modules m_availableModules = AgentModules::Module::None;
    AgentModules::Modules m_disabledModules = AgentModules::Module::None;
    AgentOptions::Options m_options = AgentOptions::Option::None;
};

Q_DECLARE_METATYPE(QSharedPointer<XIMSSConnectionInfo>)
