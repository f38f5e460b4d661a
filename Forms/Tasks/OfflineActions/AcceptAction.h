#pragma once

// An attendee answers a task someone else organises: accepts an invitation that came by mail,
// or changes their own status on a task already in a list (done, reopened). The task is read
// from the invitation's text or from the local tables, shown at once, accepted in its list's
// calendar, and the action ends when the server's copy of the task comes back.

#include "Forms/Tasks/OfflineActions/ActionPayloads.h"
#include "Forms/Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"
#include "Tasks/Task.h"

#include <QFuture>

#include <memory>

class QTimer;

namespace TasksUi {

class AcceptAction : public ITaskOfflineAction
{
    Q_OBJECT

public:
    /// How long an accepted task may take to come back from the server by default.
    static constexpr int DefaultArrivalLimitMs = 5 * 60 * 1000;

    /// Gives an empty uuid a new one, builds the action and starts reading the task.
    static std::unique_ptr<AcceptAction> Create(TaskActionHost& host, AcceptActionPayload payload);

    AcceptAction(TaskActionHost& host, AcceptActionPayload payload);
    ~AcceptAction() override;

    const AcceptActionPayload& payload() const { return m_payload; }
    const Tasks::Task& task() const { return m_task; }
    /// After the server took the accept, the action waits this long for the server's copy of
    /// the task and then fails with TaskNotArrived, so that the queue moves on.
    void setArrivalLimit(int milliseconds) { m_arrivalLimitMs = milliseconds; }

    /// A task that cannot be read (an invitation text without a task, a stored task the local
    /// tables no longer hold) fails with ObjectNotFound, without a request. Copied attachments
    /// are not carried yet: such an accept fails for good, without a request.
    /// The run has ended at the server and the action waits for the server's copy of the task.
    bool awaitsServerCopy() const { return m_waiting && !future().isFinished(); }
    void exec() override;
    void cancel() override;
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;

private:
    QFuture<Tasks::Task> fetchTask();
    void doApplyViewFirst();
    void doExec();
    /// Whether the invitation's answer is on the server already: the list holds the task with
    /// the user's own status as this answer gives it.
    bool isAnsweredOnServer() const;
    /// Whether @p copy, the list's copy of a stored task read at the run, is a later version
    /// than the one the action was made on that carries this answer (its completion, and the
    /// user's own status).
    bool carriesThisAnswer(const Tasks::Task& copy) const;
    /// The answer is on the server already: the row goes and the action ends, unsent.
    void answeredAlready();
    /// Watches for the server's copy of the task during run @p run and after it.
    void registerTaskAddedCallback(int run);
    void waitForArrival();
    /// The server's copy is back: the action is done.
    void complete();
    void fail(const QException& error);

    TaskActionHost& m_host;
    AcceptActionPayload m_payload;
    std::shared_ptr<AcceptActionDbProviderAsync> m_table;
    QFuture<Tasks::Task> m_taskFuture;
    Tasks::Task m_task;
    bool m_haveTask = false;
    int m_arrivalLimitMs = DefaultArrivalLimitMs;
    QTimer* m_arrivalTimer = nullptr;
    int m_runId = 0;
    /// The server's copy came back during the current run.
    bool m_arrived = false;
    /// The current run has ended and waits for the server's copy.
    bool m_waiting = false;
};

} // namespace TasksUi
