#pragma once

// Stand-in of the task composer until the task views provide it: a window with the new task's
// title and description that saves the task into the account's default task list through the
// bridge's queue of user actions. The files offered by a message are listed, but not copied
// into the task yet (publishing attachments is not carried yet).

#include "Mail/MIME.h"
#include "Tasks/OfflineActions/ActionFiles.h"
#include "Tasks/Task.h"

#include <QList>

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace LibUi {
class ButtonMain;
}

namespace TasksUi {

class TaskManagerBridge;

class CreateTaskWidget : public QWidget
{
    Q_OBJECT

public:
    /// A new-task composer of @p bridge's account; deletes itself when closed. The caller
    /// fills it and shows it.
    static CreateTaskWidget* ConstructForPublish(TaskManagerBridge* bridge, QWidget* parent);

    /// A composer of an edit of @p task, filled from it.
    static CreateTaskWidget* ConstructForEdit(TaskManagerBridge* bridge, const Tasks::Task& task, QWidget* parent);

    void setSubject(const QString& subject);
    void setMailbox(const QString& mailbox) { m_task.mailbox = mailbox; }
    /// A null value means no deadline.
    void setDeadline(const QDateTime& deadline) { m_task.endAt = deadline; }
    void setPriority(Tasks::Priority priority) { m_task.priority = priority; }
    void setAssignee(const Kestrune::Calendars::Attendee& assignee);
    /// The task the composer will save, as far as it has been filled.
    const Tasks::Task& task() const { return m_task; }
    bool isEdit() const { return m_edited.has_value(); }
    void setDescription(const QString& description);
    /// The parts of the message @p uid in @p mailbox offered as the task's files.
    void setFiles(const QString& mailbox, qint64 uid, const Kestrune::Mail::MimeCollection& attachments);

    /// The title is not empty (blanks count).
    bool canSave() const;
    /// The files offered by setFiles().
    QList<CopyFile> offeredFiles() const { return m_offeredFiles; }

private Q_SLOTS:
    void onCreateClicked();
    void validate();

private:
    CreateTaskWidget(TaskManagerBridge* bridge, QWidget* parent);

    QPointer<TaskManagerBridge> m_bridge;
    Tasks::Task m_task;
    std::optional<Tasks::Task> m_edited;
    QList<CopyFile> m_offeredFiles;
    QPlainTextEdit* m_subject;
    QPlainTextEdit* m_description;
    QLabel* m_files;
    LibUi::ButtonMain* m_create;
};

} // namespace TasksUi
