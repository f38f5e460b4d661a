#pragma once

// Runs one job on a thread pool (the task module's and the chat database's workers) and hands its outcome back as a
// QFuture: the job's value, or the QException it threw (stored with its exact class). Without a pool the future comes
// back cancelled and finished, with no result.

#include <QException>
#include <QFuture>
#include <QFutureInterface>
#include <QRunnable>
#include <QThreadPool>

#include <type_traits>
#include <utility>

namespace LibCore {

template <typename F>
auto RunOnPool(QThreadPool* pool, F job) -> QFuture<std::invoke_result_t<F>>
{
    using R = std::invoke_result_t<F>;
    QFutureInterface<R> promise;
    promise.reportStarted();
    QFuture<R> future = promise.future();
    if (!pool) {
        promise.cancel();
        promise.reportFinished();
        return future;
    }
    pool->start(QRunnable::create([promise, job = std::move(job)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                job();
            } else {
                promise.reportResult(job());
            }
        } catch (const QException& error) {
            promise.reportException(error);
        } catch (...) {
            promise.reportException(QUnhandledException());
        }
        promise.reportFinished();
    }),
        0);
    return future;
}

} // namespace LibCore
