/*
 * Arms a single-shot timer that aborts a network reply still running when it expires. The timer
 * belongs to the watchdog and the watchdog to the reply, so deleting the reply also cancels the
 * timer. The slot reaches the reply through parent() instead of a stored pointer.
 */
#include "Utils/ReplyTimeout.h"

#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Utils/SessionIdText.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

// Timers below this length are precise; longer ones may fire a little late to save wake-ups.
constexpr std::chrono::milliseconds kCoarseFrom { 2000 };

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
    // QTimer takes an int: a negative time-out becomes 0 and fires on the next pass of the event
    // loop, and a huge one is cut to 2147483647 ms (about 24.8 days) instead of wrapping.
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
    // The reply may have finished and still be alive, waiting for its owner to delete it.
    if (!reply || !reply->isRunning()) {
        return;
    }
    // The log line comes first because abort() emits finished() at once, and a handler may delete
    // the reply and this object with it. Nothing may touch members after the abort.
    logExpiry(m_logger, reply->operation(), reply->request().url());
    reply->abort();
}

void ReplyTimeout::logExpiry(
    const Kestrune::Logger& logger, QNetworkAccessManager::Operation operation, const QUrl& url)
{
    // A URL without a session id still gives a line, with empty quotes, after the warning that
    // shortened() logs itself.
    const QString session = AppUtils::SessionId::shortened(AppUtils::SessionId::fromUrl(url));
    KLOG_WARNING(logger, "Request {} to session '{}' has timed out!", operationName(operation), session);
}
