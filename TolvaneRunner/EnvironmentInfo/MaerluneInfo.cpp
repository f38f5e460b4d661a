/*
 * Gives the report one line labelled "Build" with the application's version.
 */
#include "TolvaneRunner/EnvironmentInfo/MaerluneInfo.h"

#include "Utils/Version.h"

QStringList MaerluneInfo::collectHelper() const
{
    return { formatValue(QStringLiteral("Build"), Kestrune::applicationVersion()) };
}
