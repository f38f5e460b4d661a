#pragma once

// The shared state behind QtPromise::QPromise<T>: the outcome, and the continuations that wait
// for it, each bound to the thread that attached it. Private to QPromise.h.

#include "Transactions/OwnThread.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace QtPromise::detail {

/// The calling thread's receiver of continuations: one object per thread, made on first use
/// and destroyed when the thread ends. A continuation posted to it runs in that thread's event
/// loop; once the thread is gone, what is still posted is dropped with the object.
inline QObject* threadContext()
{
    thread_local std::unique_ptr<QObject> context;
    if (!context) {
        context = std::make_unique<QObject>();
    }
    return context.get();
}

/// Runs @p run later in the event loop of @p context's thread, never at once, through the one
/// hand-over of the tree (which tells ThreadSanitizer about the hop).
inline void post(const QPointer<QObject>& context, std::function<void()> run)
{
    if (context) {
        laterOnOwnThread(context.data(), std::move(run));
    }
}

/// What a QPromise<void> holds in place of a value.
struct Unit
{
};

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <typename T>
class State
{
public:
    enum class Status { Pending, Fulfilled, Rejected };

    /// Fulfils a pending state; later outcomes are dropped. The waiting continuations are
    /// posted after the lock is released.
    void fulfill(Stored<T> value)
    {
        QVector<Waiting> waiting;
        {
            QMutexLocker lock(&m_mutex);
            if (m_status != Status::Pending) {
                return;
            }
            m_value.emplace(std::move(value));
            m_status = Status::Fulfilled;
            waiting.swap(m_waiting);
        }
        for (Waiting& entry : waiting) {
            post(entry.context, std::move(entry.run));
        }
    }

    void reject(std::exception_ptr error)
    {
        QVector<Waiting> waiting;
        {
            QMutexLocker lock(&m_mutex);
            if (m_status != Status::Pending) {
                return;
            }
            m_error = std::move(error);
            m_status = Status::Rejected;
            waiting.swap(m_waiting);
        }
        for (Waiting& entry : waiting) {
            post(entry.context, std::move(entry.run));
        }
    }

    /// Runs @p run on the calling thread once the state is settled, always later (from that
    /// thread's event loop), also when it is settled already.
    void onSettled(std::function<void()> run)
    {
        QPointer<QObject> context(threadContext());
        {
            QMutexLocker lock(&m_mutex);
            if (m_status == Status::Pending) {
                m_waiting.append({ context, std::move(run) });
                return;
            }
        }
        post(context, std::move(run));
    }

    Status status() const
    {
        QMutexLocker lock(&m_mutex);
        return m_status;
    }

    // Read only after the state settled (from a continuation): the outcome never changes then.
    const Stored<T>& value() const { return *m_value; }
    std::exception_ptr error() const { return m_error; }

    /// Settles this state as @p other settled.
    void adopt(const State& other)
    {
        if (other.status() == Status::Fulfilled) {
            fulfill(other.value());
        } else {
            reject(other.error());
        }
    }

private:
    struct Waiting
    {
        QPointer<QObject> context;
        std::function<void()> run;
    };

    mutable QMutex m_mutex;
    Status m_status = Status::Pending;
    std::optional<Stored<T>> m_value;
    std::exception_ptr m_error;
    QVector<Waiting> m_waiting;
};

/// The argument type of a one-argument handler (lambda, function object or function).
template <typename F>
struct HandlerArgument : HandlerArgument<decltype(&F::operator())>
{
};
template <typename C, typename R, typename A>
struct HandlerArgument<R (C::*)(A) const>
{
    using Type = std::decay_t<A>;
};
template <typename C, typename R, typename A>
struct HandlerArgument<R (C::*)(A)>
{
    using Type = std::decay_t<A>;
};
template <typename R, typename A>
struct HandlerArgument<R (*)(A)>
{
    using Type = std::decay_t<A>;
};

} // namespace QtPromise::detail
