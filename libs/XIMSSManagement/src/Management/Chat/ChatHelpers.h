#pragma once

#include <QString>

namespace Chat::Helpers {

/// "private/IM/<peer>.log", the server's history file of a dialog. An empty peer or one
/// ending in ".log" is reported (logged) and the path is built all the same.
QString chatLogPath(const QString& peer);

} // namespace Chat::Helpers
