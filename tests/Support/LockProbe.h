#pragma once

// Whether an object's signals come while it holds its lock. From inside each watched signal
// (connected directly, so it runs where the object emits), another thread makes a call that
// takes the object's lock, and the signal waits a bounded time for it: a receiver that waits
// for a thread using the object would wait for ever where the call cannot get through. The
// signals during which it could not are noted; the callers that waited are joined when the
// probe goes (by then the lock is free again).

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace ThreadTest {

class LockProbe
{
public:
    /// @p takeTheLock is made on a thread of the probe's own from inside each watched signal;
    /// it must take the watched object's lock and return.
    explicit LockProbe(std::function<void()> takeTheLock, std::chrono::milliseconds bound = std::chrono::seconds(1))
        : m_takeTheLock(std::move(takeTheLock))
        , m_bound(bound)
    {
    }
    ~LockProbe()
    {
        for (std::thread& caller : m_callers) {
            caller.join();
        }
    }
    LockProbe(const LockProbe&) = delete;
    LockProbe& operator=(const LockProbe&) = delete;

    template <typename Sender, typename Signal>
    void watch(const Sender* sender, Signal signal, const QString& name)
    {
        QObject::connect(
            sender, signal, sender, [this, name]() { probe(name); }, Qt::DirectConnection);
    }
    /// The signals during which the call did not get through, in the order they came.
    QStringList blocked() const
    {
        QMutexLocker locker(&m_mutex);
        return m_blocked;
    }

private:
    void probe(const QString& name)
    {
        auto called = std::make_shared<std::promise<void>>();
        std::future<void> done = called->get_future();
        {
            QMutexLocker locker(&m_mutex);
            m_callers.emplace_back([take = m_takeTheLock, called]() {
                take();
                called->set_value();
            });
        }
        if (done.wait_for(m_bound) != std::future_status::ready) {
            QMutexLocker locker(&m_mutex);
            m_blocked << name;
        }
    }

    const std::function<void()> m_takeTheLock;
    const std::chrono::milliseconds m_bound;
    mutable QMutex m_mutex;
    std::vector<std::thread> m_callers;
    QStringList m_blocked;
};

} // namespace ThreadTest
