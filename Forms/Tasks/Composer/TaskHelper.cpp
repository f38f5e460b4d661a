/*
 * Turns task values into menu entries and short texts for the task views. DeadlineOptions() works
 * out the offers and AddDeadlineOption() makes an action of one; AddDeadlineOptions() and
 * TaskDatePickerMenu share this pair and differ in how they report a click. The priority and
 * status fillers work alike: an entry's data carries its value and the check mark shows the
 * current one. Dated options lie at DayEndTime, which hasEndTime() counts as a whole day, so
 * DateToStringLocale() prints them without a time.
 */
#include "Forms/Tasks/Composer/TaskHelper.h"

#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuIcon.h>
#include <QLocale>

#include <QAction>
#include <QHBoxLayout>
#include <QWidgetAction>

namespace TasksUi {

namespace {

QColor Theme(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

// One offer before it becomes an action. A null dateTime stands for no deadline, and an empty
// hintFormat for no hint beside the name.
struct DeadlineOption
{
    TaskDeadlineOptionLocale::Deadline deadline;
    QDateTime dateTime;
    QString hintFormat;
    quint16 glyph;
    QColor color;
};

/// The options offered for a task whose deadline is @p current, in their order.
QList<DeadlineOption> DeadlineOptions(const QDateTime& current, const QDateTime& now)
{
    const QTimeZone zone = TaskHelper::DeadlineZone();
    // The zone decides which day it is: 23:30 UTC on 31 May is 1 June in a zone one hour ahead.
    const QDate today = now.toTimeZone(zone).date();
    // Without a deadline this is a null date, unequal to today, so the list starts with Today. A
    // deadline of today swaps that offer for Day After Tomorrow; either way there are four
    // options.
    const QDate currentDate = current.isNull() ? QDate() : current.date();
    const auto at = [&zone](const QDate& day) { return QDateTime(day, TaskDatePickerMenu::DayEndTime, zone); };
    QList<DeadlineOption> options;
    if (currentDate != today) {
        options.append(
            { TaskDeadlineOptionLocale::Today, at(today), QStringLiteral("ddd"), 0xF185, QColor("#4B9244") });
    }
    options.append(
        { TaskDeadlineOptionLocale::Tomorrow, at(today.addDays(1)), QStringLiteral("ddd"), 0xF186, QColor("#F16822") });
    if (currentDate == today) {
        options.append({ TaskDeadlineOptionLocale::DayAfterTomorrow, at(today.addDays(2)), QStringLiteral("ddd"),
            0xF01E, Theme(ColorName::Link) });
    }
    // The next Monday, never today itself: from a Thursday, day 4, it is 4 days on, and from a
    // Monday 7.
    options.append({ TaskDeadlineOptionLocale::NextWeek, at(today.addDays(8 - today.dayOfWeek())),
        QStringLiteral("ddd dd MMMM"), 0xF784, QColor("#3D3BE4") });
    options.append({ TaskDeadlineOptionLocale::NoDate, QDateTime(), QString(), 0xF05E, Theme(ColorName::TxtAlt) });
    return options;
}

QAction* AddDeadlineOption(LibUi::PopupMenu& menu, const DeadlineOption& option)
{
    const QIcon icon
        = LibUi::MakeContextMenuIcon(LibFontAwesome::Style::Light, LibFontAwesome::Glyph(option.glyph), option.color);
    const QString text = TaskDeadlineOptionLocale::ToString(option.deadline);
    QAction* action = option.hintFormat.isEmpty()
        ? menu.createAction(text, icon)
        : menu.createActionWithHint(text, option.dateTime.toString(option.hintFormat), icon);
    // Lets a handler that is given just the action, as in AddDeadlineOptions(), read the choice;
    // for No Date it is a null QDateTime.
    action->setData(option.dateTime);
    return action;
}

} // namespace

// The numbers are those of TaskPriorityLocale::ToString(): 1 is High and 5 Normal. Low, 9, takes
// the default branch along with values outside the three, for which ToString() gives an empty
// text.
std::pair<LibFontAwesome::Style, LibFontAwesome::Glyph> TaskHelper::iconStyle(const Tasks::Priority& priority)
{
    switch (static_cast<int>(priority)) {
    case 5:
        return { LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF024) };
    case 1:
        return { LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF06A) };
    default:
        return { LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF103) };
    }
}

