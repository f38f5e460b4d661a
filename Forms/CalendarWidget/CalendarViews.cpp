/*
 * Translates an account's calendar settings into the numbers the QML calendar root takes.
 */
#include "Forms/CalendarWidget/CalendarViews.h"

#include "Calendar/CalendarSettings.h"

#include <QtQuick/QQuickItem>

void CalendarViews::updateQmlCalendarSettings(
    QQuickItem* rootObject, const QSharedPointer<Kestrune::Calendars::CalendarSettings>& settings)
{
    if (!rootObject || !settings) {
        return;
    }
    const int weekStart = int(settings->weekStart());
    // The scene counts from Monday as 0: a stored 0 (Sunday) becomes 6, and 1 becomes 0.
    rootObject->setProperty("firstWeekDay", weekStart == 0 ? 6 : weekStart - 1);
    int workingWeek = 0;
    for (const auto day : settings->getWorkDays()) {
        // One bit per day: days 1 and 3 give 2 | 8 = 10.
        workingWeek |= 1 << int(day);
    }
    rootObject->setProperty("workingWeek", workingWeek);
    rootObject->setProperty("beginWorkingTime", settings->workDayStart() / 60);
    rootObject->setProperty("endWorkingTime", settings->workDayEnd() / 60);
}
