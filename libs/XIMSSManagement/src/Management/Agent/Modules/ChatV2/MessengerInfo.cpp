/*
 * Sends one web request to the account's session and turns the JSON answer into a task name or an
 * error. start() sends it and arms the timer; the reply and the time-out both end in onFinished(),
 * which fills the result fields before it emits finished().
 */
#include "Agent/Modules/ChatV2/MessengerInfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace ChatV2 {

MessengerInfo::MessengerInfo(const XIMSSConnectionInfo& info, QObject* parent)
    : QObject(parent)
    , m_info(info)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(30000);
    connect(&m_timeout, &QTimer::timeout, this, [this]() {
        if (m_reply) {
            // abort() makes the reply emit finished(), so a time-out reaches onFinished() as an
            // error of kind 1.
            m_reply->abort();
        }
    });
}

void MessengerInfo::start()
{
    QUrl url;
    url.setScheme(m_info.currentProtocol());
    url.setHost(m_info.getServer());
    if (m_info.isRemotePortSet()) {
        url.setPort(m_info.getRemotePort());
    }
    url.setPath(QStringLiteral("/Session/%1/MessengerService/").arg(m_info.getSessionId()));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("op"), QStringLiteral("getMessengerInfo"));
    url.setQuery(query);
    m_reply = m_network.get(QNetworkRequest(url));
    connect(m_reply, &QNetworkReply::finished, this, &MessengerInfo::onFinished);
    m_timeout.start();
}

void MessengerInfo::onFinished()
{
    if (m_done) {
        return;
    }
    m_done = true;
    m_timeout.stop();
    QNetworkReply* reply = m_reply;
    // Deferred, because this runs inside the reply's own signal and its error and body are still
    // read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        m_error = { 1, reply->errorString(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() };
    } else {
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        // An answer with neither key leaves no error and a null name: hasError() and
        // chatsAvailable() are then both false.
        if (answer.contains(QStringLiteral("errorNum"))) {
            m_error = { 2, answer.value(QStringLiteral("errorText")).toString(),
                answer.value(QStringLiteral("errorNum")).toInt() };
        } else if (answer.contains(QStringLiteral("messengerTaskName"))) {
            m_taskName = answer.value(QStringLiteral("messengerTaskName")).toString();
            // chatsAvailable() tests for null, so a key whose value is no string must not leave
            // the name null.
            if (m_taskName.isNull()) {
                m_taskName = QStringLiteral("");
            }
        }
    }
    Q_EMIT finished();
}

} // namespace ChatV2