// The check marks are set once from the current priority, and a click toggles a checkable entry
// before triggered is sent. Handlers should therefore read the action's data and not its check
// mark.
void TaskHelper::AddPriorityActions(LibUi::PopupMenu& menu, Tasks::Priority current)
{
    for (const auto priority : { Tasks::Priority::High, Tasks::Priority::Normal, Tasks::Priority::Low }) {
        QAction* action = menu.createAction(TaskPriorityLocale::ToString(priority), QIcon());
        action->setCheckable(true);
        action->setChecked(priority == current);
        action->setData(QVariant::fromValue(priority));
        const auto [style, glyph] = iconStyle(priority);
        const QColor color = priority == Tasks::Priority::High ? QColor("#E1645B") : Theme(ColorName::TxtAlt);
        action->setIcon(LibUi::MakeContextMenuIcon(style, glyph, color));
    }
}

LibUi::PopupMenu* TaskHelper::CreatePriorityMenu(const Tasks::Priority& current, QWidget* parent)
{
    auto* menu = new LibUi::PopupMenu(parent);
    AddPriorityActions(*menu, current);
    return menu;
}

void TaskHelper::AddDeadlineOptions(
    LibUi::PopupMenu& menu, const QDateTime& current, std::function<void(QAction*)> onTriggered)
{
    for (const DeadlineOption& option : DeadlineOptions(current, QDateTime::currentDateTimeUtc())) {
        QAction* action = AddDeadlineOption(menu, option);
        // The action is sender and context at once, so the connection ends with it. Each handler
        // holds its own copy of onTriggered, which must not be empty, and the direct connection
        // runs it while the action is still emitting.
        QObject::connect(
            action, &QAction::triggered, action, [action, onTriggered] { onTriggered(action); }, Qt::DirectConnection);
    }
}

void TaskHelper::AddStatusActions(LibUi::PopupMenu& menu, const Tasks::Task& task)
{
    const TaskStatus::Status current = TaskStatus::GetStatusForTask(task);
    // New is offered to an organizer only, Accepted and Tentative to the others. If the task's
    // status is not among those offered, no entry is checked.
    const QList<TaskStatus::Status> offered = task.isOrganizer
        ? QList<TaskStatus::Status> { TaskStatus::New, TaskStatus::InProcess, TaskStatus::Completed }
        : QList<TaskStatus::Status> { TaskStatus::Accepted, TaskStatus::Tentative, TaskStatus::InProcess,
              TaskStatus::Completed };
    for (const TaskStatus::Status status : offered) {
        QAction* action = menu.createAction(TaskStatus::StatusToString(status), QIcon());
        action->setCheckable(true);
        action->setChecked(status == current);
        action->setData(QVariant::fromValue(status));
        action->setIcon(LibUi::MakeContextMenuIcon(
            LibFontAwesome::Style::Solid, TaskStatus::StatusGlyph(status), TaskStatus::StatusColor(status)));
    }
}

LibUi::PopupMenu* TaskHelper::CreateStatusMenu(const Tasks::Task& task, QWidget* parent)
{
    auto* menu = new LibUi::PopupMenu(parent);
    AddStatusActions(*menu, task);
    return menu;
}

