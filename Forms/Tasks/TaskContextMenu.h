#pragma once

// The context menu of one or more selected tasks, opened by the task page's views: edit,
// deadline options and a calendar, priority, status, the assignee from the contact picker,
// duplicate, a move with the task-list picker and remove. It changes nothing itself: every entry ends in a signal that
// the opener carries out through the task bridge.
//
// Threads: the GUI thread.

#include "Forms/Tasks/Models/TaskStatus.h"
#include "Mail/MIME.h"
#include "Tasks/Task.h"
#include "Types/Mail/Address.h"

#include <LibUi/PopupMenu.h>

#include <QDate>
#include <QList>
#include <QWidgetAction>

namespace TasksUi {

class TaskManagerBridge;

class TaskContextMenu : public LibUi::PopupMenu
{
    Q_OBJECT

public:
    TaskContextMenu(const TaskManagerBridge& bridge, QList<Tasks::Task> tasks, QWidget* parent);

    /// The deadline the quick options are offered against: now when every task is due today.
    static QDateTime CurrentDeadlineOf(const QList<Tasks::Task>& tasks);

    /// What a mail or an event made from a task takes: its participants as recipients (without
    /// the organiser, when the user organises it) and its files, copied from its message.
    struct Decomposed
    {
        Kestrune::Mail::AddressCollection recipients;
        Kestrune::Mail::MimeCollection files;
    };
    static Decomposed DecomposeTask(const Tasks::Task& task);

Q_SIGNALS:
    void editRequest();
    /// A null date-time removes the deadline.
    void deadlineChangeRequest(const QDateTime& deadline);
    void priorityChangeRequest(Tasks::Priority priority);
    void duplicateRequest();
    void changeAssigneeRequest(Kestrune::Calendars::Attendee attendee);
    void changeProjectRequest(QString mailbox);
    void changeStatusRequest(TaskStatus::Status status);
    void removeRequest();

private:
    /// "Email" and "Event", as the account has the mail and the calendar module: each opens
    /// that module's composer, filled from the task.
    void addComposeEntries(const TaskManagerBridge& bridge, const Tasks::Task& task);
};

/// A month calendar as a menu entry; a click on a day reports that day.
class TaskCalendarWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    TaskCalendarWidgetAction(const QDate& date, QObject* parent);

Q_SIGNALS:
    void selected(const QDate& date);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    QDate m_date;
};

} // namespace TasksUi
