#include "Agent/Connection/ConnectionManager.h"

#include "Agent/Connection/LogMasking.h"
#include "Agent/Connection/NetworkLogFormat.h"
#include "Agent/Connection/TransactionLauncher.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/CommonInMessages.h"
#include "Transactions/SessionRequests.h"
#include "Types/Agent/XimssUtils.h"
#include "Utils/ReplyTimeout.h"

#include <QMetaEnum>
#include <QMutexLocker>
#include <QSslError>
#include <QTimer>

#include <algorithm>

namespace {

const char* const CertificateRejectedProperty = "certificateRejected";

QString methodName(XIMSSNetworkManager::AuthMethod method)
{
    return QString::fromLatin1(QMetaEnum::fromType<XIMSSNetworkManager::AuthMethod>().valueToKey(int(method)));
}

/// A reply's error text names its URL, and a session URL names the session id.
QString errorText(QNetworkReply* reply)
{
    return LogMasking::maskSessionIds(reply->errorString());
}

/// Errors after which nothing answered on the candidate at all. Any other
/// failure of a TLS candidate means that something answered there: a relay
/// that meets the handshake with plain HTTP, a server that refuses the login.
bool nothingAnswered(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the login watchdog gave up
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    default:
        return false;
    }
}

} // namespace

ConnectionManager::ConnectionManager(
    const QSqlDatabase& database, QSharedPointer<XIMSSConnectionInfo> info, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_reconnectionTimer(new QTimer(this))
    , m_logger(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info))
{
    initReconnectionTimer();
    initRemotePorts(0);
}

ConnectionManager::~ConnectionManager()
{
    stop();
}

ConnectionManager::RemotePorts ConnectionManager::defaultRemotePorts()
{
    return { { 443, true }, { 9100, true }, { 8100, false }, { 80, false }, { 443, false }, { 9100, false },
        { 8100, true }, { 80, true } };
}

ConnectionManager::RemotePorts ConnectionManager::remotePorts() const
{
    QMutexLocker locker(&m_lock);
    return m_remotePorts;
}

QString ConnectionManager::authenticationErrorText()
{
    return QStringLiteral("incorrect password or account name");
}

void ConnectionManager::initRemotePorts(int port)
{
    m_remotePorts = port <= 0 ? defaultRemotePorts() : RemotePorts { { port, true }, { port, false } };
    // Every TLS candidate comes before any plain one: the password goes out
    // without TLS only when no TLS candidate could be reached at all.
    std::stable_partition(
        m_remotePorts.begin(), m_remotePorts.end(), [](const RemotePort& candidate) { return candidate.second; });
}

void ConnectionManager::setRemotePorts(const RemotePorts& ports)
{
    QMutexLocker locker(&m_lock);
    m_remotePorts = ports;
}

void ConnectionManager::initReconnectionTimer()
{
    m_reconnectionTimer->setSingleShot(true);
    m_reconnectionTimer->setInterval(ReconnectionInterval);
}

void ConnectionManager::setReconnectionInterval(std::chrono::milliseconds interval)
{
    QMutexLocker locker(&m_lock);
    m_reconnectionTimer->setInterval(interval);
}

void ConnectionManager::setup(QSharedPointer<XIMSSConnectionInfo> info)
{
    QMutexLocker locker(&m_lock);
    LibAssertion::Assert(!info.isNull(), "info", LIBASSERTION_LOCATION);
    if (!info) {
        return;
    }
    initRemotePorts(info->isRemotePortSet() ? info->getRemotePort() : 0);
    m_info = info;
    m_logger = Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info);
}

void ConnectionManager::dropTransport()
{
    ++m_generation;
    if (!m_transport) {
        return;
    }
    // A restart can come while a signal of this transport's reply is still being delivered
    // (the feature check waits in a local event loop inside the login reply's handler), so
    // the transport is cut off and stopped now and deleted once control is back in the event
    // loop: a nested loop does not run the deferred deletion.
    disconnect(m_transport, nullptr, this, nullptr);
    m_transport->stop();
    m_transport->deleteLater();
    m_transport = nullptr;
}

