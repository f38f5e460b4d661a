#pragma once

#include "Logging/Logger.h"

#include <QSharedPointer>

class XIMSSConnectionInfo;

namespace Kestrune {

/// The account's network logger: "network-<user name>" once the session's user name is
/// known, "network-<login>@<server>" before, "network" when neither is known.
Logger registerNetworkLogger(const XIMSSConnectionInfo& info);
/// The same; "network" for a null record.
Logger registerNetworkLogger(QSharedPointer<XIMSSConnectionInfo> info);

} // namespace Kestrune
