#pragma once

// One task in the details pane of the task page: completion control, subject, description,
// priority, the deadline, list and status badges, organiser, assignee and files. The
// completion control, the status badge and a double click leave as signals; the list badge
// moves the task itself through the bridge.
//
// Threads: the GUI thread.

#include "Forms/Tasks/Models/TaskListModel.h"

#include <QPointer>
#include <QWidget>

class AttachmentsContainerWidget;
class ElidedLabel;
class FlowLayout;
class QFontIconButton;
class QFontIconLabel;
class QFrame;
class QLabel;

namespace TasksUi {

class BadgeWidget;
class TaskManagerBridge;

class TaskViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TaskViewWidget(QWidget* parent = nullptr);

    void setBridge(TaskManagerBridge* bridge);
    /// Shows @p item; an item without a list, or no bridge, clears the view instead.
    void setTask(const TaskItem& item);
    void clear();
    QString mailbox() const { return m_task.mailbox; }
    quint32 origUid() const { return m_task.origUid; }
    const Tasks::Task& task() const { return m_task; }
    void setCompletionIcon(bool completed);
    BadgeWidget* projectBadge() const { return m_projectBadge; }
    BadgeWidget* statusBadge() const { return m_statusBadge; }

public Q_SLOTS:
    /// Moves the shown task to @p mailbox.
    void setMailbox(const QString& mailbox);

Q_SIGNALS:
    void toggleCompletion(const QString& mailbox, int uid, bool completed);
    void changeStatus(const QString& mailbox, int uid, TaskStatus::Status status);
    void editRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onCheckClicked();
    void pickProject();
    void pickStatus();
    bool assignedToUserOrNobody() const;
    void setProjectBadgeLook(const QString& mailbox);
    /// The texts made from the task (its deadline, list, status and organizer) in the interface
    /// language.
    void setTaskTexts();

    QPointer<TaskManagerBridge> m_bridge;
    Tasks::Task m_task;
    QPointer<ProjectItem> m_project;
    bool m_local = false;

    QFontIconButton* m_check;
    ElidedLabel* m_name;
    ElidedLabel* m_description;
    QFontIconLabel* m_priority;
    QFrame* m_badgeFrame;
    FlowLayout* m_badges;
    /// The list the project badge shows.
    QString m_badgeMailbox;
    BadgeWidget* m_deadlineBadge = nullptr;
    BadgeWidget* m_projectBadge = nullptr;
    BadgeWidget* m_statusBadge = nullptr;
    QLabel* m_orgAvatar;
    QLabel* m_orgName;
    QLabel* m_assigneeTitle;
    QLabel* m_assigneeAvatar;
    QLabel* m_assigneeName;
    QFrame* m_assigneeLine;
    AttachmentsContainerWidget* m_files;
};

} // namespace TasksUi
