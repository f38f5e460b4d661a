#pragma once

// What every task view uses to offer a priority, a deadline or a status and to print a
// deadline: menu fillers, the short deadline text, the translated names of priorities and
// deadline options, the date picker menu and its calendar.
//
// Threads: the GUI thread.

#include "Forms/Tasks/Models/TaskStatus.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Mail/MIME.h"
#include "Tasks/Task.h"

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>
#include <LibUi/PopupMenu.h>

#include <QDateTime>
#include <QObject>
#include <QTimeZone>

#include <functional>
#include <utility>

class QAction;

namespace TasksUi {

class TaskHelper
{
public:
    static std::pair<LibFontAwesome::Style, LibFontAwesome::Glyph> iconStyle(const Tasks::Priority& priority);
    /// High, Normal, Low, checkable, @p current checked.
    static void AddPriorityActions(LibUi::PopupMenu& menu, Tasks::Priority current);
    static LibUi::PopupMenu* CreatePriorityMenu(const Tasks::Priority& current, QWidget* parent);
    /// The quick deadline options; each option's triggered calls @p onTriggered with it.
    static void AddDeadlineOptions(
        LibUi::PopupMenu& menu, const QDateTime& current, std::function<void(QAction*)> onTriggered);
    /// The statuses the user may pick for @p task, the current one checked.
    static void AddStatusActions(LibUi::PopupMenu& menu, const Tasks::Task& task);
    static LibUi::PopupMenu* CreateStatusMenu(const Tasks::Task& task, QWidget* parent);
    /// The zone of the offered deadlines: the application's.
    static QTimeZone DeadlineZone();
    /// The task's files as parts to copy from its message (@p uid in list @p mailbox), for
    /// the composers that attach them.
    static Kestrune::Mail::MimeCollection FileParts(
        const QString& mailbox, qint64 uid, const QList<Tasks::File>& files);
};

class TaskItemHelper : public QObject
{
    Q_OBJECT

public:
    /// A time strictly between 00:00:00 and 23:59:59 (a whole day otherwise).
    static bool hasEndTime(const QDateTime& dateTime);
    /// "Yesterday", "Today", a time today, a weekday, a day and month, or a full date; @p now
    /// is the current time, which tests give.
    static QString DateToStringLocale(
        const QDateTime& dateTime, const QDateTime& now = QDateTime::currentDateTimeUtc());
    /// A day as the task views write it, in the interface language: "6 Jan", with its year
    /// ("6 Jan 2024") when @p withYear. The rows' dates and the list's day titles share it.
    static QString DayToStringLocale(const QDate& day, bool withYear);
    static void spawnFloatingMessage(QWidget* widget, const QString& text);
};

class TaskPriorityLocale : public QObject
{
    Q_OBJECT

public:
    static QString ToString(const Tasks::Priority& priority);
};

class TaskDeadlineOptionLocale : public QObject
{
    Q_OBJECT

public:
    enum Deadline { NoDate = 0, Today, Tomorrow, DayAfterTomorrow, NextWeek };
    static QString ToString(const Deadline& deadline);
};

class TaskCalendarWidget : public QCalendarWidgetExt
{
    Q_OBJECT

public:
    explicit TaskCalendarWidget(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override { return { 234, 214 }; }
    QSize sizeHint() const override { return { 250, 214 }; }
};

/// The quick deadline options above a month calendar; every choice ends at 23:59:59.
class TaskDatePickerMenu : public LibUi::PopupMenu
{
    Q_OBJECT

public:
    /// The options for a task whose deadline is @p current (null: none); @p now is the
    /// current time, which tests give.
    TaskDatePickerMenu(
        const QDateTime& current, QWidget* parent = nullptr, const QDateTime& now = QDateTime::currentDateTimeUtc());
    static const QTime DayEndTime;
    TaskCalendarWidget* calendar() const { return m_calendar; }

Q_SIGNALS:
    void datePicked(const QDateTime& dateTime);

private:
    TaskCalendarWidget* m_calendar = nullptr;
};

} // namespace TasksUi
