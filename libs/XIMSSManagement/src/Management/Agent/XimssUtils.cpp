/*
 * Shortens a session id by cutting out what stands between its two dashes; the overload for
 * session information rejects a null one and passes its id on.
 */
#include "Agent/XimssUtils.h"

#include "Agent/XIMSSSessionInfo.h"
#include "Logging/LoggerRegistry.h"

QString XimssUtils::shortSessionId(const QString& sessionId)
{
    const auto logger = Kestrune::LoggerRegistry::instance()->defaultLogger();
    if (sessionId.isEmpty()) {
        KLOG_WARNING(logger, "SessionId is empty!");
        return QString();
    }
    const int dashes = sessionId.count(QLatin1Char('-'));
    if (dashes == 0) {
        KLOG_WARNING(logger, "SessionId not include '-' symbol!");
        return QString();
    }
    const int first = sessionId.indexOf(QLatin1Char('-'));
    // With one dash the tail is dropped: "12-abc" gives "12-".
    if (dashes == 1) {
        return sessionId.left(first + 1);
    }
    // Both dashes stay: in "12-abc-x" they are at 2 and 6, so "12-" and "-x" join to "12--x".
    if (dashes == 2) {
        const int last = sessionId.lastIndexOf(QLatin1Char('-'));
        return sessionId.left(first + 1) + sessionId.mid(last);
    }
    // Three or more dashes give an empty string without a log line.
    return QString();
}

QString XimssUtils::shortSessionId(const XIMSS::XIMSSSessionInfo& info)
{
    if (info.isNull()) {
        KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Session info is null!");
        return QString();
    }
    return shortSessionId(info.sessionId());
}
