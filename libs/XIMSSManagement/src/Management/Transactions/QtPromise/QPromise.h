#pragma once

// QtPromise: typed promises for the asynchronous results of the chat subsystems.
//
// A QtPromise::QPromise<T> settles once, fulfilled with a T or rejected with an exception
// object, and chains: then() (a handler may return a value, a QtPromise::QPromise or a QFuture,
// which is followed), fail() for one exception type, finally(), each() over a sequence, and
// QtPromise::all(). It is made from a QFuture (a cancelled future rejects with
// QPromiseCanceledException; a future that carries an exception rejects with it), from a value,
// or with a constructor that hands its executor the resolve and reject functions.
//
// Continuations always run later, from the event loop of the thread that attached them, never
// inside resolve(), reject() or the attaching call, handed over through laterOnOwnThread(); a
// promise may be settled from any thread.
// It is not Qt's own QPromise: the namespace is always written out.

#include "Transactions/QtPromise/QPromiseState_p.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QException>
#include <QFuture>
#include <QFutureWatcher>
#include <QVector>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace QtPromise {

/// The rejection of a promise made from a cancelled QFuture.
class QPromiseCanceledException : public QException
{
public:
    void raise() const override { throw *this; }
    QPromiseCanceledException* clone() const override { return new QPromiseCanceledException(*this); }
};

/// The rejection of reject() called without a reason.
class QPromiseUndefinedException : public QException
{
public:
    void raise() const override { throw *this; }
    QPromiseUndefinedException* clone() const override { return new QPromiseUndefinedException(*this); }
};

template <typename T>
class QPromise;

template <typename T>
class QPromiseResolve
{
public:
    explicit QPromiseResolve(std::shared_ptr<detail::State<T>> state)
        : m_state(std::move(state))
    {
    }
    template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>>
    void operator()(const U& value) const
    {
        m_state->fulfill(value);
    }
    template <typename U = T, typename = std::enable_if_t<std::is_void_v<U>>>
    void operator()() const
    {
        m_state->fulfill(detail::Unit());
    }

private:
    std::shared_ptr<detail::State<T>> m_state;
};

template <typename T>
class QPromiseReject
{
public:
    explicit QPromiseReject(std::shared_ptr<detail::State<T>> state)
        : m_state(std::move(state))
    {
    }
    void operator()(std::exception_ptr error) const { m_state->reject(std::move(error)); }
    template <typename E, typename = std::enable_if_t<!std::is_same_v<std::decay_t<E>, std::exception_ptr>>>
    void operator()(const E& error) const
    {
        m_state->reject(std::make_exception_ptr(error));
    }
    void operator()() const { m_state->reject(std::make_exception_ptr(QPromiseUndefinedException())); }

private:
    std::shared_ptr<detail::State<T>> m_state;
};

namespace detail {

template <typename R>
struct PromiseOf
{
    using Type = QPromise<R>;
};
template <typename U>
struct PromiseOf<QPromise<U>>
{
    using Type = QPromise<U>;
};
template <typename U>
struct PromiseOf<QFuture<U>>
{
    using Type = QPromise<U>;
};

template <typename R>
struct IsPromiseOrFuture : std::false_type
{
};
template <typename U>
struct IsPromiseOrFuture<QPromise<U>> : std::true_type
{
};
template <typename U>
struct IsPromiseOrFuture<QFuture<U>> : std::true_type
{
};

template <typename T>
std::shared_ptr<State<T>> stateOf(const QPromise<T>& promise);

/// Settles @p target from what a handler returned: a value at once, a promise or future
/// when it settles.
template <typename U, typename R>
void settleFrom(const std::shared_ptr<State<U>>& target, R&& result);

/// Calls a fulfilment handler with the value, or without it when it takes none.
template <typename T, typename F>
decltype(auto) callWithValue(F& handler, const State<T>& state)
{
    if constexpr (std::is_void_v<T> || std::is_invocable_v<F&>) {
        return handler();
    } else {
        return handler(state.value());
    }
}

template <typename T, typename F, typename = void>
struct FulfilmentResult
{
    using Type = std::invoke_result_t<F&>;
};
template <typename T, typename F>
struct FulfilmentResult<T, F, std::enable_if_t<!std::is_void_v<T> && !std::is_invocable_v<F&>>>
{
    using Type = std::invoke_result_t<F&, const T&>;
};

} // namespace detail

template <typename T>
class QPromise
{
public:
    using Type = T;

