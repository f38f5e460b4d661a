/*
 * Counts how often the holding thread has entered the lock, and at its last release takes out the
 * steps left meanwhile and runs them once the mutex is free.
 */
#include "Storage/StorageLock.h"

#include "LibAssertion/Assert.h"

#include <QThread>

#include <utility>

namespace Kestrune::Storage {

StorageLock::Holder::Holder(StorageLock& lock)
    : m_lock(lock)
{
    m_lock.m_mutex.lock();
    if (m_lock.m_depth++ == 0) {
        m_lock.m_holder = QThread::currentThreadId();
    }
}

StorageLock::Holder::~Holder()
{
    if (--m_lock.m_depth > 0) {
        m_lock.m_mutex.unlock();
        return;
    }
    // The holder and the steps are cleared while the mutex is still held: after unlock() another
    // thread may enter and leave steps of its own in m_later.
    m_lock.m_holder = nullptr;
    const QVector<std::function<void()>> steps = std::exchange(m_lock.m_later, {});
    m_lock.m_mutex.unlock();
    for (const std::function<void()>& step : steps) {
        step();
    }
}

void StorageLock::later(std::function<void()> step)
{
    const bool held = isHeld();
    LIB_ASSERT(held, "A step for after the lock is left by a thread that does not hold it!");
    if (!held) {
        step();
        return;
    }
    m_later.append(std::move(step));
}

bool StorageLock::isHeld() const
{
    // Only the holding thread finds its own id here.
    return m_holder.load(std::memory_order_relaxed) == QThread::currentThreadId();
}

} // namespace Kestrune::Storage
