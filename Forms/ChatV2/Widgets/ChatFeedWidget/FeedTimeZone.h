#pragma once

// The application's time-zone setting as the QML feeds read it ("$TimeZone").

#include "Application/Settings/GuiApplicationSettings.h"

#include <QString>

inline QString feedTimeZone()
{
    // The setting is kept as bytes; what follows a NUL byte is not part of the zone's name.
    const QByteArray zone = GuiApplicationSettings::instance()->getTimeZone();
    return QString::fromUtf8(zone.constData());
}
