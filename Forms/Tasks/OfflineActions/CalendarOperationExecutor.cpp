#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Transactions/OwnThread.h"
#include <LibCore/QPromise.h>

#include <QFutureWatcher>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

namespace {

/// The runs of one account on one calendar name go one after another: the first run's close
/// would close the calendar under a second run that found it open (its open answered "already
/// opened"), whose operation then failed with "calendar is not opened".
struct CalendarQueue
{
    QPointer<Kestrune::Environment::XIMSSAgent> agent;
    QString calendar;
    /// The end of the last run given, the one a new run waits for.
    QFuture<void> last;
};

/// The queues with a run under way or waiting. GUI thread only (Start() is called there).
std::vector<CalendarQueue>& calendarQueues()
{
    static std::vector<CalendarQueue> queues;
    return queues;
}

/// The end of the run before a new one on @p calendar of @p agent; the new run's end
/// @p next is the one the run after it waits for.
QFuture<void> takeTurn(Kestrune::Environment::XIMSSAgent& agent, const QString& calendar, const QFuture<void>& next)
{
    std::vector<CalendarQueue>& queues = calendarQueues();
    // Queues whose last run has ended, or whose account went, are done with.
    queues.erase(std::remove_if(queues.begin(), queues.end(),
                     [](const CalendarQueue& queue) { return !queue.agent || queue.last.isFinished(); }),
        queues.end());
    for (CalendarQueue& queue : queues) {
        if (queue.agent == &agent && queue.calendar == calendar) {
            return std::exchange(queue.last, next);
        }
    }
    queues.push_back(CalendarQueue { &agent, calendar, next });
    return QFuture<void>();
}

/// Runs open, operation and close now; the run's end is reported on @p promise.
void runNow(Kestrune::Environment::XIMSSAgent& agent, const QString& folder, const RequestFactory& makeOperation,
    const std::shared_ptr<LibCore::QPromise<void>>& promise);

} // namespace

QFuture<void> Start(Kestrune::Environment::XIMSSAgent& agent, const QString& folder, RequestFactory makeOperation)
{
    // Shared by the steps' reports (on the threads that end the requests; the promise's
    // interface locks) and the end of the run.
    auto promise = std::make_shared<LibCore::QPromise<void>>();
    const QFuture<void> result = promise->future();
    const QFuture<void> before = takeTurn(agent, CalendarName(folder), result);
    if (!before.isFinished()) {
        // Started once the run before has ended, whatever its outcome.
        QPointer<Kestrune::Environment::XIMSSAgent> account(&agent);
        auto* watcher = new QFutureWatcher<void>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
            [watcher, account, folder, makeOperation = std::move(makeOperation), promise]() {
                watcher->deleteLater();
                if (!account) {
                    SetPromiseException(*promise, TransactionErrorInfo(499, QStringLiteral("calendarOperation")));
                    promise->finish();
                    return;
                }
                runNow(*account, folder, makeOperation, promise);
            });
        watcher->setFuture(before);
        return result;
    }
    runNow(agent, folder, makeOperation, promise);
    return result;
}

namespace {

void runNow(Kestrune::Environment::XIMSSAgent& agent, const QString& folder, const RequestFactory& makeOperation,
    const std::shared_ptr<LibCore::QPromise<void>>& promise)
{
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
}

} // namespace

} // namespace CalendarOperationExecutor

} // namespace TasksUi
