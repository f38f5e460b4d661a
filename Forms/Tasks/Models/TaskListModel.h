#pragma once

// Every task of an account's task lists, one row per task, for all task views of the
// account. The task bridge fills it from the local tables and the server's reports; offline
// actions put their changes in at once (local items) and take them back on failure.
//
// Keys: list + origUid is a task across server updates (adding, replacing), list + uid one
// stored version (removing), list + taskUid the iCalendar object; exchange() matches the
// iCalendar UID alone.
//
// Threads: the GUI thread.

#include "Forms/Tasks/Models/ProjectModels.h"
#include "Forms/Tasks/Models/TaskStatus.h"
#include "Tasks/Task.h"
#include "Types/Mail/Address.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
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
    /// The list's display name; empty once the list is gone.
    QString project() const;
    QColor projectColor() const;

    QString subject() const { return m_task.subject; }
    QString description() const { return m_task.description; }
    QDateTime start() const { return m_task.startAt; }
    QDateTime deadline() const { return m_task.endAt; }
    QDateTime created() const { return m_task.createdAt; }
    QDateTime lastModified() const { return m_task.lastModified; }
    quint32 uid() const { return m_task.uid; }
    quint32 origUid() const { return m_task.origUid; }
    QString itemUid() const { return m_task.taskUid; }
    QList<Tasks::File> files() const { return m_task.files; }
    int completion() const { return m_task.completed.value_or(0); }
    /// The task is done as its status tells: by its completion (100) when nobody else is
    /// assigned, by the assignee's answer when somebody else is (the organiser's row stayed
    /// open when the assignee had completed the task).
    bool isCompleted() const { return m_completed; }
    /// 5 (normal) when the task has none.
    Tasks::Priority priority() const { return m_task.priority.value_or(Tasks::Priority::Normal); }
    TaskStatus::Status status() const { return TaskStatus::GetStatusForTask(m_task); }
    Tasks::User organizer() const { return m_task.organizer; }
    bool hasAssignee() const { return !m_task.participants.isEmpty(); }
    /// The first participant; a null attendee without participants.
    Kestrune::Calendars::Attendee assignee() const;
    /// A deadline that has passed (to the second, in UTC) on a task that is not complete.
    /// Computed once per item value; copies keep the answer.
    bool isOverdue() const;
    /// The same test at @p now, without keeping the answer.
    bool isOverdueAt(const QDateTime& now) const;
    /// The deadline's date as a Julian day and its moment in milliseconds since the epoch,
    /// read once when the item is made (the sorts compare them for every pair of rows); both
    /// 0 without a deadline.
    qint64 deadlineDay() const { return m_deadlineDay; }
    qint64 deadlineMSecs() const { return m_deadlineMSecs; }

private:
    QPointer<ProjectItem> m_project;
    Tasks::Task m_task;
    bool m_local = false;
    bool m_completed = false;
    mutable std::optional<bool> m_overdue;
    qint64 m_deadlineDay = 0;
    qint64 m_deadlineMSecs = 0;
};

/// Today's date in UTC, read from the clock without the cost of a date-time per call (sorts
/// and filters ask for it for every row).
QDate CurrentUtcDate();

/// The assignee's address, or the organiser's when nobody is assigned.
Kestrune::Mail::Address ParticipantOrOrganizer(const TaskItem& item);

class TaskListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Subject, Deadline, Status, Priority, Project, Organizer, Assignee, ColumnCount };
    Q_ENUM(Column)
    enum Role {
        SubjectRole = 256,
        DescriptionRole,
        HasDescriptionRole,
        DeadlineRole,
        HasDeadlineRole,
        OverdueRole,
        StatusRole,
        PriorityRole,
        HasFilesRole,
        ProjectRole,
        ProjectColorRole,
        ProjectIconRole,
        ProjectSelectedIconRole,
        ProjectSharedRole,
        TaskboxRole,
        OrganizerNameRole,
        OrganizerAvatarRole,
        HasOrganizerRole,
        IsOrganizerRole,
        ParticipantNameRole,
        ParticipantAvatarRole,
        AssignedToMeRole,
        HasAssigneeRole,
        CompletionRole,
        CompletedRole,
        CreatedRole,
        StartRole,
        LastModifiedRole,
        MailboxRole,
        UidRole,
        LocalRole,
        TaskItemRole,
        TaskRole,
        LastRole = TaskRole
    };

    TaskListModel(const QString& peer, QSharedPointer<Tasks::TasksSettings> settings, QObject* parent = nullptr);
    explicit TaskListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString peer() const { return m_peer; }
    QList<TaskItem> taskItems() const { return m_items; }
    /// The item of @p row; null outside the model. The sorts and filters above the model read
    /// it directly instead of one value at a time through data().
    const TaskItem* itemAt(int row) const;
    /// The item behind @p index of a task list model or of a chain of proxies above one;
    /// null when there is none.
    static const TaskItem* ItemOf(const QModelIndex& index);
    bool hasTask(const QString& mailbox, quint32 origUid) const;
    bool hasTask(const QString& mailbox, const QString& taskUid) const;

    /// Appends the item unless the model holds its list + origUid already; an item of a held
    /// list + uid (one stored message) takes that row instead.
    void addTask(const TaskItem& item);
    /// Appends the new ones of @p items in one insertion.
    void addTasks(const QList<TaskItem>& items);
    /// Replaces the item of the same list + origUid; nothing when there is none.
    void update(const TaskItem& item);
    /// Repaints the Project column of every row (a list's name or colour changed).
    void update();
    void removeByUid(const QString& mailbox, quint32 uid);
    void removeByOrigUid(const QString& mailbox, quint32 origUid);
    void removeByItemUid(const QString& mailbox, const QString& taskUid);
    void removeTasksByMailbox(const QString& mailbox);
    /// Takes out the item of that list and message UID.
    std::optional<TaskItem> takeByUid(const QString& mailbox, quint32 uid);
    std::optional<TaskItem> takeByOrigUid(const QString& mailbox, quint32 origUid);
    /// Takes out the item of that list and iCalendar UID.
    std::optional<TaskItem> takeByItemUid(const QString& mailbox, const QString& taskUid);
    /// Swaps @p item with the first row of the same iCalendar UID (in any list): the model
    /// then shows @p item and @p item holds what the row held. False when there is none.
    bool exchange(TaskItem& item);

private:
    template <typename Match>
    int find(Match match) const;
    std::optional<TaskItem> takeRow(int row);
    QVariant roleData(const TaskItem& item, int role) const;

    QString m_peer;
    mutable QRecursiveMutex m_mutex;
    QSharedPointer<Tasks::TasksSettings> m_settings;
    QList<TaskItem> m_items;
};

} // namespace TasksUi

Q_DECLARE_METATYPE(TasksUi::TaskItem)
Q_DECLARE_METATYPE(TasksUi::TaskListModel::Column)
