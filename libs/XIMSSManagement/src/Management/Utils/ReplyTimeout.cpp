#include "Utils/ReplyTimeout.h"

#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

// Timers below this length are precise; longer ones may fire a little late to save wake-ups.
constexpr std::chrono::milliseconds kCoarseFrom { 2000 };

// The session id inside a session address: from the first digits followed by
// "-" to the last "-" followed by word characters. Stands in for the URL
// helpers of the transport layer, which this library does not link.
QString sessionIdFrom(const QUrl& url)
{
    static const QRegularExpression pattern(QStringLiteral("\\d+-.*-\\w+"));
    return pattern.match(url.path(QUrl::FullyDecoded)).captured(0);
}

// The form of a session id that log lines may carry: a session id grants
// access to the session, so it never reaches a log whole.
QString shortSessionId(const QString& sessionId)
{
    if (sessionId.isEmpty()) {
        KLOG_WARNING(Kestrune::LoggerRegistry::instance().defaultLogger(), "SessionId is empty!");
        return QString();
    }
    const int dashes = sessionId.count(QLatin1Char('-'));
    if (dashes == 0) {
        KLOG_WARNING(Kestrune::LoggerRegistry::instance().defaultLogger(), "SessionId not include '-' symbol!");
        return QString();
    }
    const int first = sessionId.indexOf(QLatin1Char('-'));
    if (dashes == 1) {
        return sessionId.left(first + 1);
    }
    if (dashes == 2) {
        return sessionId.left(first + 1) + sessionId.mid(sessionId.lastIndexOf(QLatin1Char('-')));
    }
    return QString();
}

const char* operationName(QNetworkAccessManager::Operation operation)
{
    switch (operation) {
    case QNetworkAccessManager::HeadOperation:
        return "HEAD";
    case QNetworkAccessManager::GetOperation:
        return "GET";
    case QNetworkAccessManager::PutOperation:
        return "PUT";
    case QNetworkAccessManager::PostOperation:
        return "POST";
    case QNetworkAccessManager::DeleteOperation:
        return "DELETE";
    case QNetworkAccessManager::CustomOperation:
        return "CUSTOM";
    default:
        return "Unknown";
    }
}

} // namespace

ReplyTimeout::ReplyTimeout(const Kestrune::Logger& logger, QNetworkReply* reply, std::chrono::milliseconds timeout)
    : QObject(reply)
    , m_logger(logger)
{
    LibAssertion::Assert(reply != nullptr, "reply", LIBASSERTION_LOCATION);
    if (!reply) {
        return;
    }
    const auto clamped = std::min<std::chrono::milliseconds::rep>(
        std::max<std::chrono::milliseconds::rep>(timeout.count(), 0), std::numeric_limits<int>::max());
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(timeout < kCoarseFrom ? Qt::PreciseTimer : Qt::CoarseTimer);
    connect(timer, &QTimer::timeout, this, &ReplyTimeout::timeout);
    timer->start(int(clamped));
}

ReplyTimeout::ReplyTimeout(QNetworkReply* reply, std::chrono::milliseconds timeout)
    : ReplyTimeout(Kestrune::Logger(), reply, timeout)
{
}

void ReplyTimeout::timeout()
{
    auto* reply = qobject_cast<QNetworkReply*>(parent());
    if (!reply || !reply->isRunning()) {
        return;
    }
    const QString session = shortSessionId(sessionIdFrom(reply->request().url()));
    KLOG_WARNING(m_logger, "Request {} to session '{}' has timed out!", operationName(reply->operation()), session);
    reply->abort();
}
