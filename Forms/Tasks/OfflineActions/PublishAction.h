#pragma once

// The organiser creates a task or publishes a changed one: the task shows in its list at once,
// is published as a VTODO in its list's calendar, and the action ends when the server's copy
// of the task comes back through the list's synchronisation (the stored row goes only then).
// A publish that fails for good takes its view change back and lets bulk loads show the task
// again; one that failed on the network keeps both and runs again.

#include "Tasks/OfflineActions/ActionPayloads.h"
#include "Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Tasks/OfflineActions/TaskActionHost.h"
#include "Tasks/Task.h"

#include <memory>

namespace TasksUi {

class PublishAction : public ITaskOfflineAction
{
    Q_OBJECT

public:
    /// Gives an empty uuid a new one, builds the action and shows the task in the views.
    static std::unique_ptr<PublishAction> Create(TaskActionHost& host, PublishActionPayload payload);

    PublishAction(TaskActionHost& host, PublishActionPayload payload);
    ~PublishAction() override;

    const PublishActionPayload& payload() const { return m_payload; }
    /// The task as shown and published.
    const Tasks::Task& task() const { return m_task; }

    /// Attachments are not carried yet: a payload with files fails for good, without a request.
    void exec() override;
    void cancel() override;
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;

private:
    void makeTaskObjectFromPayload();
    void submit();
    void registerCallback();
    void fail(const QException& error);

    TaskActionHost& m_host;
    Tasks::Task m_task;
    PublishActionPayload m_payload;
    std::shared_ptr<PublishActionDbProviderAsync> m_table;
};

} // namespace TasksUi