    /// Runs @p executor at once with a resolve function and, when it takes two arguments, a
    /// reject function; an exception thrown by it rejects the promise.
    template <typename F,
        typename = std::enable_if_t<
            std::is_invocable_v<F&,
                const QPromiseResolve<
                    T>&> || std::is_invocable_v<F&, const QPromiseResolve<T>&, const QPromiseReject<T>&>>>
    explicit QPromise(F executor)
        : d(std::make_shared<detail::State<T>>())
    {
        const QPromiseResolve<T> resolve(d);
        const QPromiseReject<T> reject(d);
        try {
            if constexpr (std::is_invocable_v<F&, const QPromiseResolve<T>&, const QPromiseReject<T>&>) {
                executor(resolve, reject);
            } else {
                executor(resolve);
            }
        } catch (...) {
            reject(std::current_exception());
        }
    }

    template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>>
    static QPromise resolve(const U& value)
    {
        auto state = std::make_shared<detail::State<T>>();
        state->fulfill(value);
        return QPromise(state);
    }
    template <typename U = T, typename = std::enable_if_t<std::is_void_v<U>>>
    static QPromise resolve()
    {
        auto state = std::make_shared<detail::State<T>>();
        state->fulfill(detail::Unit());
        return QPromise(state);
    }
    template <typename E>
    static QPromise reject(const E& error)
    {
        auto state = std::make_shared<detail::State<T>>();
        if constexpr (std::is_same_v<std::decay_t<E>, std::exception_ptr>) {
            state->reject(error);
        } else {
            state->reject(std::make_exception_ptr(error));
        }
        return QPromise(state);
    }

    bool isPending() const { return d->status() == detail::State<T>::Status::Pending; }
    bool isFulfilled() const { return d->status() == detail::State<T>::Status::Fulfilled; }
    bool isRejected() const { return d->status() == detail::State<T>::Status::Rejected; }

    /// The promise of what @p onFulfilled returns (a value, nothing, a promise or a future,
    /// followed until it settles). A rejection passes on untouched; a handler that throws
    /// rejects the result with what it threw.
    template <typename F>
    auto then(F onFulfilled) const
    {
        using R = typename detail::FulfilmentResult<T, F>::Type;
        using Next = typename detail::PromiseOf<std::decay_t<R>>::Type;
        using U = typename Next::Type;
        auto next = std::make_shared<detail::State<U>>();
        auto self = d;
        d->onSettled([self, next, onFulfilled]() mutable {
            if (self->status() == detail::State<T>::Status::Rejected) {
                next->reject(self->error());
                return;
            }
            try {
                if constexpr (std::is_void_v<R>) {
                    detail::callWithValue(onFulfilled, *self);
                    next->fulfill(detail::Unit());
                } else {
                    detail::settleFrom(next, detail::callWithValue(onFulfilled, *self));
                }
            } catch (...) {
                next->reject(std::current_exception());
            }
        });
        return Next(next);
    }

    /// Handles a rejection whose exception is of the type @p onRejected takes (by const
    /// reference), or any rejection for a handler without argument. What the handler returns
    /// (a T, a promise or future of T; nothing for QPromise<void>) fulfils the result; other
    /// rejections and a fulfilment pass on untouched.
    template <typename F>
    QPromise<T> fail(F onRejected) const
    {
        auto next = std::make_shared<detail::State<T>>();
        auto self = d;
        d->onSettled([self, next, onRejected]() mutable {
            if (self->status() == detail::State<T>::Status::Fulfilled) {
                next->adopt(*self);
                return;
            }
            const auto handle = [&next](auto&& call) {
                using R = decltype(call());
                try {
                    if constexpr (std::is_void_v<R>) {
                        call();
                        next->fulfill(detail::Stored<T>());
                    } else {
                        detail::settleFrom(next, call());
                    }
                } catch (...) {
                    next->reject(std::current_exception());
                }
            };
            if constexpr (std::is_invocable_v<F&>) {
                handle([&]() { return onRejected(); });
            } else {
                using E = typename detail::HandlerArgument<F>::Type;
                try {
                    std::rethrow_exception(self->error());
                } catch (const E& error) {
                    handle([&]() { return onRejected(error); });
                } catch (...) {
                    next->reject(std::current_exception());
                }
            }
        });
        return QPromise<T>(next);
    }

    /// Runs @p handler once this promise settled either way; the result keeps this outcome,
    /// unless the handler throws or returns a promise that rejects, whose reason it takes.
    template <typename F>
    QPromise<T> finally(F handler) const
    {
        auto next = std::make_shared<detail::State<T>>();
        auto self = d;
        d->onSettled([self, next, handler]() mutable {
            try {
                using R = std::invoke_result_t<F&>;
                if constexpr (std::is_void_v<R>) {
                    handler();
                    next->adopt(*self);
                } else {
                    using Waited = typename detail::PromiseOf<std::decay_t<R>>::Type;
                    auto waited = std::make_shared<detail::State<typename Waited::Type>>();
                    detail::settleFrom(waited, handler());
                    waited->onSettled([waited, self, next]() {
                        if (waited->status() == detail::State<typename Waited::Type>::Status::Rejected) {
                            next->reject(waited->error());
                        } else {
                            next->adopt(*self);
                        }
                    });
                }
            } catch (...) {
                next->reject(std::current_exception());
            }
        });
        return QPromise<T>(next);
    }

