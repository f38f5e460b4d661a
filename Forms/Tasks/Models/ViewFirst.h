#pragma once

// The reversible edits of a task list model that show a user's change before the server has
// confirmed it: a task shown that the model does not hold yet, another version put in place
// of the shown one, a task hidden. The offline actions own one each, apply it when they are
// made and revert it when their request fails or the server's own version arrives.
//
// Threads: the thread of the model (the GUI thread).

#include "Forms/Tasks/Models/TaskListModel.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"

#include <optional>

namespace TasksUi {

class AddViewFirst : public IViewFirst
{
public:
    AddViewFirst(TaskListModel& model, TaskItem item);
    /// Appends the item unless the model holds its list and origUid already.
    void apply() override;
    /// Takes out what apply() added, and only that: a task the model held before, or the
    /// server's copy that took the shown one's place, stays.
    void revert() override;

private:
    TaskListModel& m_model;
    TaskItem m_item;
    bool m_added = false;
};

class ExchangeViewFirst : public IViewFirst
{
public:
    ExchangeViewFirst(TaskListModel& model, TaskItem item);
    /// Puts the held version in the row of the same iCalendar UID, keeping the row's one.
    void apply() override;
    /// Puts the row's earlier version back while the row still shows the exchanged one; a
    /// version the model got meanwhile (the server's) stays.
    void revert() override;

private:
    TaskListModel& m_model;
    TaskItem m_item;
    std::optional<TaskItem> m_shown;
    bool m_exchanged = false;
};

class RemoveViewFirst : public IViewFirst
{
public:
    RemoveViewFirst(TaskListModel& model, QString mailbox, quint32 uid);
    void apply() override;
    /// Brings the hidden task back as the last row.
    void revert() override;

private:
    TaskListModel& m_model;
    QString m_mailbox;
    quint32 m_uid;
    std::optional<TaskItem> m_removed;
};

} // namespace TasksUi
