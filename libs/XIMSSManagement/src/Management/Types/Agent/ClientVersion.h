#pragma once

#include <QString>

namespace XIMSS {

/// The application version the client names itself with on the wire ("QtMaerlune-%1",
/// "MaerluneDesktop/%1"): the version the program set on the application object, or the
/// version this library was built as.
QString clientVersion();

} // namespace XIMSS
