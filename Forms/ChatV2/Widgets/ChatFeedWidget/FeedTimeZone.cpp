#include "FeedTimeZone.h"

#include "Application/Settings/GuiApplicationSettings.h"

QString feedTimeZone()
{
    // The setting is kept as bytes; what follows a NUL byte is not part of the zone's name.
    const QByteArray zone = GuiApplicationSettings::instance()->getTimeZone();
    return QString::fromUtf8(zone.constData());
}
