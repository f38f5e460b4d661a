#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

/// A blocking first-in, first-out queue shared between producer threads and
/// one consumer. Every operation takes the queue's mutex; take() waits while
/// the queue is empty, so the consumer sleeps until an item arrives.
template <typename T>
class SyncQueue
{
public:
    SyncQueue() = default;
    virtual ~SyncQueue() = default;

    SyncQueue(const SyncQueue&) = delete;
    SyncQueue& operator=(const SyncQueue&) = delete;

    /// Appends @p item at the back and wakes one waiting taker.
    void push(T item)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(std::move(item));
        }
        m_notEmpty.notify_one();
    }

    /// Appends @p item at the back without waking a taker: the producer calls wakeOne() once
    /// after a burst of items instead.
    void pushQuietly(T item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back(std::move(item));
    }

    /// Wakes one waiting taker, if any.
    void wakeOne() { m_notEmpty.notify_one(); }

    /// Removes and returns the front item, waiting for one as long as the queue is empty.
    T take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_notEmpty.wait(lock, [this] { return !m_items.empty(); });
        T item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    /// Destroys every waiting item without using it.
    void clear()
    {
        std::deque<T> dropped;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            dropped.swap(m_items);
        }
        // The items die here, outside the lock: an item's destructor may touch the queue.
    }

    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.size();
    }

    bool isEmpty() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.empty();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<T> m_items;
    std::condition_variable m_notEmpty;
};
