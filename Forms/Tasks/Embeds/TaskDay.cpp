/*
 * Works out the application's time zone and the last second of a day in a given zone.
 */
#include "Forms/Tasks/Embeds/TaskDay.h"

#include "Settings/ApplicationSettings.h"

namespace TasksUi {

QTimeZone TaskApplicationZone()
{
    QTimeZone zone(ApplicationSettings::instance()->getTimeZone());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QDateTime TaskEndOfToday(const QDateTime& now, const QTimeZone& zone)
{
    // The shift to the zone has to come before date(): 22:30 UTC is already the next day in UTC+3.
    return QDateTime(now.toTimeZone(zone).date(), QTime(23, 59, 59), zone);
}

} // namespace TasksUi
