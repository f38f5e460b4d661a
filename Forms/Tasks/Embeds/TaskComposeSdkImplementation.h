#pragma once

// The tasks module's task composer for the other modules ("Convert to task" of a message):
// opens a new-task composer of the current account, filled from the payload.

#include "ComposeSdk.h"

#include <QPointer>

namespace TasksUi {

class TaskManagerBridge;

class TaskComposeSdkImplementation : public TaskComposeSdk::Factory
{
public:
    /// The current account's bridge; null while there is none, and then nothing opens.
    void setBridge(TaskManagerBridge* bridge);
    void compose(TaskComposeSdk::Payload payload) override;

private:
    QPointer<TaskManagerBridge> m_bridge;
};

} // namespace TasksUi
