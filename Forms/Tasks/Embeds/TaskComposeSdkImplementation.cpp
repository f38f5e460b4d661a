/*
 * Opens the task composer window, either for a new task or for an edit of an existing one. Each
 * way in first tests the guarded bridge pointer, then builds a CreateTaskWidget without a parent,
 * fills it and shows it. compose() hands nothing back, while composeTask() and editTask() return
 * the window they opened. setBridge() has to run first, since without a bridge these calls end
 * with no window.
 */
#include "Forms/Tasks/Embeds/TaskComposeSdkImplementation.h"

#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"

namespace TasksUi {

void TaskComposeSdkImplementation::setBridge(TaskManagerBridge* bridge)
{
    // The QPointer turns null by itself when the bridge is destroyed, and the tests below then
    // catch it.
    m_bridge = bridge;
}

void TaskComposeSdkImplementation::compose(TaskComposeSdk::Payload payload)
{
    if (!m_bridge) {
        return;
    }
    CreateTaskWidget* composer = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
    composer->setSubject(payload.subject);
    composer->setDescription(payload.description);
    composer->setFiles(payload.mailbox, payload.uid, payload.files);
    composer->show();
}

QWidget* TaskComposeSdkImplementation::composeTask(const Draft& draft)
{
    if (!m_bridge) {
        return nullptr;
    }
    CreateTaskWidget* composer = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
    composer->setSubject(draft.subject);
    composer->setDescription(draft.description);
    composer->setMailbox(draft.mailbox);
    composer->setDeadline(draft.deadline);
    // An unset priority or assignee is not passed on, so the composer keeps its own initial value.
    if (draft.priority) {
        composer->setPriority(*draft.priority);
    }
    if (draft.assignee) {
        composer->setAssignee(*draft.assignee);
    }
    // The composer takes attachments as MIME parts, so each file becomes a part that carries only
    // its names, part ID and size. The part IDs mean something only together with filesMailbox and
    // filesUid, which go along in the same call.
    if (!draft.files.isEmpty()) {
        Kestrune::Mail::MimeCollection parts;
        for (const Tasks::File& file : draft.files) {
            Kestrune::Mail::MIME part;
            part.setUploadName(file.name);
            part.setDispositionName(file.name);
            part.setPartID(file.partId);
            part.setEstimatedSize(file.size);
            parts.append(part);
        }
        composer->setFiles(draft.filesMailbox, draft.filesUid, parts);
    }
    composer->show();
    return composer;
}

QWidget* TaskComposeSdkImplementation::editTask(const Tasks::Task& task)
{
    if (!m_bridge) {
        return nullptr;
    }
    CreateTaskWidget* composer = CreateTaskWidget::ConstructForEdit(m_bridge, task, nullptr);
    composer->show();
    return composer;
}

} // namespace TasksUi
