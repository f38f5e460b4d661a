#pragma once

// The views of the calendar page's QML scene, shared by the page, its print preview and the
// calendar embedded in another module's side pane.

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

class QQuickItem;

namespace Kestrune::Calendars {
class CalendarSettings;
}

class CalendarViews
{
    Q_GADGET

public:
    enum CalendarView { List = 0, Day = 1, Week = 2, Month = 3 };
    Q_ENUM(CalendarView)

    /// The first week day, work days and hours of @p settings on a QML calendar root; does
    /// nothing when either is null.
    static void updateQmlCalendarSettings(
        QQuickItem* rootObject, const QSharedPointer<Kestrune::Calendars::CalendarSettings>& settings);
};
