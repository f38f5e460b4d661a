#include "Utils/SessionIdText.h"

#include "Logging/LoggerRegistry.h"

#include <QRegularExpression>
#include <QUrl>

namespace AppUtils::SessionId {

QString shortened(const QString& sessionId)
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
    if (dashes == 1) {
        return sessionId.left(first + 1);
    }
    if (dashes == 2) {
        const int last = sessionId.lastIndexOf(QLatin1Char('-'));
        return sessionId.left(first + 1) + sessionId.mid(last);
    }
    return QString();
}

QString fromUrl(const QUrl& url)
{
    static const QRegularExpression pattern(QStringLiteral("\\d+-.*-\\w+"));
    return pattern.match(url.path(QUrl::FullyDecoded)).captured(0);
}

} // namespace AppUtils::SessionId
