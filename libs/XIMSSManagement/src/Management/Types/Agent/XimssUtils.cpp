/*
 * Both overloads end in the same shortening routine; a null session is answered with a warning and
 * an empty string before that routine is reached.
 */
#include "Types/Agent/XimssUtils.h"

#include "Logging/LoggerRegistry.h"
#include "Types/Agent/XIMSSSessionInfo.h"
#include "Utils/SessionIdText.h"

QString XimssUtils::shortSessionId(const QString& sessionId)
{
    return AppUtils::SessionId::shortened(sessionId);
}

QString XimssUtils::shortSessionId(const XIMSS::XIMSSSessionInfo& info)
{
    if (info.isNull()) {
        KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Session info is null!");
        return QString();
    }
    return shortSessionId(info.sessionId());
}