QTimeZone TaskHelper::DeadlineZone()
{
    QTimeZone zone(ApplicationSettings::instance()->getTimeZone());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

Kestrune::Mail::MimeCollection TaskHelper::FileParts(
    const QString& mailbox, qint64 uid, const QList<Tasks::File>& files)
{
    Kestrune::Mail::MimeCollection parts;
    if (files.isEmpty()) {
        return parts;
    }
    const QString viewName = Kestrune::Mail::Mailbox::fetchViewName(mailbox);
    for (const Tasks::File& file : files) {
        // The part gets a description and no content: folder name, uid as text and part id point
        // to the file within its message.
        Kestrune::Mail::MIME part;
        part.setType(MimeType::Application);
        part.setDispositionName(file.name);
        part.setEstimatedSize(file.size);
        part.setDisposition(QStringLiteral("attachment"));
        part.setUploadID(QString::number(uid));
        part.setPartID(file.partId);
        part.setFolderName(viewName);
        part.setUploadName(file.name);
        parts.append(part);
    }
    return parts;
}

bool TaskItemHelper::hasEndTime(const QDateTime& dateTime)
{
    const QTime time = dateTime.time();
    // Both ends are excluded: 23:59:58 is still a time, while 23:59:59 and midnight mean a whole
    // day.
    return time > QTime(0, 0) && time < QTime(23, 59, 59);
}

QString TaskItemHelper::DateToStringLocale(const QDateTime& dateTime, const QDateTime& now)
{
    if (!dateTime.isValid()) {
        return {};
    }
    // The current time is moved into the deadline's zone, so both days are read on the same
    // calendar.
    const QDate today = now.toTimeZone(dateTime.timeZone()).date();
    const QDate day = dateTime.date();
    const bool timed = hasEndTime(dateTime);
    if (day == today.addDays(-1)) {
        return tr("Yesterday");
    }
    if (day == today) {
        return timed ? dateTime.toString(QStringLiteral("HH:mm")) : tr("Today");
    }
    // Week numbers repeat each year, so the year is compared too. With today Wednesday 8 January
    // 2025, the 10th at 15:30 gives "Friday, 15:30" in English and the 6th gives "Monday", as past
    // days of the week count as well.
    if (day.year() == today.year() && day.weekNumber() == today.weekNumber()) {
        return QLocale().toString(dateTime, timed ? QStringLiteral("dddd, HH:mm") : QStringLiteral("dddd"));
    }
    if (day.year() == today.year()) {
        const QString date = DayToStringLocale(day, false);
        return timed ? date + QStringLiteral(", ") + dateTime.toString(QStringLiteral("HH:mm")) : date;
    }
    // For another year the time is left out, even if there is one.
    return DayToStringLocale(day, true);
}

QString TaskItemHelper::DayToStringLocale(const QDate& day, bool withYear)
{
    return QLocale().toString(day, withYear ? QStringLiteral("d MMM yyyy") : QStringLiteral("d MMM"));
}

void TaskItemHelper::spawnFloatingMessage(QWidget* widget, const QString& text)
{
    SpawnMessageBubble(widget, text);
}

QString TaskPriorityLocale::ToString(const Tasks::Priority& priority)
{
    switch (static_cast<int>(priority)) {
    case 1:
        return tr("High");
    case 5:
        return tr("Normal");
    case 9:
        return tr("Low");
    default:
        return {};
    }
}

QString TaskDeadlineOptionLocale::ToString(const Deadline& deadline)
{
    // There is no default, so a compiler can warn about an enumerator without a name; the return
    // below serves values cast from outside the enum.
    switch (deadline) {
    case NoDate:
        return tr("No Date");
    case Today:
        return tr("Today");
    case Tomorrow:
        return tr("Tomorrow");
    case DayAfterTomorrow:
        return tr("Day After Tomorrow");
    case NextWeek:
        return tr("Next Week");
    }
    return {};
}

TaskCalendarWidget::TaskCalendarWidget(QWidget* parent)
    : QCalendarWidgetExt(parent)
{
    setContentsMargins(8, 0, 8, 0);
}

// Lies exactly on the bound that hasEndTime() excludes. One second earlier, a deadline offered for
// today would print as "23:59" and not "Today".
const QTime TaskDatePickerMenu::DayEndTime(23, 59, 59);

TaskDatePickerMenu::TaskDatePickerMenu(const QDateTime& current, QWidget* parent, const QDateTime& now)
    : LibUi::PopupMenu(parent)
{
    for (const DeadlineOption& option : DeadlineOptions(current, now)) {
        QAction* action = AddDeadlineOption(*this, option);
        // Copied, since option refers into a list that is gone after the loop.
        const QDateTime picked = option.dateTime;
        connect(action, &QAction::triggered, this, [this, picked] { Q_EMIT datePicked(picked); });
    }
    addSeparator();
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 6);
    m_calendar = new TaskCalendarWidget(container);
    m_calendar->setObjectName(QStringLiteral("taskCalendar"));
    QPalette palette = m_calendar->palette();
    palette.setColor(QPalette::Window, Theme(ColorName::BgMedium));
    m_calendar->setPalette(palette);
    if (current.isValid()) {
        m_calendar->setSelectedDate(current.date());
    }
    layout->addWidget(m_calendar);
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(container);
    addActionAndTakeOwnership(action);
    // The zone is read at the click, while the options above had theirs fixed when the menu was
    // made. The signal goes out before the menus are hidden.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        Q_EMIT datePicked(QDateTime(day, DayEndTime, TaskHelper::DeadlineZone()));
        hideTopLevelMenu();
    });
}

} // namespace TasksUi
