// The members of Kestrune::LoggerRegistry that take the account's connection record. They
// live with the record, in the session library, so that the logging library below it
// needs no knowledge of the record.

#include "Logging/LoggerRegistry.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

namespace Kestrune {

Logger LoggerRegistry::registerNetworkLogger(const XIMSSConnectionInfo& info) const
{
    return registerNetworkLogger(info.getUserName(), info.getLogin(), info.getServer());
}

Logger LoggerRegistry::registerNetworkLogger(QSharedPointer<XIMSSConnectionInfo> info) const
{
    if (info.isNull()) {
        return registerNetworkLogger(QString());
    }
    return registerNetworkLogger(*info);
}

} // namespace Kestrune
