#pragma once

// A task moves to another task list in two steps: a copy is published in the target list and,
// only once the server's copy has arrived, the task is cancelled in the source list. The copy's
// iCalendar UID comes from the move's own UUID, so a move run again replaces its copy instead
// of adding a second one. The stored row goes when both steps are done.

#include "Forms/Tasks/OfflineActions/ActionPayloads.h"
#include "Forms/Tasks/OfflineActions/CancelAction.h"
#include "Forms/Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Forms/Tasks/OfflineActions/PublishAction.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"

#include <memory>
#include <optional>

namespace TasksUi {

class MoveAction : public ITaskOfflineAction
{
    Q_OBJECT

public:
    /// Gives an empty uuid a new one and builds the action; the views change only when it
    /// runs. The task is read at once, from the source list.
    static std::unique_ptr<MoveAction> Create(TaskActionHost& host, MoveActionPayload payload);

    MoveAction(TaskActionHost& host, MoveActionPayload payload);
    ~MoveAction() override;

    const MoveActionPayload& payload() const { return m_payload; }

    /// A task an earlier run read that is no longer under its message UID was changed or
    /// removed on another device: the move is dropped, its row goes and the user is told,
    /// naming both versions.
    void exec() override;
    QString taskKey() const override;
    /// A move of a task shown before the server had it (or of an edit the server stores as a
    /// new message) moves the message the server stored the task in.
    void followStoredTask(const QString& mailbox, const QString& taskUid, quint32 uid) override;
    void cancel() override;
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;

private:
    void runSteps(const Tasks::Task& task);
    void runCancel();
    void checkStoredCopy();
    /// The move of a task shown under a local UID: the list's copy moves, or nothing when the
    /// list holds none.
    void moveStoredCopy();
    void fail(const QString& line, const QFuture<void>& outcome);
    /// The task moved has the iCalendar UID @p taskUid; the row keeps it from its next write.
    void knowTask(const QString& taskUid);

    TaskActionHost& m_host;
    MoveActionPayload m_payload;
    std::unique_ptr<PublishAction> m_publish;
    std::unique_ptr<CancelAction> m_cancel;
    /// The task as the move's making or an earlier run read it from the source list.
    std::optional<Tasks::Task> m_moved;
    /// The iCalendar UID of the task moved, as the row kept it or the views showed it when the
    /// move was made.
    QString m_taskUid;
    std::shared_ptr<MoveActionDbProviderAsync> m_table;
};

} // namespace TasksUi
