#pragma once

// The organiser removes a task: it leaves the task list at once, is cancelled in its list's
// calendar (the server tells the attendees unless the user switched that off) and comes back
// when the server refuses. A successful cancel finishes as soon as the calendar run has ended;
// the removal reaches the views through the list's next synchronisation.

#include "Forms/Tasks/OfflineActions/ActionPayloads.h"
#include "Forms/Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"

#include <memory>

namespace TasksUi {

class CancelAction : public ITaskOfflineAction
{
    Q_OBJECT

public:
    /// Gives an empty uuid a new one, builds the action and takes the task out of the views.
    static std::unique_ptr<CancelAction> Create(TaskActionHost& host, CancelActionPayload payload);

    CancelAction(TaskActionHost& host, CancelActionPayload payload);
    ~CancelAction() override;

    const CancelActionPayload& payload() const { return m_payload; }

    /// A cancel that names no task (no list, no message UID or one beyond the server's range)
    /// fails here with ObjectNotFound, without a request; one beyond the server's range that
    /// carries the task's iCalendar UID (a task shown before the server had it) goes to the
    /// list's copy of that task, and counts as done when the list holds none.
    /// A cancel the server refuses because the task is no longer there counts as done: a
    /// replay of a cancel that went through before a restart must not fail. When the list
    /// holds a later version of the task under another message UID, another device changed
    /// it meanwhile: that version is kept (the views show it again) and the user is told; the
    /// same version or an older one under another message UID (this client's own queued edit
    /// went out first) is cancelled there, once. While the list still holds the very message the
    /// server no longer has (not read since), the cancel fails once in a way that runs it again
    /// after the next listing, which tells the two cases apart.
    void exec() override;
    /// The iCalendar UID of the task (empty in rows stored before it was kept).
    QString taskKey() const override { return m_payload.taskUid; }
    /// A cancel of a task shown before the server had it (or of an edit the server stores as a
    /// new message) goes to the message the server stored the task in.
    void followStoredTask(const QString& mailbox, const QString& taskUid, quint32 uid) override;
    void cancel() override;
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;
    /// Puts the task back into the views, when this action took it out.

private:
    void fail(const QException& error);
    /// After a "not found": done, or another device's version kept (see exec()).
    void checkListedCopy();
    /// A cancel of a task shown under a local UID: sent to the list's copy of the task, or done
    /// when the list holds none (it never reached the server).
    void resolveShownTask();

    TaskActionHost& m_host;
    CancelActionPayload m_payload;
    std::shared_ptr<CancelActionDbProviderAsync> m_table;
    bool m_followed = false; ///< sent again to the task's new message UID
    bool m_awaitedListing = false; ///< run again once the list was read after the server lost the message
};

} // namespace TasksUi
