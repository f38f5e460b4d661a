#pragma once

#include "Utils/SyncQueue.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <cstddef>
#include <functional>

/// A thread that runs queued jobs one after another, in the order in which
/// they were handed in. Any thread may hand in jobs; exactly one thread, the
/// worker's own, runs them, so jobs never overlap. No Qt event loop runs in
/// the worker thread: a job must not rely on queued signals or timers there.
///
/// Lifecycle: idle (created) -> running (start()) -> cancelling (cancel job
/// queued) -> cancelled (flag set, thread ended). Destroying the worker cancels
/// it and waits for the job that is running; waiting jobs are dropped unrun.
class BackgroundWorker : public QThread
{
    Q_OBJECT

public:
    using Job = std::function<void()>;

    explicit BackgroundWorker(QObject* parent = nullptr);
    ~BackgroundWorker() override;

    /// While one of these lives on a thread, the jobs that thread hands in are queued at once but
    /// wake their worker only when the outermost one ends: a burst of jobs (the messages of one
    /// reply) then wakes a sleeping worker once instead of once per job, and the handing thread
    /// is not put aside for the worker in between. Order and the jobs themselves are unchanged.
    /// The thread must not wait for one of those jobs inside the scope, and the workers must
    /// outlive it.
    class WakeBatch
    {
    public:
        WakeBatch();
        ~WakeBatch();
        WakeBatch(const WakeBatch&) = delete;
        WakeBatch& operator=(const WakeBatch&) = delete;
    };

    /// A new worker without a parent; the caller owns it and starts it with start().
    static BackgroundWorker* create();

    /// Queues @p job to run later on the worker thread. A job handed in after
    /// the worker was cancelled is dropped. An empty job is refused (assertion).
    void run(Job job);

    /// Drops every waiting job and queues the job that ends the worker. The job
    /// that is running completes first. Callable from any thread; a second call
    /// after the worker ended does nothing.
    void cancel();

    bool isCancel() const;
    /// Jobs waiting in the queue; the job that is running is not counted.
    std::size_t tasksCount() const;
    bool hasTasks() const;

protected:
    /// The worker loop: take the next job, run it outside the queue's lock, until cancelled.
    void run() override;

private:
    friend class WakeBatch;

    SyncQueue<Job> m_queue;
    std::atomic_bool m_cancelled { false };
};
