/*
 * Finds a session id in a URL path by its pattern and cuts an id down to the form used in logs; a
 * failed search gives an empty text, which shortened() answers with a warning and an empty result.
 */
#include "Utils/SessionIdText.h"

#include "Logging/LogMasking.h"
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
    return QString::fromStdString(Kestrune::shortSessionId(sessionId.toStdString()));
}

QString fromUrl(const QUrl& url)
{
    // The middle part is greedy, so the match runs to the last dash that a word character follows:
    // "/s/12-ab-cd/x" gives "12-ab-cd".
    static const QRegularExpression pattern(QStringLiteral("\\d+-.*-\\w+"));
    return pattern.match(url.path(QUrl::FullyDecoded)).captured(0);
}

} // namespace AppUtils::SessionId
