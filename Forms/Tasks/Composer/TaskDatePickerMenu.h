#pragma once

// The deadline menu of the composer's deadline badge: the quick options (Today or Day After
// Tomorrow, Tomorrow, Next Week, No Date) above a month calendar. Every date it offers is at
// 23:59:59 in the application's time zone, a whole day.

#include <LibUi/PopupMenu.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>

class QCalendarWidget;

namespace TasksUi::Composer {

class TaskDatePickerMenu : public LibUi::PopupMenu
{
    Q_OBJECT

public:
    enum Deadline { NoDate = 0, Today = 1, Tomorrow = 2, DayAfterTomorrow = 3, NextWeek = 4 };

    /// The options for a task whose deadline is @p current (null: none); @p now is the
    /// current time, which tests give.
    TaskDatePickerMenu(
        const QDateTime& current, QWidget* parent, const QDateTime& now = QDateTime::currentDateTimeUtc());

    /// The translated name of an option; empty for any other value.
    static QString DeadlineToString(Deadline deadline);
    /// The application's time zone (the system's while it names none).
    static QTimeZone ApplicationZone();
    QCalendarWidget* calendar() const { return m_calendar; }

Q_SIGNALS:
    /// A date at 23:59:59 in the application's zone, or a null date-time for "No Date".
    void datePicked(const QDateTime& dateTime);

private:
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace TasksUi::Composer
