#pragma once

// A continuation of a future on a receiver's thread, bound to the receiver's life: the one
// way the GUI modules (tasks, chat actions) go on from a future without QtPromise chains.

#include <QException>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <type_traits>

namespace Futures {

/// Runs @p onResult with the future's first result (no argument for a void future), or
/// @p onFailure with its failure (null for a future cancelled or ended without a result), on
/// @p context's thread while @p context lives; nothing runs once it is gone.
template <typename T, typename OnResult, typename OnFailure>
void Then(const QFuture<T>& future, QObject* context, OnResult onResult, OnFailure onFailure)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, onResult, onFailure]() {
        QFuture<T> done = watcher->future();
        watcher->deleteLater();
        try {
            done.waitForFinished();
            if constexpr (std::is_void_v<T>) {
                if (done.isCanceled()) {
                    onFailure(nullptr);
                } else {
                    onResult();
                }
            } else {
                if (done.resultCount() == 0) {
                    onFailure(nullptr);
                } else {
                    onResult(done.result());
                }
            }
        } catch (const QException& error) {
            onFailure(&error);
        } catch (...) {
            onFailure(nullptr);
        }
    });
    watcher->setFuture(future);
}

} // namespace Futures
