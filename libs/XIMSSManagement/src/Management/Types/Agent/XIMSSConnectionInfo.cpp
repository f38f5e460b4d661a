#include "Types/Agent/XIMSSConnectionInfo.h"

#include "Types/Agent/ClientVersion.h"

#include "Logging/LogMasking.h"

#include <QMutexLocker>
#include <QUuid>

XIMSSConnectionInfo::XIMSSConnectionInfo()
    : m_clientId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

XIMSSConnectionInfo::XIMSSConnectionInfo(const XIMSSConnectionInfo& other)
{
    *this = other;
}

XIMSSConnectionInfo& XIMSSConnectionInfo::operator=(const XIMSSConnectionInfo& other)
{
    if (this == &other) {
        return *this;
    }
    // Copy under the source's lock first, then store under ours: never both locks at once.
    QMutexLocker source(&other.m_mutex);
    const int id = other.m_id;
    const QString server = other.m_server;
    const QString login = other.m_login;
    const QString password = other.m_password;
    const XIMSS::XIMSSSessionInfo session = other.m_session;
    const bool ssl = other.m_ssl;
    const int lastRespSeq = other.m_lastRespSeq.load();
    const int remotePort = other.m_remotePort;
    const bool isMobile = other.m_isMobile;
    const QString clientId = other.m_clientId;
    const auto availableModules = other.m_availableModules;
    const auto disabledModules = other.m_disabledModules;
    const auto options = other.m_options;
    source.unlock();

    QMutexLocker locker(&m_mutex);
    m_id = id;
    m_server = server;
    m_login = login;
    m_password = password;
    m_session = session;
    m_ssl = ssl;
    m_lastRespSeq.store(lastRespSeq);
    m_remotePort = remotePort;
    m_isMobile = isMobile;
    m_clientId = clientId;
    m_availableModules = availableModules;
    m_disabledModules = disabledModules;
    m_options = options;
    return *this;
}

#define CONNECTION_INFO_FIELD(Type, getter, setter, member)                                                            \
    Type XIMSSConnectionInfo::getter() const                                                                           \
    {                                                                                                                  \
        QMutexLocker locker(&m_mutex);                                                                                 \
        return member;                                                                                                 \
    }                                                                                                                  \
    void XIMSSConnectionInfo::setter(const Type& value)                                                                \
    {                                                                                                                  \
        QMutexLocker locker(&m_mutex);                                                                                 \
        member = value;                                                                                                \
    }

int XIMSSConnectionInfo::getId() const
{
    QMutexLocker locker(&m_mutex);
    return m_id;
}

void XIMSSConnectionInfo::setId(int id)
{
    QMutexLocker locker(&m_mutex);
    m_id = id;
}

CONNECTION_INFO_FIELD(QString, getServer, setServer, m_server)
CONNECTION_INFO_FIELD(QString, getLogin, setLogin, m_login)
CONNECTION_INFO_FIELD(QString, getPassword, setPassword, m_password)
CONNECTION_INFO_FIELD(QString, clientId, setClientId, m_clientId)
CONNECTION_INFO_FIELD(XIMSS::XIMSSSessionInfo, sessionInfo, setSessionInfo, m_session)

#define CONNECTION_INFO_FLAGS(Type, getter, setter, member)                                                            \
    Type XIMSSConnectionInfo::getter() const                                                                           \
    {                                                                                                                  \
        QMutexLocker locker(&m_mutex);                                                                                 \
        return member;                                                                                                 \
    }                                                                                                                  \
    void XIMSSConnectionInfo::setter(Type value)                                                                       \
    {                                                                                                                  \
        QMutexLocker locker(&m_mutex);                                                                                 \
        member = value;                                                                                                \
    }

CONNECTION_INFO_FLAGS(AgentModules::Modules, availableModules, setAvailableModules, m_availableModules)
CONNECTION_INFO_FLAGS(AgentModules::Modules, disabledModules, setDisabledModules, m_disabledModules)
CONNECTION_INFO_FLAGS(AgentOptions::Options, options, setOptions, m_options)

#undef CONNECTION_INFO_FLAGS