void ConnectionManager::start()
{
    QMutexLocker locker(&m_lock);
    LibAssertion::Assert(
        !m_info.isNull(), "m_info", "Connection manager started without setup!", LIBASSERTION_LOCATION);
    if (!m_info) {
        return;
    }
    dropTransport();
    m_transport = new XIMSSNetworkManager(m_info, m_database, this);
    connect(m_transport, &XIMSSNetworkManager::messageReceived, this, &ConnectionManager::onTransportMessage,
        Qt::DirectConnection);
    connect(m_transport, &XIMSSNetworkManager::messageReceived, this, &ConnectionManager::messageReceived,
        Qt::DirectConnection);

    if (!m_info->getSessionId().isEmpty()) {
        restoreConnectionWithOldSession();
    } else {
        forceConnectDefinedAuth(true);
    }
}

void ConnectionManager::stop()
{
    QMutexLocker locker(&m_lock);
    // Replies that the stop aborts belong to an older generation and are not handled.
    ++m_generation;
    if (m_transport) {
        m_transport->stop();
    }
    m_reconnectionTimer->stop();
}

void ConnectionManager::forceConnectDefinedAuth(bool initialLogin)
{
    QMutexLocker locker(&m_lock);
    const bool hasCredentials = !m_info->getLogin().isEmpty() && !m_info->getPassword().isEmpty();
    forceConnect(initialLogin,
        hasCredentials ? XIMSSNetworkManager::AuthMethod::Basic : XIMSSNetworkManager::AuthMethod::Negotiate);
}

void ConnectionManager::restoreConnectionWithNewSession()
{
    forceConnectDefinedAuth(false);
}

void ConnectionManager::forceConnect(bool initialLogin, XIMSSNetworkManager::AuthMethod method)
{
    QMutexLocker locker(&m_lock);
    if (!m_transport || !m_info) {
        return;
    }
    KLOG_INFO(m_logger, "Creating new session ...");
    m_info->setLastRespSeq(0);

    if (m_info->getRemotePort() != 0) {
        m_remotePorts.clear();
    } else if (m_remotePorts.isEmpty()) {
        KLOG_INFO(m_logger, "Checked all default remote ports for {} and can`t connect", m_info->getServer());
        return;
    } else {
        const RemotePort candidate = m_remotePorts.takeFirst();
        m_info->setRemotePort(candidate.first);
        m_info->setSSL(candidate.second);
    }
    KLOG_INFO(m_logger, "Try '{}' connect to '{}:{}' from '{}' with auth method '{}'", m_info->currentProtocol(),
        m_info->getServer(), m_info->getRemotePort(), m_info->getLogin(), method);

    m_loginSession = XIMSS::XIMSSSessionInfo();
    QNetworkReply* reply = m_transport->get(XIMSS::Urls::connectionUrl(m_info, false), method);
    new ReplyTimeout(m_logger, reply, LoginTimeout);
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::sslErrors, this,
        [this, reply](const QList<QSslError>& errors) { onSslErrors(reply, errors); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation, initialLogin, method]() {
        QMutexLocker locker(&m_lock);
        if (generation == m_generation) {
            onLoginReply(reply, initialLogin, method);
        }
    });
}

void ConnectionManager::onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    QMutexLocker locker(&m_lock);
    KLOG_INFO(m_logger, "Recived ssl errors on connect {}:{}", m_info->getServer(), m_info->getRemotePort());
    for (const QSslError& error : errors) {
        KLOG_INFO(m_logger, "{}", error.errorString());
    }
    // Not ignored: the handshake fails, and the server is not tried without TLS either.
    reply->setProperty(CertificateRejectedProperty, true);
}

void ConnectionManager::onTransportMessage(const QSharedPointer<InMessageBase>& message)
{
    if (message && message->name() == QLatin1String("session")) {
        if (const auto* session = dynamic_cast<const InMsg_Session*>(message.data())) {
            // Without the manager's lock: the transport emits under its own lock, and the
            // manager holds its lock while it calls the transport, so taking it here would
            // lock the two in both orders. The login session is read and written only on
            // this manager's thread, where its transport emits.
            m_loginSession = session->sessionInfo();
        }
    }
}

