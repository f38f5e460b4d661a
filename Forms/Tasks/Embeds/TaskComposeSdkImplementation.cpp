#include "Tasks/Embeds/TaskComposeSdkImplementation.h"

#include "Tasks/Bridge/TaskManagerBridge.h"
#include "Tasks/Composer/CreateTaskWidget.h"

namespace TasksUi {

void TaskComposeSdkImplementation::setBridge(TaskManagerBridge* bridge)
{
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

} // namespace TasksUi
