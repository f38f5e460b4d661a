/*
 * Builds the popup menus and short texts that the task window shows for priority, status and
 * deadline. Each menu action carries its value as an int in its data, so a caller runs the menu
 * and reads the choice back from the chosen action. The priority menu takes its labels and icons
 * from two lookups here, while the status menu takes names, glyphs, colours and the current status
 * from TaskStatus. Deadline texts depend on the day relative to now and on whether the time of day
 * means anything. Nothing here keeps state between calls.
 */
#include "Tasks/Composer/ComposerMenus.h"

#include "UtilityClasses/TextBubbleWidget.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuIcon.h>
#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QTimeZone>

namespace TasksUi::Composer {

QString TaskHelper::PriorityToString(Tasks::Priority priority)
{
    // There is no default case, so a compiler can warn when an enumerator is added without a name.
    // A value outside the three falls through to the empty string below.
    switch (priority) {
    case Tasks::Priority::High:
        return tr("High");
    case Tasks::Priority::Normal:
        return tr("Normal");
    case Tasks::Priority::Low:
        return tr("Low");
    }
    return {};
}

std::pair<LibFontAwesome::Style, LibFontAwesome::Glyph> TaskHelper::iconStyle(Tasks::Priority priority)
{
    if (priority == Tasks::Priority::Normal) {
        return { LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF024) };
    }
    if (priority == Tasks::Priority::High) {
        return { LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF06A) };
    }
    // Low and any value that is neither Normal nor High end here.
    return { LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF103) };
}

LibUi::PopupMenu* TaskHelper::CreatePriorityMenu(Tasks::Priority current, QWidget* parent)
{
    auto* menu = new LibUi::PopupMenu(parent);
    for (const Tasks::Priority priority : { Tasks::Priority::High, Tasks::Priority::Normal, Tasks::Priority::Low }) {
        QAction* action = menu->createAction(PriorityToString(priority));
        action->setCheckable(true);
        action->setChecked(priority == current);
        action->setData(int(priority));
        const auto [style, glyph] = iconStyle(priority);
        // High has a fixed red in every theme; the other two follow the theme's secondary text
        // colour.
        const QColor color = priority == Tasks::Priority::High ? QColor(QStringLiteral("#E1645B"))
                                                               : ThemeManager::instance()->color(ColorName::TxtAlt);
        action->setIcon(LibUi::MakeContextMenuIcon(style, glyph, color));
    }
    return menu;
}

LibUi::PopupMenu* TaskHelper::CreateStatusMenu(const Tasks::Task& task, QWidget* parent)
{
    auto* menu = new LibUi::PopupMenu(parent);
    const TaskStatus::Status current = TaskStatus::GetStatusForTask(task);
    // Declined is in neither list. When the current status is not among those offered, the menu
    // opens with nothing checked.
    const QList<TaskStatus::Status> offered = task.isOrganizer
        ? QList<TaskStatus::Status> { TaskStatus::New, TaskStatus::InProcess, TaskStatus::Completed }
        : QList<TaskStatus::Status> { TaskStatus::Accepted, TaskStatus::Tentative, TaskStatus::InProcess,
              TaskStatus::Completed };
    for (const TaskStatus::Status status : offered) {
        QAction* action = menu->createAction(TaskStatus::StatusToString(status));
        action->setCheckable(true);
        action->setChecked(status == current);
        action->setData(int(status));
        action->setIcon(LibUi::MakeContextMenuIcon(
            LibFontAwesome::Style::Solid, TaskStatus::StatusGlyph(status), TaskStatus::StatusColor(status)));
    }
    return menu;
}

bool TaskItemHelper::hasEndTime(const QDateTime& dateTime)
{
    const QTime time = dateTime.time();
    // Both bounds are excluded because midnight and 23:59:59 mark a whole day: 00:00:01 and 18:30
    // count as times, 00:00:00 and 23:59:59 do not.
    return time > QTime(0, 0) && time < QTime(23, 59, 59);
}

QString TaskItemHelper::DateToStringLocale(const QDateTime& dateTime, const QDateTime& now)
{
    if (!dateTime.isValid()) {
        return {};
    }
    // "Today" is taken in the deadline's own time zone, so both dates are compared on the same
    // calendar. At 23:00 UTC, a deadline kept in UTC+2 is already measured against the next day.
    const QDate today = now.toTimeZone(dateTime.timeZone()).date();
    const QDate day = dateTime.date();
    const bool endTime = hasEndTime(dateTime);
    // The cases run from narrowest to widest and the first match wins. Yesterday and today usually
    // share the current week and year as well, so testing those first would hide them. If today is
    // Wednesday, a deadline this Friday at 18:00 gives "Friday, 18:00", and one without a time
    // gives "Friday".
    if (day == today.addDays(-1)) {
        return tr("Yesterday");
    }
    if (day == today) {
        return endTime ? dateTime.toString(QStringLiteral("HH:mm")) : tr("Today");
    }
    if (day.year() == today.year() && day.weekNumber() == today.weekNumber()) {
        return dateTime.toString(endTime ? QStringLiteral("dddd, HH:mm") : QStringLiteral("dddd"));
    }
    if (day.year() == today.year()) {
        return dateTime.toString(endTime ? QStringLiteral("d MMM, HH:mm") : QStringLiteral("d MMM"));
    }
    return dateTime.toString(QStringLiteral("d MMM yyyy"));
}

void TaskItemHelper::spawnFloatingMessage(QWidget* widget, const QString& text)
{
    SpawnMessageBubble(widget, text);
}

} // namespace TasksUi::Composer
