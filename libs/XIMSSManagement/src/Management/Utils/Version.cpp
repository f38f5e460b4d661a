#include "Utils/Version.h"

namespace Kestrune {

QString applicationVersion()
{
    return QStringLiteral(MAERLUNE_VERSION_STRING);
}

} // namespace Kestrune
