#pragma once

// The window in which the user creates a task or edits one: a one-line title, a description,
// a priority flag, the badges of deadline, assignee, status and task list, and the files.
// It works on its own copy of the task; nothing reaches the task list until the user saves,
// and saving hands a publish action (for a task moved to another list also a cancel of the
// old copy) to the account's task bridge, which shows it at once, stores it and runs it.
//
// Composers are made only by the two factories and delete themselves when closed. At most
// one composer edits a given task of a given account; any number of new-task composers may
// be open. GUI thread only.

#include "Forms/Tasks/Models/TaskStatus.h"
#include "Forms/Tasks/OfflineActions/ActionPayloads.h"
#include "Mail/MIME.h"
#include "Tasks/Task.h"
#include "Types/Calendar/Attendee.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class FlowLayout;
class StorageFileDirItem;

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace TasksUi {

class BadgeWidget;
class TaskManagerBridge;
class Ui_CreateTaskWidget;

class CreateTaskWidget : public QWidget
{
    Q_OBJECT

public:
    enum class UserDecision { Cancel = 0, Save = 1, Discard = 2 };
    enum ExecOnSave { Exec = 0, NoExec = 1 };
    /// Runs a modal chooser of @p agent's file storage and hands the chosen entries to the
    /// callback while they exist (nothing when the chooser is dismissed).
    using StorageChooser = std::function<void(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent,
        const std::function<void(const QVector<StorageFileDirItem*>&)>&)>;

    ~CreateTaskWidget() override;

    /// A new-task composer of @p bridge's account; the caller fills it and shows it.
    static CreateTaskWidget* ConstructForPublish(TaskManagerBridge* bridge, QWidget* parent);
    /// The composer that edits @p task of @p bridge's account: the open one (raised) or a new
    /// one; the caller shows it.
    static CreateTaskWidget* ConstructForEdit(TaskManagerBridge* bridge, Tasks::Task task, QWidget* parent);
    /// Asks every composer with unsaved changes whether to keep them, stores what is kept
    /// (to be sent after the next start) and closes all composers. Returns once the kept
    /// changes are written.
    static void NotifyAppAboutToQuit();
    /// The chooser behind "Attach" > "File Storage"; without one the entry is disabled.
    static void SetStorageChooser(StorageChooser chooser);

    void setSubject(const QString& subject);
    void setDescription(const QString& description);
    void setDeadline(const QDateTime& deadline);
    void setPriority(Tasks::Priority priority);
    void setStatus(TaskStatus::Status status);
    void setAssignee(Kestrune::Calendars::Attendee assignee);
    void setMailbox(const QString& mailbox);
    /// Copies of parts of the message @p uid in @p mailbox become the task's files.
    void setFiles(const QString& mailbox, qint64 uid, const Kestrune::Mail::MimeCollection& attachments);
    /// Copies of the files of the task @p uid in @p mailbox become the task's files.
    void setFiles(const QString& mailbox, qint64 uid, QList<Tasks::File> files);

    /// The title is not empty (blanks count).
    bool canSave() const;
    bool hasChanges() const { return m_hasChanges; }
    bool isEditing() const { return m_isEditing; }
    /// The working copy of the task.
    const Tasks::Task& task() const { return m_task; }
    TaskStatus::Status status() const { return m_status; }
    /// Whether @p path may be attached: an existing, non-empty file (a floating message says
    /// why not).
    bool canAttachFile(const QString& path);
    /// The payload saving would publish now.
    PublishActionPayload preparePayload() const;

    /// The open composers, for the views and tests.
    static QList<CreateTaskWidget*> openComposers();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void onCreateClicked();
    void onDeleteClicked();
    void onAttachLocal();
    void onAttachStorage();
    void onAttachmentsChanged();
    void resizeDescriptionSubject();
    void validate();

private:
    CreateTaskWidget(TaskManagerBridge* bridge, QWidget* parent);
    CreateTaskWidget(TaskManagerBridge* bridge, Tasks::Task task, QWidget* parent);

    void setupUi();
    void setupAttachments();
    void fillUi();
    void createDeadlineBadge();
    void createAssigneeBadge();
    void createStatusBage();
    void createMailboxBadge();
    bool isEditable() const;
    QString ownAddress() const;
    UserDecision getUserDecisionOnWindowClose();
    UserDecision getUserDecisionOnAppQuit();
    void appAboutToQuit();
    void saveChanges(ExecOnSave exec);
    void showMailboxPicker();
    void showStatusMenu();
    void updateSubjectInputGeometry();
    void updateDescriptionInputGeometry();
    void runPositioningAfterSubjectChange();
    void runPositioningAfterDescriptionChange();

    std::unique_ptr<Ui_CreateTaskWidget> m_ui;
    FlowLayout* m_badgesLayout = nullptr;
    BadgeWidget* m_deadlineBadge = nullptr;
    BadgeWidget* m_assigneeBadge = nullptr;
    BadgeWidget* m_projectBadge = nullptr;
    BadgeWidget* m_statusBadge = nullptr;
    QPointer<TaskManagerBridge> m_bridge;
    Tasks::Task m_task;
    QString m_initialMailbox;
    TaskStatus::Status m_status = TaskStatus::New;
    bool m_hasChanges = false;
    bool m_isEditing = false;
};

} // namespace TasksUi
