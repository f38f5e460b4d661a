#include "Utils/BackgroundWorker.h"

#include "LibAssertion/Assert.h"

#include <utility>

BackgroundWorker::BackgroundWorker(QObject* parent)
    : QThread(parent)
{
}

BackgroundWorker::~BackgroundWorker()
{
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
    m_queue.push(std::move(job));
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
