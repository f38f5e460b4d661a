#pragma once

#include <QString>

namespace Kestrune {

/// The version of the client and of the companion tool, e.g. "4.7.14".
QString applicationVersion();

} // namespace Kestrune
