#pragma once

// A small promise for work that ends later on the same (GUI) thread: server commands,
// transfers. It covers what the client needs of a promise library: settle once, chain with
// then() and fail(), combine with all(), and wait() while the event loop keeps running.
//
// A promise carries no value: the work either succeeds or fails with an exception object
// (std::exception_ptr). Handlers run from the event loop, never inside resolve() or
// reject(), and in the order they were added. Not thread-safe: settle, chain and wait on
// the thread that made the promise.

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVector>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace LibCore {

class Promise
{
public:
    enum class State { Pending, Fulfilled, Rejected };
    using Resolve = std::function<void()>;
    using Reject = std::function<void(std::exception_ptr)>;

    /// Runs @p executor at once with the two settling functions; the first call wins.
    explicit Promise(const std::function<void(const Resolve&, const Reject&)>& executor)
        : d(std::make_shared<Data>())
    {
        // The settling functions keep the state alive: work may end after every copy of the
        // promise itself is gone, and what was chained on it must still run.
        const std::shared_ptr<Data> data = d;
        executor([data]() { settle(data, State::Fulfilled, nullptr); },
            [data](std::exception_ptr error) { settle(data, State::Rejected, std::move(error)); });
    }

    static Promise resolved()
    {
        return Promise([](const Resolve& resolve, const Reject&) { resolve(); });
    }
    static Promise rejected(std::exception_ptr error)
    {
        return Promise([error](const Resolve&, const Reject& reject) { reject(error); });
    }
    template <typename E>
    static Promise rejected(const E& error)
    {
        return rejected(std::make_exception_ptr(error));
    }

    State state() const { return d->state; }
    bool isPending() const { return d->state == State::Pending; }
    bool isFulfilled() const { return d->state == State::Fulfilled; }
    bool isRejected() const { return d->state == State::Rejected; }
    std::exception_ptr error() const { return d->error; }

    /// A promise of what @p onFulfilled returns (nothing, or a promise to follow): it fails
    /// when the handler throws, and passes a rejection on untouched.
    template <typename F>
    Promise then(F onFulfilled) const
    {
        return chain([onFulfilled](const Promise& self) -> Promise {
            if (!self.isFulfilled())
                return Promise::rejected(self.error());
            if constexpr (std::is_same_v<std::invoke_result_t<F>, Promise>) {
                return onFulfilled();
            } else {
                onFulfilled();
                return Promise::resolved();
            }
        });
    }

    /// Handles a rejection whose exception is an @p E (by reference); other rejections pass on.
    template <typename E>
    Promise fail(std::function<void(const E&)> onRejected) const
    {
        return chain([onRejected](const Promise& self) -> Promise {
            if (self.isFulfilled())
                return Promise::resolved();
            try {
                std::rethrow_exception(self.error());
            } catch (const E& error) {
                onRejected(error);
                return Promise::resolved();
            } catch (...) {
                return Promise::rejected(std::current_exception());
            }
        });
    }

    /// Runs @p handler once the promise settled either way; the result keeps this outcome.
    Promise finally(std::function<void()> handler) const
    {
        return chain([handler](const Promise& self) -> Promise {
            handler();
            return self;
        });
    }

    /// Fulfilled when every promise is (at once for none); rejected with the first rejection.
    static Promise all(const QVector<Promise>& promises)
    {
        if (promises.isEmpty())
            return resolved();
        return Promise([promises](const Resolve& resolve, const Reject& reject) {
            auto remaining = std::make_shared<int>(promises.size());
            for (const Promise& promise : promises) {
                promise.onSettled([remaining, resolve, reject](const Promise& self) {
                    if (self.isRejected())
                        reject(self.error());
                    else if (--*remaining == 0)
                        resolve();
                });
            }
        });
    }

    /// Processes events until the promise has settled and its handlers have run. Whatever the
    /// event loop runs meanwhile (other slots, deferred deletions) runs here too: callers
    /// must not hold on to objects that may go away.
    const Promise& wait() const
    {
        if (isPending() || d->pendingDispatch) {
            QEventLoop loop;
            auto done = std::make_shared<bool>(false);
            QPointer<QEventLoop> guard(&loop);
            onSettled([done, guard](const Promise&) {
                *done = true;
                if (guard)
                    guard->quit();
            });
            if (!*done)
                loop.exec(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return *this;
    }

private:
    struct Data
    {
        State state = State::Pending;
        std::exception_ptr error;
        QVector<std::function<void(const Promise&)>> handlers;
        bool pendingDispatch = false;
    };

    explicit Promise(std::shared_ptr<Data> data)
        : d(std::move(data))
    {
    }

    static void settle(const std::shared_ptr<Data>& data, State state, std::exception_ptr error)
    {
        if (!data || data->state != State::Pending)
            return;
        data->state = state;
        data->error = std::move(error);
        dispatch(data);
    }

    static void dispatch(const std::shared_ptr<Data>& data)
    {
        if (data->handlers.isEmpty() || data->pendingDispatch)
            return;
        data->pendingDispatch = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [data]() {
            data->pendingDispatch = false;
            const auto handlers = std::move(data->handlers);
            data->handlers.clear();
            for (const auto& handler : handlers)
                handler(Promise(data));
        });
    }

    void onSettled(std::function<void(const Promise&)> handler) const
    {
        d->handlers.append(std::move(handler));
        if (d->state != State::Pending)
            dispatch(d);
    }

    Promise chain(std::function<Promise(const Promise&)> next) const
    {
        auto resultData = std::make_shared<Data>();
        onSettled([resultData, next](const Promise& self) {
            Promise following = Promise::resolved();
            try {
                following = next(self);
            } catch (...) {
                settle(resultData, State::Rejected, std::current_exception());
                return;
            }
            following.onSettled(
                [resultData](const Promise& outcome) { settle(resultData, outcome.state(), outcome.error()); });
        });
        return Promise(resultData);
    }

    std::shared_ptr<Data> d;
};

} // namespace LibCore
