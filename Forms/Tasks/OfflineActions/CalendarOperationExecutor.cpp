#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Transactions/OwnThread.h"
#include <LibCore/QPromise.h>

#include <memory>

namespace TasksUi {

namespace detail {

/// Holds the promise of one request until the request has ended; then deletes itself.
class OneWrapperToRuleThemAll : public QObject
{
public:
    LibCore::QPromise<void> promise;
};

} // namespace detail

namespace {

const QString CalendarSuffix = QStringLiteral("-Calendar");

} // namespace

QFuture<void> StartAsFuture(Kestrune::Environment::XIMSSAgent& agent, const RequestFactory& makeRequest)
{
    auto* wrapper = new detail::OneWrapperToRuleThemAll();
    const QFuture<void> future = wrapper->promise.future();
    // The request ends on the agent's thread; its outcome is handed to the wrapper's thread,
    // where the promise is reported: the failure then belongs to the thread that watches the
    // future (every taker waits for it through a watcher, never blocking).
    Transaction* transaction = makeRequest(wrapper, [wrapper](Transaction* finished) {
        const bool succeeded = finished->isSuccess();
        const TransactionErrorInfo error = succeeded ? TransactionErrorInfo() : TransactionErrorInfo(finished);
        onOwnThread(wrapper, [wrapper, succeeded, error]() {
            if (!succeeded) {
                SetPromiseException(wrapper->promise, error);
            }
            wrapper->promise.finish();
            wrapper->deleteLater();
        });
    });
    agent.startTransaction(transaction);
    return future;
}

namespace CalendarOperationExecutor {

QString CalendarName(const QString& folder)
{
    return EventTransactionExecutor::calendarHandle(folder, CalendarSuffix);
}

QFuture<void> Start(Kestrune::Environment::XIMSSAgent& agent, const QString& folder, RequestFactory makeOperation)
{
    // Shared by the steps' reports (on the threads that end the requests; the promise's
    // interface locks) and the end of the run.
    auto promise = std::make_shared<LibCore::QPromise<void>>();
    const QFuture<void> result = promise->future();
    EventTransactionExecutor::run(
        agent, folder, CalendarSuffix, makeOperation,
        [promise](Transaction* finished) {
            // A close answered "not found" says nothing of the change: another run of this
            // session closed the calendar first, and it is closed all the same.
            const bool closedBefore
                = dynamic_cast<Kestrune::Calendars::tran_CalendarClose*>(finished) && finished->responseCode() == 404;
            if (!finished->isSuccess() && !closedBefore) {
                SetPromiseException(*promise, finished);
            }
        },
        [promise](bool closed) {
            if (!closed) {
                // The account went before the run could end: nothing says the change was made.
                SetPromiseException(*promise, TransactionErrorInfo(499, QStringLiteral("calendarOperation")));
            }
            promise->finish();
        });
    return result;
}

} // namespace CalendarOperationExecutor

} // namespace TasksUi
