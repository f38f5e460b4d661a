/*
 * Picks the registry's network logger by the names in a connection record; the pointer overload
 * forwards to the reference one and passes an empty name for a null record.
 */
#include "Agent/NetworkLogger.h"

#include "Agent/XIMSSConnectionInfo.h"
#include "Logging/LoggerRegistry.h"

namespace Kestrune {

Logger registerNetworkLogger(const XIMSSConnectionInfo& info)
{
    return LoggerRegistry::instance().registerNetworkLogger(info.getUserName(), info.getLogin(), info.getServer());
}

Logger registerNetworkLogger(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (info.isNull()) {
        return LoggerRegistry::instance().registerNetworkLogger(QString());
    }
    return registerNetworkLogger(*info);
}

} // namespace Kestrune
