#pragma once

// The promise side of a QFuture, for work that ends on another thread or later on this one:
// the task module's offline actions, calendar requests and database jobs, and the chat
// operations. Futures taken from it may be watched from any thread.

#include <QException>
#include <QFuture>
#include <QFutureInterface>

#include <utility>

namespace LibCore {

template <typename T>
class QPromise
{
public:
    /// Neither started nor running: a future taken now is neither started nor finished.
    QPromise() = default;
    QPromise(const QPromise&) = delete;
    QPromise& operator=(const QPromise&) = delete;

    /// An unfinished promise cancels its future and reports it finished, so that nobody
    /// waits on it for ever.
    ~QPromise()
    {
        if (!m_interface.isFinished()) {
            m_interface.cancel();
            m_interface.reportFinished();
        }
    }

    QFuture<T> future() const { return const_cast<QFutureInterface<T>&>(m_interface).future(); }

    /// Records @p error and cancels the future; the first recorded failure stays, later ones
    /// (and any after the future finished) are dropped.
    void setException(const QException& error) { m_interface.reportException(error); }

    template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>>
    void addResult(const U& value)
    {
        m_interface.reportResult(value);
    }

    /// Reports the future finished, whether or not a failure was recorded before.
    void finish()
    {
        if (!m_interface.isStarted()) {
            m_interface.reportStarted();
        }
        m_interface.reportFinished();
    }

    bool isFinished() const { return m_interface.isFinished(); }

    /// The interface behind the future, for reporting a failure built elsewhere.
    QFutureInterface<T>& futureInterface() { return m_interface; }

private:
    QFutureInterface<T> m_interface;
};

} // namespace LibCore
