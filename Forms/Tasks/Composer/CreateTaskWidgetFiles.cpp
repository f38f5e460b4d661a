// The task composer's files and saving: attaching local files, files of the file storage,
// dropped files and copies of an existing message's or task's parts; turning the form into
// the payload of a publish action (and of a cancel, for a task moved to another list).

#include "Forms/Tasks/Composer/CreateTaskWidget.h"

#include "Agent/XIMSSAgent.h"
#include "Application/FileDialogs.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/DropZoneWidget.h"
#include "Forms/Tasks/Composer/PlainTextEditWithoutLineBreaks.h"
#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/Composer/Ui_CreateTaskWidget.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Storage/StorageFileDirItem.h"
#include "Types/Mail/Mailbox.h"

#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QUuid>

namespace TasksUi {

namespace {

// Feeds files into the composer's attachments widget and turns the form into actions for the task
// bridge. Drops, the file dialog, the storage chooser and copied parts all end in that one widget,
// and preparePayload reads them back from it as local, copied and cloud files. The stacked widget
// shows either the drop zone or the attachments, and m_hasChanges records edits until saveChanges
// clears it. The storage chooser is one function shared by all composers, so it has to be set
// before a composer builds its menu.
CreateTaskWidget::StorageChooser& Chooser()
{
    static CreateTaskWidget::StorageChooser chooser;
    return chooser;
}

} // namespace

void CreateTaskWidget::SetStorageChooser(StorageChooser chooser)
{
    Chooser() = std::move(chooser);
}

void CreateTaskWidget::setupAttachments()
{
    AttachmentsContainerWidget* attachments = m_ui->attachmentsWidget;
    DropZoneWidget* dropZone = m_ui->dropZoneWidget;
    connect(dropZone, &DropZoneWidget::fileDialogRequest, this, &CreateTaskWidget::onAttachLocal);
    dropZone->canAccept = [attachments](const QMimeData& data) { return attachments->canAcceptMimeData(data); };
    dropZone->onDrop = [this, attachments](const QMimeData& data) {
        if (attachments->tryAcceptMimeData(data)) {
            m_ui->stackedWidget->setCurrentWidget(attachments);
        }
    };
    attachments->init(m_bridge ? m_bridge->agent() : nullptr);
    attachments->setBorderPosition(AttachmentsContainerWidget::Top);
    attachments->setAcceptDrops(true);
    attachments->setCanAcceptEmailDrops(false);
    attachments->setAttachmentsEditable(true);
    // Connected after the calls above, so a signal sent while they run cannot mark the form as
    // changed.
    connect(
        attachments, &AttachmentsContainerWidget::attachmentsChanged, this, &CreateTaskWidget::onAttachmentsChanged);

    m_ui->btnAttach->setMenuButtonDecorative(true);
    m_ui->btnAttach->setPopupMode(LibUi::AbstractButton::PopupMode::MenuButtonPopup);
    LibUi::PopupMenu* menu = m_ui->btnAttach->menu();
    QAction* local = menu->createAction(tr("Local Computer"));
    local->setObjectName(QStringLiteral("attachLocal"));
    connect(local, &QAction::triggered, this, &CreateTaskWidget::onAttachLocal);
    QAction* storage = menu->createAction(tr("File Storage"));
    storage->setObjectName(QStringLiteral("attachStorage"));
    // Decided once, while the menu is built: a chooser set later does not enable the entry of this
    // composer.
    storage->setEnabled(bool(Chooser()));
    connect(storage, &QAction::triggered, this, &CreateTaskWidget::onAttachStorage);
}

// Runs on each change the attachments widget reports and also directly from setFiles. Removing the
// last file brings the drop zone back, and that removal counts as a change too.
void CreateTaskWidget::onAttachmentsChanged()
{
    AttachmentsContainerWidget* attachments = m_ui->attachmentsWidget;
    m_ui->stackedWidget->setCurrentWidget(
        attachments->hasAttachments() ? static_cast<QWidget*>(attachments) : m_ui->dropZoneWidget);
    m_hasChanges = true;
}

bool CreateTaskWidget::canAttachFile(const QString& path)
{
    const QFileInfo file(path);
    // Checked before the size, because QFileInfo reports 0 for a missing file and the user would
    // get the wrong message.
    if (path.isEmpty() || !file.exists()) {
        TaskItemHelper::spawnFloatingMessage(this, tr("File not found"));
        return false;
    }
    if (file.size() <= 0) {
        TaskItemHelper::spawnFloatingMessage(this, tr("It is not possible to attach file with size of 0"));
        return false;
    }
    return true;
}

void CreateTaskWidget::onAttachLocal()
{
    const QStringList paths = getSelectedFiles(this, QString());
    for (const QString& path : paths) {
        if (canAttachFile(path)) {
            m_ui->stackedWidget->setCurrentWidget(m_ui->attachmentsWidget);
            m_ui->attachmentsWidget->startFileUpload(path, {}, false);
        }
    }
}

void CreateTaskWidget::onAttachStorage()
{
    if (!Chooser() || !m_bridge) {
        return;
    }
    // The chooser is modal and runs events meanwhile, so the composer can be destroyed before the
    // callback comes; the guarded pointer then reads null.
    QPointer<CreateTaskWidget> self(this);
    Chooser()(m_bridge->agent(), this, [self](const QVector<StorageFileDirItem*>& items) {
        if (!self || items.isEmpty()) {
            return;
        }
        self->m_ui->stackedWidget->setCurrentWidget(self->m_ui->attachmentsWidget);
        for (StorageFileDirItem* item : items) {
            if (!item || item->fullName().isEmpty() || item->isDir()) {
                continue;
            }
            self->m_ui->attachmentsWidget->startFileUploadFromStorage(item);
            self->m_ui->stackedWidget->setCurrentWidget(self->m_ui->attachmentsWidget);
            self->m_hasChanges = true;
        }
    });
}

// The explicit call at the end picks the page by what the widget now holds and marks the form as
// changed, even for an empty collection.
void CreateTaskWidget::setFiles(const QString& mailbox, qint64 uid, const Kestrune::Mail::MimeCollection& attachments)
{
    m_ui->attachmentsWidget->setMailbox(mailbox);
    m_ui->attachmentsWidget->setUid(uid);
    m_ui->attachmentsWidget->setCopyMimeAttachments(attachments);
    onAttachmentsChanged();
}

// An empty list leaves the widget as it was, its mailbox and UID included. m_hasChanges is not set
// here; it changes only if the widget reports attachmentsChanged.
void CreateTaskWidget::setFiles(const QString& mailbox, qint64 uid, QList<Tasks::File> files)
{
    if (files.isEmpty()) {
        return;
    }
    m_ui->attachmentsWidget->setUid(uid);
    m_ui->attachmentsWidget->setMailbox(mailbox);
    m_ui->attachmentsWidget->setCopyMimeAttachments(TaskHelper::FileParts(mailbox, uid, files));
    m_ui->stackedWidget->setCurrentWidget(m_ui->attachmentsWidget);
}

// Title and description come from the editors, the files from the attachments widget and the rest
// from m_task. Each call makes a new uuid, so two payloads of the same unchanged form still differ
// in it.
PublishActionPayload CreateTaskWidget::preparePayload() const
{
    PublishActionPayload payload;
    payload.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    payload.subject = m_ui->subjectTextEdit->toPlainText().trimmed();
    payload.description = m_ui->descriptionTextEdit->toPlainText().trimmed();
    payload.mailbox = m_task.mailbox;
    payload.organizer = Kestrune::Mail::Address(m_task.organizer.userName, m_task.organizer.realName);
    payload.priority = m_task.priority;
    // A deadline of 15:00 at UTC+2 becomes 13:00 UTC; an invalid one, meaning none, is passed on
    // unconverted.
    payload.deadline = m_task.endAt.isValid() ? m_task.endAt.toUTC() : m_task.endAt;
    payload.completion = m_task.completed.value_or(0);
    if (!m_task.participants.isEmpty() && !m_task.participants.first().isNull()) {
        payload.assignee = m_task.participants.first().getAddress();
    }

    const AttachmentsContainerWidget* attachments = m_ui->attachmentsWidget;
    QList<LocalFile> localFiles;
    for (const Kestrune::Mail::MIME& part : attachments->createUploadMimeAttachments()) {
        localFiles.append(
            LocalFile { attachments->fileNameForUploadId(part.uploadID()), part.estimatedSize(), part.uploadID() });
    }
    // Pending uploads are listed without an upload ID, so they go in by path, with the size read
    // from disk now.
    for (const QString& path : attachments->pendingUploads()) {
        localFiles.append(LocalFile { path, QFileInfo(path).size(), std::nullopt });
    }
    payload.localFiles = localFiles;
    QList<CopyFile> copyFiles;
    for (const auto& [mailbox, part] : attachments->copyMimesWithMailbox()) {
        copyFiles.append(
            CopyFile { part.fileName(), part.estimatedSize(), mailbox, part.uploadID().toLongLong(), part.partID() });
    }
    payload.copyFiles = copyFiles;
    QList<CloudFile> cloudFiles;
    for (const Kestrune::Mail::MIME& part : attachments->createStorageMimeAttachments()) {
        cloudFiles.append(CloudFile { part.serverFilePath(), part.estimatedSize() });
    }
    payload.cloudFiles = cloudFiles;
    // A new task leaves both fields unset. An edited one with sequence 3 keeps 3, and its UID is
    // left out when empty.
    if (m_isEditing) {
        if (!m_task.taskUid.isEmpty()) {
            payload.itemUid = m_task.taskUid;
        }
        // Without a sequence the publish would make a copy under a new UID: 0 keeps it an
        // edit of this task.
        payload.sequence = m_task.sequence.value_or(0);
    }
    return payload;
}

// Exec stores the actions and runs them; NoExec only stores them and then waits for the writes,
// which blocks the GUI thread meanwhile.
void CreateTaskWidget::saveChanges(ExecOnSave exec)
{
    m_hasChanges = false;
    if (!m_bridge) {
        return;
    }
    const TaskManagerBridge::ActionPolicy flags = exec == Exec
        ? TaskManagerBridge::ActionPolicy(TaskManagerBridge::SaveToDatabase | TaskManagerBridge::Execute)
        : TaskManagerBridge::ActionPolicy(TaskManagerBridge::SaveToDatabase);
    if (!m_task.participants.isEmpty()) {
        const QString peer = m_task.participants.first().getAddress().getPeer();
        // Entries with the first participant's peer all get the chosen status, so duplicates of
        // the assignee do not disagree.
        for (Kestrune::Calendars::Attendee& participant : m_task.participants) {
            if (participant.getAddress().getPeer() == peer) {
                participant.setPartstat(TaskStatus::GetPartstatFromStatus(m_status));
            }
        }
    }
    // An empty initial list means there is no old copy to cancel. For a task opened in list A and
    // set to list B, the second branch publishes to B and then cancels in A.
    if (m_initialMailbox.isEmpty() || m_initialMailbox == m_task.mailbox) {
        m_bridge->publish(preparePayload(), flags);
    } else {
        // Moved to another list: the task is made anew there and the old copy cancelled.
        PublishActionPayload payload = preparePayload();
        // preparePayload filled these in for an edit; left in, the publish would refer to the old
        // task instead of making a new one.
        payload.itemUid.reset();
        payload.sequence.reset();
        m_bridge->publish(std::move(payload), flags);
        // Built from m_task and m_initialMailbox, not from the payload, so the resets above do not
        // reach it and the cancel still names the old copy.
        CancelActionPayload cancel;
        cancel.mailbox = m_initialMailbox;
        cancel.uid = m_task.uid;
        cancel.taskUid = m_task.taskUid;
        cancel.sequence = m_task.sequence;
        m_bridge->cancel(std::move(cancel), flags);
    }
    if (exec == NoExec) {
        // The program is about to end: the rows must be written before it does. Only the end
        // of the writes is waited for: no value made on the pool's thread crosses to this one.
        if (const auto table = m_bridge->publishActionDatabaseProvider().lock()) {
            table->drained().waitForFinished();
        }
    }
}

} // namespace TasksUi