void ConnectionManager::onLoginReply(QNetworkReply* reply, bool initialLogin, XIMSSNetworkManager::AuthMethod method)
{
    LibAssertion::Assert(reply != nullptr, "reply", LIBASSERTION_LOCATION);
    if (!reply) {
        return;
    }
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError) {
        KLOG_INFO(m_logger, "Fail connection: {} {} on {}:{}", error, errorText(reply), m_info->getServer(),
            m_info->getRemotePort());
    }

    if (error == QNetworkReply::AuthenticationRequiredError) {
        const QString header = QString::fromUtf8(reply->rawHeader(QByteArrayLiteral("WWW-Authenticate")));
        if (header.contains(methodName(method), Qt::CaseInsensitive)) {
            reportAuthenticationFailure(reply);
            return;
        }
        const bool hasCredentials = !m_info->getLogin().isEmpty() && !m_info->getPassword().isEmpty();
        KLOG_INFO(
            m_logger, "Authorization method: {} {} authorization data", header, hasCredentials ? " with" : " without");
        if (header.contains(QLatin1String("negotiate"), Qt::CaseInsensitive) && !hasCredentials) {
            forceConnect(initialLogin, XIMSSNetworkManager::AuthMethod::Negotiate);
        } else if (header.contains(QLatin1String("basic"), Qt::CaseInsensitive) && hasCredentials) {
            forceConnect(initialLogin, XIMSSNetworkManager::AuthMethod::Basic);
        } else {
            reportAuthenticationFailure(reply);
        }
        return;
    }

    if (error != QNetworkReply::NoError) {
        if (reply->property(CertificateRejectedProperty).toBool()) {
            // The server presented a certificate that failed verification: a login never falls
            // back to an unprotected connection (nextCandidateOrFail() drops the plain
            // candidates). Another TLS port may well present a valid certificate and is still tried.
            KLOG_INFO(m_logger, "Certificate of {}:{} rejected, no plain HTTP port is tried", m_info->getServer(),
                m_info->getRemotePort());
        }
        nextCandidateOrFail(initialLogin, method, error, errorText(reply));
        return;
    }

    if (m_loginSession.sessionId().isEmpty()) {
        // A login that opened no session is no login.
        KLOG_INFO(m_logger, "Login reply from {}:{} carries no session", m_info->getServer(), m_info->getRemotePort());
        nextCandidateOrFail(initialLogin, method, QNetworkReply::NoError, tr("Invalid response from remote server!"));
        return;
    }
    if (initialLogin) {
        checkServer(initialLogin, method);
    } else {
        loginEstablished(false);
    }
}

void ConnectionManager::nextCandidateOrFail(
    bool initialLogin, XIMSSNetworkManager::AuthMethod method, QNetworkReply::NetworkError error, const QString& text)
{
    if (m_info->getSSL() && !nothingAnswered(error) && !m_remotePorts.isEmpty()) {
        // Something answered the TLS candidate: never fall back to sending the password in the clear.
        const int before = m_remotePorts.size();
        m_remotePorts.erase(std::remove_if(m_remotePorts.begin(), m_remotePorts.end(),
                                [](const RemotePort& candidate) { return !candidate.second; }),
            m_remotePorts.end());
        if (m_remotePorts.size() != before) {
            KLOG_INFO(m_logger, "TLS on {}:{} answered but failed, no candidate without TLS is tried",
                m_info->getServer(), m_info->getRemotePort());
        }
    }
    if (m_remotePorts.isEmpty()) {
        Q_EMIT exception(error, text);
        if (!initialLogin) {
            armReconnection(&ConnectionManager::restoreConnectionWithNewSession);
        }
        return;
    }
    KLOG_INFO(m_logger, "Try connection failed: {}:{}", text, m_info->getRemotePort());
    m_info->setRemotePort(0);
    forceConnect(initialLogin, method);
}

void ConnectionManager::reportAuthenticationFailure(QNetworkReply* reply)
{
    const QString reason = QString::fromUtf8(reply->rawHeader(QByteArrayLiteral("X-ReasonText")));
    Q_EMIT exception(reply->error(), reason.isEmpty() ? authenticationErrorText() : reason);
}

