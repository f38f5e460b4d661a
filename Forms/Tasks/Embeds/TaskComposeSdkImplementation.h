#pragma once

// The tasks module's task composer for the other modules ("Convert to task" of a message):
// opens a new-task composer of the current account, filled from the payload.

#include "ComposeSdk.h"
#include "Tasks/Task.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

#include <QPointer>

namespace TasksUi {

class TaskManagerBridge;

class TaskComposeSdkImplementation : public TaskComposeSdk::Factory
{
public:
    /// The current account's bridge; null while there is none, and then nothing opens.
    void setBridge(TaskManagerBridge* bridge);
    void compose(TaskComposeSdk::Payload payload) override;

    /// What the task page fills a new task's composer with.
    struct Draft
    {
        QString subject;
        QString description;
        QString mailbox;
        QDateTime deadline;
        std::optional<Tasks::Priority> priority;
        std::optional<Kestrune::Calendars::Attendee> assignee;
        /// The list and message UID of a task whose files the new one takes.
        QString filesMailbox;
        qint64 filesUid = 0;
        QList<Tasks::File> files;
    };
    /// Opens a new-task composer of the current account; null without one.
    QWidget* composeTask(const Draft& draft);
    /// Opens the composer of an edit of @p task; null without an account.
    QWidget* editTask(const Tasks::Task& task);

private:
    QPointer<TaskManagerBridge> m_bridge;
};

} // namespace TasksUi
