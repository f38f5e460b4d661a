#include "Agent/Connection/XIMSSActiveSession.h"

#include "Agent/Connection/LogMasking.h"
#include "Agent/Connection/NetworkLogFormat.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Utils/ReplyTimeout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <iterator>

namespace {

const char* const OperationTypeProperty = "OperationType";

} // namespace

XIMSSActiveSession::XIMSSActiveSession(QObject* parent, QNetworkAccessManager* network)
    : QObject(parent)
    , m_http(network ? network : new QNetworkAccessManager(this))
{
    qRegisterMetaType<XIMSSActiveSession::OperationType>("OperationType");
    qRegisterMetaType<XIMSSActiveSessionInfo>("XIMSSActiveSessionInfo");
    qRegisterMetaType<QVector<XIMSSActiveSessionInfo>>("QVector<XIMSSActiveSessionInfo>");
}

XIMSSActiveSession::~XIMSSActiveSession()
{
    // Requests still running are aborted and their replies no longer handled; the network
    // access may be shared, so only this object's own replies are touched.
    for (const QPointer<QNetworkReply>& reply : qAsConst(m_replies)) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
}

QString XIMSSActiveSession::toQString(OperationType type)
{
    switch (type) {
    case Get:
        return QStringLiteral("getSessionsInfo");
    case Set:
        return QStringLiteral("setSessionInfo");
    case Remove:
    case RemoveAll:
        return QStringLiteral("removeSessions");
    }
    return QString();
}

bool XIMSSActiveSession::prepare(const QSharedPointer<XIMSSConnectionInfo>& info)
{
    LibAssertion::Assert(!info.isNull(), "info", "Invalid XIMSS connection info!", LIBASSERTION_LOCATION);
    if (!info) {
        return false;
    }
    m_logger = Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info);
    return true;
}

void XIMSSActiveSession::set(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (!prepare(info)) {
        return;
    }
    QUrlQuery body;
    body.addQueryItem(QStringLiteral("session"), info->getSessionId());
    body.addQueryItem(QStringLiteral("op"), toQString(Set));
    body.addQueryItem(QStringLiteral("paramType"), QStringLiteral("json"));
    body.addQueryItem(QStringLiteral("param"), QString::fromUtf8(XIMSSActiveSessionInfo::current().toJson()));
    post(XIMSS::Urls::urlForSendingActiveSessionInfo(info), body, Set);
}

void XIMSSActiveSession::get(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (!prepare(info)) {
        return;
    }
    const QUrl url = XIMSS::Urls::urlActiveSessionInfo(info);
    const QString key = url.toString() + QLatin1Char(' ') + info->getSessionId();
    if (const QPointer<QNetworkReply> listing = m_listing.value(key); listing && !listing->isFinished()) {
        KLOG_DEBUG(m_logger, "The list of active sessions is on its way already; its answer serves this request.");
        return;
    }
    QUrlQuery body;
    body.addQueryItem(QStringLiteral("session"), info->getSessionId());
    body.addQueryItem(QStringLiteral("op"), toQString(Get));
    m_listing.insert(key, post(url, body, Get));
}

void XIMSSActiveSession::remove(QSharedPointer<XIMSSConnectionInfo> info, const XIMSSActiveSessionInfo& activeSession)
{
    LibAssertion::Assert(!info.isNull(), "info", "Invalid XIMSS connection info!", LIBASSERTION_LOCATION);
    LibAssertion::Assert(!activeSession.isNull(), "!activeSession.isNull()", "Invalid XIMSS active session info!",
        LIBASSERTION_LOCATION);
    if (!info || activeSession.isNull() || !prepare(info)) {
        return;
    }
    QUrlQuery body;
    body.addQueryItem(QStringLiteral("session"), info->getSessionId());
    body.addQueryItem(QStringLiteral("op"), toQString(Remove));
    body.addQueryItem(QStringLiteral("id"), activeSession.id());
    post(XIMSS::Urls::urlActiveSessionInfo(info), body, RemoveAll);
}

void XIMSSActiveSession::removeAll(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (!prepare(info)) {
        return;
    }
    QUrlQuery body;
    body.addQueryItem(QStringLiteral("session"), info->getSessionId());
    body.addQueryItem(QStringLiteral("op"), toQString(RemoveAll));
    body.addQueryItem(QStringLiteral("id"), QStringLiteral("*"));
    post(XIMSS::Urls::urlActiveSessionInfo(info), body, RemoveAll);
}

