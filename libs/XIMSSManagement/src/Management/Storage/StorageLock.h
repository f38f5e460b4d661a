#pragma once

// The lock of an object whose operations call each other while they hold it, and whose
// signals and callbacks must not run under it: a recursive mutex whose holders leave those
// steps for the moment its outermost holder lets it go.

#include <QRecursiveMutex>
#include <QVector>

#include <atomic>

#include <functional>

namespace Kestrune::Storage {

class StorageLock
{
public:
    StorageLock() = default;
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    /// Holds the lock for its scope. When the outermost holder of the thread lets go, the steps
    /// left with later() run on that thread after the mutex is free, in the order they were
    /// left; a step that takes the lock again leaves its own steps for its own release.
    class Holder
    {
    public:
        explicit Holder(StorageLock& lock);
        ~Holder();
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;

    private:
        StorageLock& m_lock;
    };

    /// Leaves @p step for after the outermost release; the caller holds the lock (else it
    /// runs at once, and the failed check is reported).
    void later(std::function<void()> step);
    /// Whether the calling thread holds the lock (a check for callers that must not).
    bool isHeld() const;

private:
    mutable QRecursiveMutex m_mutex;
    /// How often the holding thread holds it; read and written only by that thread.
    int m_depth = 0;
    /// The holding thread, for isHeld() on any thread.
    std::atomic<Qt::HANDLE> m_holder { nullptr };
    QVector<std::function<void()>> m_later;
};

} // namespace Kestrune::Storage
