#include "Types/Agent/ClientVersion.h"

#include <QCoreApplication>

namespace XIMSS {

QString clientVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(MAERLUNE_AGENT_VERSION) : version;
}

} // namespace XIMSS