AgentModules::Modules XIMSSConnectionInfo::modules() const
{
    QMutexLocker locker(&m_mutex);
    return m_availableModules & ~m_disabledModules;
}

bool XIMSSConnectionInfo::hasModule(AgentModules::Module module) const
{
    return modules().testFlag(module);
}

bool XIMSSConnectionInfo::hasOption(AgentOptions::Option option) const
{
    return options().testFlag(option);
}

#undef CONNECTION_INFO_FIELD

bool XIMSSConnectionInfo::getSSL() const
{
    QMutexLocker locker(&m_mutex);
    return m_ssl;
}

void XIMSSConnectionInfo::setSSL(bool ssl)
{
    QMutexLocker locker(&m_mutex);
    m_ssl = ssl;
}

QString XIMSSConnectionInfo::currentProtocol() const
{
    return getSSL() ? QStringLiteral("https") : QStringLiteral("http");
}

int XIMSSConnectionInfo::getRemotePort() const
{
    QMutexLocker locker(&m_mutex);
    return m_remotePort;
}

void XIMSSConnectionInfo::setRemotePort(int port)
{
    QMutexLocker locker(&m_mutex);
    m_remotePort = port;
}

bool XIMSSConnectionInfo::isRemotePortSet() const
{
    return getRemotePort() > 0;
}

int XIMSSConnectionInfo::getLastRespSeq() const
{
    return m_lastRespSeq.load();
}

void XIMSSConnectionInfo::setLastRespSeq(int sequence)
{
    m_lastRespSeq.store(sequence);
}

bool XIMSSConnectionInfo::raiseLastRespSeq(int sequence)
{
    int current = m_lastRespSeq.load();
    while (sequence > current) {
        if (m_lastRespSeq.compare_exchange_weak(current, sequence)) {
            return true;
        }
    }
    return false;
}

bool XIMSSConnectionInfo::getIsMobile() const
{
    QMutexLocker locker(&m_mutex);
    return m_isMobile;
}

void XIMSSConnectionInfo::setIsMobile(bool isMobile)
{
    QMutexLocker locker(&m_mutex);
    m_isMobile = isMobile;
}

QString XIMSSConnectionInfo::getSessionId() const
{
    QMutexLocker locker(&m_mutex);
    return m_session.sessionId();
}

void XIMSSConnectionInfo::setSessionId(const QString& sessionId)
{
    // The id gives access to the session: from now on the logs show it only shortened.
    Kestrune::rememberSessionId(sessionId.toStdString());
    QMutexLocker locker(&m_mutex);
    m_session.setSessionId(sessionId);
}

QString XIMSSConnectionInfo::getUserName() const
{
    QMutexLocker locker(&m_mutex);
    return m_session.userName();
}

void XIMSSConnectionInfo::setUserName(const QString& userName)
{
    QMutexLocker locker(&m_mutex);
    m_session.setUserName(userName);
}

QString XIMSSConnectionInfo::getRealName() const
{
    QMutexLocker locker(&m_mutex);
    return m_session.realName();
}

void XIMSSConnectionInfo::setRealName(const QString& realName)
{
    QMutexLocker locker(&m_mutex);
    m_session.setRealName(realName);
}

QString XIMSSConnectionInfo::getServerVersion() const
{
    QMutexLocker locker(&m_mutex);
    return m_session.version();
}

void XIMSSConnectionInfo::setServerVersion(const QString& version)
{
    QMutexLocker locker(&m_mutex);
    m_session.setVersion(version);
}

void XIMSSConnectionInfo::setAuthData(const QString& server, const QString& login, const QString& password, int port)
{
    QMutexLocker locker(&m_mutex);
    m_server = server;
    m_login = login;
    m_password = password;
    m_session.setSessionId(QString());
    m_ssl = true;
    m_lastRespSeq.store(0);
    m_remotePort = port;
}

QString XIMSSConnectionInfo::getAgentName() const
{
    return QStringLiteral("QtMaerlune-%1").arg(XIMSS::clientVersion());
}

void XIMSSConnectionInfo::setAgentName(const QString& name)
{
    Q_UNUSED(name)
}
