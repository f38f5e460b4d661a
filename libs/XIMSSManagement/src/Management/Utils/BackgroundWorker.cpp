#include "Utils/BackgroundWorker.h"

#include "LibAssertion/Assert.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

/// The WakeBatch scopes open on this thread, and the workers they still have to wake.
struct PendingWakes
{
    int depth = 0;
    std::vector<BackgroundWorker*> workers;
};

thread_local PendingWakes t_pendingWakes;

} // namespace

BackgroundWorker::WakeBatch::WakeBatch()
{
    ++t_pendingWakes.depth;
}

BackgroundWorker::WakeBatch::~WakeBatch()
{
    PendingWakes& pending = t_pendingWakes;
    if (--pending.depth > 0) {
        return;
    }
    for (BackgroundWorker* worker : pending.workers) {
        worker->m_queue.wakeOne();
    }
    pending.workers.clear();
}

BackgroundWorker::BackgroundWorker(QObject* parent)
    : QThread(parent)
{
}

BackgroundWorker::~BackgroundWorker()
{
    auto& pending = t_pendingWakes.workers;
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    cancel();
    quit();
    wait();
}

BackgroundWorker* BackgroundWorker::create()
{
    return new BackgroundWorker(nullptr);
}

void BackgroundWorker::run(Job job)
{
    if (m_cancelled.load()) {
        return;
    }
    if (!job) {
        LIB_ASSERT_NOT_REACHED("An empty job cannot run on the background worker!");
        return;
    }
    PendingWakes& pending = t_pendingWakes;
    if (pending.depth == 0) {
        m_queue.push(std::move(job));
        return;
    }
    m_queue.pushQuietly(std::move(job));
    if (std::find(pending.workers.cbegin(), pending.workers.cend(), this) == pending.workers.cend()) {
        pending.workers.push_back(this);
    }
}

void BackgroundWorker::cancel()
{
    if (m_cancelled.load()) {
        return;
    }
    m_queue.clear();
    // Only the worker thread sets the flag, when it reaches this job: whatever
    // it is running now completes, and the loop then ends at its next check.
    m_queue.push([this] { m_cancelled.store(true); });
}

bool BackgroundWorker::isCancel() const
{
    return m_cancelled.load();
}

std::size_t BackgroundWorker::tasksCount() const
{
    return m_queue.size();
}

bool BackgroundWorker::hasTasks() const
{
    return !m_queue.isEmpty();
}

void BackgroundWorker::run()
{
    while (!m_cancelled.load()) {
        Job job = m_queue.take();
        job();
    }
}
