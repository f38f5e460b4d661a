#include "Tasks/OfflineActions/CalendarOperationExecutor.h"

#include "Agent/XIMSSAgent.h"
#include "Tasks/OfflineActions/CalendarRequests.h"
#include "Tasks/OfflineActions/QPromise.h"
#include "Tasks/OfflineActions/TaskExceptions.h"
#include "Types/Mail/Mailbox.h"

#include <QFutureWatcher>
#include <QPointer>

#include <memory>

namespace TasksUi {

namespace detail {

/// Holds the promise of one request until the request has ended; then deletes itself.
class OneWrapperToRuleThemAll : public QObject
{
public:
    QPromise<void> promise;
};

} // namespace detail

namespace {

/// Calls @p next on this thread once @p future has finished.
void whenFinished(const QFuture<void>& future, std::function<void(const QFuture<void>&)> next)
{
    auto* watcher = new QFutureWatcher<void>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, next = std::move(next)]() {
        next(watcher->future());
        watcher->deleteLater();
    });
    watcher->setFuture(future);
}

/// Keeps the failure of the finished request @p name on @p promise (the first one stays).
void recordFailure(QPromise<void>& promise, const QFuture<void>& step, const QString& name)
{
    if (!step.isCanceled()) {
        return;
    }
    try {
        QFuture<void>(step).waitForFinished();
        // Cancelled without a failure: the request was dropped before it ended.
        promise.setException(Exceptions::XimssOperationException(TransactionErrorInfo(499, name)));
    } catch (const QException& error) {
        promise.setException(error);
    }
}

} // namespace

QFuture<void> StartAsFuture(Kestrune::Environment::XIMSSAgent& agent, const RequestFactory& makeRequest)
{
    auto* wrapper = new detail::OneWrapperToRuleThemAll();
    const QFuture<void> future = wrapper->promise.future();
    Transaction* transaction = makeRequest(wrapper, [wrapper](Transaction* finished) {
        if (!finished->isSuccess()) {
            SetPromiseException(wrapper->promise, finished);
        }
        wrapper->promise.finish();
        wrapper->deleteLater();
    });
    agent.startTransaction(transaction);
    return future;
}

namespace CalendarOperationExecutor {

QString CalendarName(const QString& folder)
{
    return Kestrune::Mail::Mailbox::fetchViewName(folder) + QStringLiteral("-Calendar");
}

QFuture<void> Start(Kestrune::Environment::XIMSSAgent& agent, const QString& folder, RequestFactory makeOperation)
{
    const QString calendar = CalendarName(folder);
    auto promise = std::make_shared<QPromise<void>>();
    const QFuture<void> result = promise->future();
    QPointer<Kestrune::Environment::XIMSSAgent> guardedAgent(&agent);
    const auto close = [promise, guardedAgent, calendar](const QFuture<void>& operation) {
        recordFailure(*promise, operation, QStringLiteral("calendarOperation"));
        if (!guardedAgent) {
            promise->finish();
            return;
        }
        whenFinished(StartAsFuture(*guardedAgent,
                         [calendar](QObject* receiver, Transaction::FinishCallback finish) {
                             return new tran_CalendarClose(calendar, receiver, std::move(finish));
                         }),
            [promise](const QFuture<void>& closed) {
                recordFailure(*promise, closed, QStringLiteral("calendarClose"));
                promise->finish();
            });
    };
    whenFinished(StartAsFuture(agent,
                     [folder, calendar](QObject* receiver, Transaction::FinishCallback finish) {
                         return new tran_CalendarOpen(folder, calendar, receiver, std::move(finish));
                     }),
        [promise, guardedAgent, makeOperation = std::move(makeOperation), close](const QFuture<void>& opened) {
            recordFailure(*promise, opened, QStringLiteral("calendarOpen"));
            if (!guardedAgent) {
                promise->finish();
                return;
            }
            whenFinished(StartAsFuture(*guardedAgent, makeOperation), close);
        });
    return result;
}

} // namespace CalendarOperationExecutor

} // namespace TasksUi