QNetworkReply* XIMSSActiveSession::post(const QUrl& url, const QUrlQuery& body, OperationType type)
{
    const QByteArray data = body.toString(QUrl::FullyEncoded).toUtf8();
    KLOG_DEBUG(m_logger, "Url for active session info {}", LogMasking::maskSessionIds(url.toString()));
    KLOG_DEBUG(m_logger, "Post data {}", LogMasking::maskSessionIds(QLatin1Char('?') + QString::fromUtf8(data)).mid(1));

    QNetworkRequest request = XIMSS::sessionRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));

    QNetworkReply* reply = m_http->post(request, data);
    reply->setProperty(OperationTypeProperty, int(type));
    m_replies.append(reply);
    connect(
        reply, &QNetworkReply::finished, this, [this, reply]() { onNetworkReplyFinished(reply); },
        Qt::QueuedConnection);
    new ReplyTimeout(m_logger, reply, std::chrono::milliseconds(RequestTimeoutMs));
    return reply;
}

QJsonObject XIMSSActiveSession::readObject(const QByteArray& body) const
{
    if (body.isEmpty()) {
        KLOG_WARNING(m_logger, "Current json is empty!");
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        KLOG_CRITICAL(m_logger, "Parse JSON failed! Error text: {}", error.errorString());
        return {};
    }
    return document.object();
}

void XIMSSActiveSession::onNetworkReplyFinished(QNetworkReply* reply)
{
    m_replies.removeAll(reply);
    for (auto it = m_listing.begin(); it != m_listing.end();) {
        it = it.value() == reply || !it.value() ? m_listing.erase(it) : std::next(it);
    }
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError) {
        KLOG_INFO(m_logger, "Sending active session information canceled!");
        Q_EMIT canceled();
        return;
    }

    bool ok = false;
    const int tag = reply->property(OperationTypeProperty).toInt(&ok);
    if (!ok) {
        qCritical() << "Convert from '"
                    << "QVariant"
                    << "' to '"
                    << "OperationType"
                    << "' failed!";
    }
    const auto type = static_cast<OperationType>(ok ? tag : 0);
    const QByteArray body = reply->readAll();

    if (error != QNetworkReply::NoError) {
        KLOG_CRITICAL(
            m_logger, "Error '{}'! Error text '{}'!", error, LogMasking::maskSessionIds(reply->errorString()));
        Q_EMIT networkError(type, error);
        const QString serverText = readObject(body).value(QStringLiteral("error")).toString();
        if (!serverText.isEmpty()) {
            Q_EMIT serverError(type, serverText);
        }
        return;
    }
    if (body.isEmpty()) {
        KLOG_CRITICAL(m_logger, "Receive empty data!");
        return;
    }
    switch (type) {
    case Set:
        KLOG_INFO(m_logger, "Received a response to sending information about an active session!");
        KLOG_INFO(m_logger, "Data {}", body);
        break;
    case RemoveAll: {
        KLOG_INFO(m_logger, "Removing active session information was successful!");
        const QJsonObject reply = readObject(body);
        const QJsonArray removed = reply.value(QStringLiteral("removedSessionIDs")).toArray();
        // The removed ids may give access to sessions: the log masks each of them whole.
        QJsonArray maskedIds;
        for (int i = 0; i < removed.size(); ++i) {
            maskedIds.append(QStringLiteral("..."));
        }
        QJsonObject logged = reply;
        logged.insert(QStringLiteral("removedSessionIDs"), maskedIds);
        KLOG_INFO(m_logger, "Data {}", QJsonDocument(logged).toJson(QJsonDocument::Compact));
        for (const QJsonValue& id : removed) {
            if (id.isString()) {
                Q_EMIT removedActiveSessionId(id.toString());
            }
        }
        break;
    }
    case Get:
        KLOG_INFO(m_logger, "Received a response to a request for information about active sessions!");
        Q_EMIT activeSessions(XIMSSActiveSessionInfo::fromJson(body));
        break;
    default:
        KLOG_CRITICAL(m_logger, "Unknown operation type! Value: {}", int(type));
        break;
    }
}
