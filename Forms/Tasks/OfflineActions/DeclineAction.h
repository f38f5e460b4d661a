#pragma once

// An assignee declines a task. A request that arrived by mail and was never accepted is answered
// with a decline rebuilt from the few fields kept with the action (or, for the organiser, an
// attendee's counter-proposal is refused); a task already in a list leaves the views at once and
// is declined in its list's calendar. A failed decline brings the task back into the views.

#include "Forms/Tasks/OfflineActions/ActionPayloads.h"
#include "Forms/Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"

#include <memory>

namespace TasksUi {

class DeclineAction : public ITaskOfflineAction
{
    Q_OBJECT

public:
    /// Gives an empty uuid a new one, builds the action and takes a stored task out of the views.
    static std::unique_ptr<DeclineAction> Create(TaskActionHost& host, DeclineActionPayload payload);

    DeclineAction(TaskActionHost& host, DeclineActionPayload payload);
    ~DeclineAction() override;

    const DeclineActionPayload& payload() const { return m_payload; }

    /// A stored task the local tables no longer hold counts as declined.
    void exec() override;
    void cancel() override;
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;

private:
    QFuture<void> doDeclineProposed();
    QFuture<void> doDeclineAccepted();
    void declineStored(const Tasks::Task& task, const std::shared_ptr<QFutureInterface<void>>& result);

    TaskActionHost& m_host;
    DeclineActionPayload m_payload;
    std::shared_ptr<DeclineActionDbProviderAsync> m_table;
    bool m_existing = false;
};

} // namespace TasksUi
