#pragma once

// The menus and texts the composer offers for a task's fields: the priority menu, the status
// menu and the short text of a deadline. Static operations; GUI thread.
//
// The task views keep their own helpers for the same menus; the composer's live here until
// the two share one.

#include "Tasks/Composer/ComposerTaskStatus.h"
#include "Tasks/Task.h"

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <utility>

class QWidget;

namespace LibUi {
class PopupMenu;
}

namespace TasksUi::Composer {

class TaskHelper
{
    Q_DECLARE_TR_FUNCTIONS(TaskPriorityLocale)

public:
    /// "High" (1), "Normal" (5), "Low" (9); empty for any other value.
    static QString PriorityToString(Tasks::Priority priority);
    static std::pair<LibFontAwesome::Style, LibFontAwesome::Glyph> iconStyle(Tasks::Priority priority);
    /// High, Normal and Low as checkable actions, @p current checked; each action's data is
    /// the priority as an int. The caller owns the menu.
    static LibUi::PopupMenu* CreatePriorityMenu(Tasks::Priority current, QWidget* parent);
    /// The statuses the user may give @p task (the organiser: New, In-process, Completed;
    /// anyone else: Accepted, Tentative, In-process, Completed), the current one checked;
    /// each action's data is the TaskStatus::Status as an int. The caller owns the menu.
    static LibUi::PopupMenu* CreateStatusMenu(const Tasks::Task& task, QWidget* parent);
};

class TaskItemHelper
{
    Q_DECLARE_TR_FUNCTIONS(TaskItemHelper)

public:
    /// Whether the time of day lies strictly between 00:00 and 23:59:59 (a whole day otherwise).
    static bool hasEndTime(const QDateTime& dateTime);
    /// "Yesterday", "Today" or a time today, a weekday this week, a day and month this year,
    /// else day, month and year; empty for an invalid date-time. @p now is the current time.
    static QString DateToStringLocale(
        const QDateTime& dateTime, const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// A fading bubble with @p text over @p widget.
    static void spawnFloatingMessage(QWidget* widget, const QString& text);
};

} // namespace TasksUi::Composer