    /// For a sequence T: calls @p handler with each element, and its index when it takes two
    /// arguments, in order; the result is fulfilled with the same sequence.
    template <typename F>
    QPromise<T> each(F handler) const
    {
        return then([handler](const T& values) mutable {
            int index = 0;
            for (const auto& value : values) {
                if constexpr (std::is_invocable_v<F&, decltype(value), int>) {
                    handler(value, index);
                } else {
                    handler(value);
                }
                ++index;
            }
            return values;
        });
    }

    /// Processes events until this promise has settled (for tests and one-off tools; code on
    /// the GUI thread chains instead).
    const QPromise& wait() const
    {
        while (isPending()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return *this;
    }

private:
    template <typename>
    friend class QPromise;
    template <typename U>
    friend std::shared_ptr<detail::State<U>> detail::stateOf(const QPromise<U>& promise);

    explicit QPromise(std::shared_ptr<detail::State<T>> state)
        : d(std::move(state))
    {
    }

    std::shared_ptr<detail::State<T>> d;
};

/// A promise of @p future's result, settled when the future finishes: fulfilled with its
/// result (T() when it reported none), rejected with its exception, or with
/// QPromiseCanceledException when it was cancelled. Watched from the calling thread.
template <typename T>
QPromise<T> resolve(QFuture<T> future)
{
    return QPromise<T>([future](const QPromiseResolve<T>& resolve, const QPromiseReject<T>& reject) {
        const auto take = [resolve, reject](QFuture<T> finished) {
            try {
                finished.waitForFinished(); // rethrows an exception the future carries
            } catch (...) {
                reject(std::current_exception());
                return;
            }
            if (finished.isCanceled()) {
                reject(QPromiseCanceledException());
            } else if constexpr (std::is_void_v<T>) {
                resolve();
            } else {
                resolve(finished.resultCount() > 0 ? finished.result() : T());
            }
        };
        if (future.isFinished()) {
            take(future);
            return;
        }
        auto* watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, take]() {
            take(watcher->future());
            watcher->deleteLater();
        });
        watcher->setFuture(future);
    });
}

template <typename T>
QPromise<T> resolve(QPromise<T> promise)
{
    return promise;
}

/// A promise fulfilled with @p value.
template <typename T, typename = std::enable_if_t<!detail::IsPromiseOrFuture<std::decay_t<T>>::value>>
QPromise<std::decay_t<T>> resolve(T&& value)
{
    return QPromise<std::decay_t<T>>::resolve(std::forward<T>(value));
}

inline QPromise<void> resolve()
{
    return QPromise<void>::resolve();
}

/// Fulfilled with the values of all @p promises in their order once every one is fulfilled
/// (at once for none); rejected with the first rejection.
template <typename T, template <typename...> class Sequence>
auto all(const Sequence<QPromise<T>>& promises)
{
    using Values = std::conditional_t<std::is_void_v<T>, void, QVector<detail::Stored<T>>>;
    return QPromise<Values>([promises](const QPromiseResolve<Values>& resolve, const QPromiseReject<Values>& reject) {
        const int count = promises.size();
        if (count == 0) {
            if constexpr (std::is_void_v<T>) {
                resolve();
            } else {
                resolve(QVector<T>());
            }
            return;
        }
        struct Gather
        {
            QVector<detail::Stored<T>> values;
            int remaining = 0;
        };
        auto gather = std::make_shared<Gather>();
        gather->values.resize(count);
        gather->remaining = count;
        int index = 0;
        for (const QPromise<T>& promise : promises) {
            auto state = detail::stateOf(promise);
            state->onSettled([state, gather, index, resolve, reject]() {
                if (state->status() == detail::State<T>::Status::Rejected) {
                    reject(state->error());
                    return;
                }
                gather->values[index] = state->value();
                if (--gather->remaining == 0) {
                    if constexpr (std::is_void_v<T>) {
                        resolve();
                    } else {
                        resolve(gather->values);
                    }
                }
            });
            ++index;
        }
    });
}

namespace detail {

template <typename T>
std::shared_ptr<State<T>> stateOf(const QPromise<T>& promise)
{
    return promise.d;
}

template <typename U, typename R>
void settleFrom(const std::shared_ptr<State<U>>& target, R&& result)
{
    using Result = std::decay_t<R>;
    if constexpr (std::is_same_v<Result, QPromise<U>>) {
        auto source = stateOf(result);
        source->onSettled([source, target]() { target->adopt(*source); });
    } else if constexpr (std::is_same_v<Result, QFuture<U>>) {
        settleFrom(target, QtPromise::resolve(QFuture<U>(result)));
    } else {
        target->fulfill(Stored<U>(std::forward<R>(result)));
    }
}

} // namespace detail

} // namespace QtPromise
