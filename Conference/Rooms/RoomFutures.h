#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QFutureInterface>
#include <QString>
#include <QTimer>

namespace RoomFutures {

/// A future already finished and cancelled, with no result: "not supported".
inline QFuture<QString> cancelled()
{
    QFutureInterface<QString> future;
    future.reportStarted();
    future.reportCanceled();
    future.reportFinished();
    return future.future();
}

/// A future that receives @p value on the next turn of the GUI event loop (a zero-delay
/// timer of @p context, or of the application without one).
inline QFuture<QString> later(const QString& value, QObject* context = nullptr)
{
    QFutureInterface<QString> future;
    future.reportStarted();
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(), [future, value]() mutable {
        future.reportResult(value);
        future.reportFinished();
    });
    return future.future();
}

} // namespace RoomFutures
