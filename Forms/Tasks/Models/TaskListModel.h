#pragma once

// Every task of an account's task lists, one row per task, for all task views of the
// account. The task bridge fills it from the local tables and the server's reports; offline
// actions put their changes in at once (local items) and take them back on failure.
//
// Keys: list + origUid is a task across server updates (adding, replacing), list + uid one
// stored version (removing), list + taskUid the iCalendar object.
//
// Threads: the GUI thread.

#include "Tasks/Models/ProjectModels.h"
#include "Tasks/Task.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace TasksUi {

class TaskItem
{
public:
    TaskItem() = default;
    static TaskItem Create(ProjectItem* project, Tasks::Task task);
    /// An item the server has not confirmed yet.
    static TaskItem CreateLocal(ProjectItem* project, Tasks::Task task);

    const Tasks::Task& task() const { return m_task; }
    bool isLocal() const { return m_local; }
    void setLocal(bool local) { m_local = local; }
    ProjectItem* projectItem() const { return m_project.data(); }
    /// The full name of the item's list; empty once the list is gone.
    QString mailbox() const;
    QString project() const;
    int completion() const { return m_task.completed.value_or(0); }
    bool isCompleted() const { return completion() == 100; }
    /// A deadline that has passed (to the second, in UTC) on a task that is not complete.
    /// Computed once per item value; copies keep the answer.
    bool isOverdue() const;
    /// The same test at @p now, without keeping the answer.
    bool isOverdueAt(const QDateTime& now) const;

private:
    QPointer<ProjectItem> m_project;
    Tasks::Task m_task;
    bool m_local = false;
    mutable std::optional<bool> m_overdue;
};

class TaskListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Subject, Project, Deadline, Status, Priority, Assignee, Organizer, ColumnCount };
    enum Role { TaskItemRole = Qt::UserRole + 1, MailboxRole, UidRole, TaskUidRole, LocalRole };

    TaskListModel(const QString& peer, QSharedPointer<Tasks::TasksSettings> settings, QObject* parent = nullptr);
    explicit TaskListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString peer() const { return m_peer; }
    QList<TaskItem> taskItems() const { return m_items; }
    bool hasTask(const QString& mailbox, quint32 origUid) const;
    bool hasTask(const QString& mailbox, const QString& taskUid) const;

    /// Appends the item unless the model holds its list + origUid already.
    void addTask(const TaskItem& item);
    /// Appends the new ones of @p items in one insertion.
    void addTasks(const QList<TaskItem>& items);
    /// Replaces the item of the same list + origUid; nothing when there is none.
    void update(const TaskItem& item);
    /// Repaints every row (a list's name or colour changed).
    void update();
    void removeByUid(const QString& mailbox, quint32 uid);
    void removeByOrigUid(const QString& mailbox, quint32 origUid);
    void removeTasksByMailbox(const QString& mailbox);
    /// Takes out the item of that list and message UID.
    std::optional<TaskItem> takeByUid(const QString& mailbox, quint32 uid);
    /// Takes out the item of that list and iCalendar UID.
    std::optional<TaskItem> takeByItemUid(const QString& mailbox, const QString& taskUid);

private:
    template <typename Match>
    int find(Match match) const;
    void removeRow(int row);

    QString m_peer;
    QSharedPointer<Tasks::TasksSettings> m_settings;
    QList<TaskItem> m_items;
};

} // namespace TasksUi

Q_DECLARE_METATYPE(TasksUi::TaskItem)