void ConnectionManager::checkServer(bool initialLogin, XIMSSNetworkManager::AuthMethod method)
{
    const quint64 generation = m_generation;
    tran_ListFeatures features(m_info->getServer());
    TransactionLauncher::startBlockingPreSession(&features, m_info, m_database);
    if (generation != m_generation) {
        return; // stopped or restarted while the check ran
    }
    if (features.isSuccess()) {
        KLOG_INFO(m_logger, "\n{}", features.features());
        loginEstablished(true);
        return;
    }
    KLOG_INFO(m_logger, "Fail transaction ListFeatures on server {}:{}", m_info->getServer(), m_info->getRemotePort());
    if (!m_remotePorts.isEmpty()) {
        nextCandidateOrFail(initialLogin, method, QNetworkReply::NoError, features.responseText());
        return;
    }
    QString text;
    switch (features.responseCode()) {
    case NetworkFailure:
        text = tr("Network service error!");
        break;
    case ProtocolNotSupported:
        text = tr("XIMSS protocol is not supported by remote server!");
        break;
    case InternalError:
        text = tr("Internal error!");
        break;
    case InvalidResponse:
        text = tr("Invalid response from remote server!");
        break;
    case UnknownResponse:
        text = tr("Unknown response from remote server!");
        break;
    default:
        text = tr("Remote server did not complete pre session transaction!");
        break;
    }
    Q_EMIT exception(QNetworkReply::NoError, text);
}

void ConnectionManager::loginEstablished(bool serverChecked)
{
    m_remotePorts.clear();
    KLOG_INFO(m_logger, "Connection to remote server on port {} is established!", m_info->getRemotePort());
    if (serverChecked) {
        KLOG_INFO(m_logger, "Remote server supports XIMSS protocol!");
    }
    if (!m_info->getSSL()) {
        // The sign-in shows this from the record's TLS flag.
        KLOG_WARNING(m_logger, "Connection to {}:{} is not encrypted", m_info->getServer(), m_info->getRemotePort());
    }
    // The session is in the record before anyone hears of the connection.
    m_info->setSessionInfo(m_loginSession);
    m_logger = Kestrune::LoggerRegistry::instance()->registerNetworkLogger(m_info);
    Q_EMIT connected();
}

void ConnectionManager::restoreConnectionWithOldSession()
{
    QMutexLocker locker(&m_lock);
    if (!m_transport || !m_info) {
        return;
    }
    KLOG_INFO(m_logger, "Restoring session '{}'...", XimssUtils::shortSessionId(m_info->getSessionId()));
    QNetworkReply* reply = m_transport->put(
        XIMSS::Urls::sessionUrl(m_info), QByteArrayLiteral("<noop id=\"noop\"/>"), QStringLiteral("application/xml"));
    new ReplyTimeout(m_logger, reply, LoginTimeout);
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation]() {
        QMutexLocker locker(&m_lock);
        if (generation == m_generation) {
            onRestoreReply(reply);
        }
    });
}

void ConnectionManager::onRestoreReply(QNetworkReply* reply)
{
    LibAssertion::Assert(reply != nullptr, "reply", LIBASSERTION_LOCATION);
    if (!reply) {
        return;
    }
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError) {
        KLOG_INFO(m_logger, "Fail reconnection: {} {} on {}:{}", error, errorText(reply), m_info->getServer(),
            m_info->getRemotePort());
    }
    if (error == QNetworkReply::UnknownServerError && reply->errorString().contains(QLatin1String("unknown session"))) {
        m_info->setSessionId(QString());
        restoreConnectionWithNewSession();
        return;
    }
    if (error != QNetworkReply::NoError) {
        Q_EMIT exception(error, errorText(reply));
        armReconnection(&ConnectionManager::restoreConnectionWithOldSession);
        return;
    }
    Q_EMIT restored();
}

void ConnectionManager::armReconnection(void (ConnectionManager::*slot)())
{
    m_reconnectionTimer->disconnect(this);
    connect(m_reconnectionTimer, &QTimer::timeout, this, slot, Qt::UniqueConnection);
    m_reconnectionTimer->start();
}
