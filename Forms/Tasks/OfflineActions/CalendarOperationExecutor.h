#pragma once

// Calendar requests as futures. StartAsFuture starts one request on the account's agent and
// gives a future that ends when the request has: clean on success, cancelled with the typed
// failure of TaskExceptions.h otherwise. CalendarOperationExecutor::Start opens a task list as
// a calendar, runs one operation on it and closes it, always all three in this order, each
// after the one before has ended; its future holds the first failure of the three. The run
// itself is the calendar core's (EventTransactionExecutor::run()), under the task lists' own
// calendar name.
//
// A transaction runs its finish callback only while its receiver exists, so requests are
// handed over as a function that builds them for a given receiver and callback.
//
// Threads: call on a thread with an event loop (the GUI thread); the steps of a run start
// from there, and StartAsFuture's future is reported there (its request's end is handed
// over to it), so it finishes only while that loop runs. The futures may be watched from
// any thread.

#include "Calendar/Commands/EventTransactionExecutor.h"
#include "Transactions/Transaction.h"

#include <QFuture>
#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace TasksUi {

/// Builds a request that reports to @p receiver through @p finish.
using RequestFactory = EventTransactionExecutor::RequestFactory;

QFuture<void> StartAsFuture(Kestrune::Environment::XIMSSAgent& agent, const RequestFactory& makeRequest);

namespace CalendarOperationExecutor {

/// The name under which the task list @p folder is opened as a calendar: its view name
/// followed by "-Calendar". Operations are addressed to it.
QString CalendarName(const QString& folder);

/// Opens @p folder as a calendar, runs the request @p makeOperation builds, closes the
/// calendar. Returns at once. The agent must outlive the run.
QFuture<void> Start(Kestrune::Environment::XIMSSAgent& agent, const QString& folder, RequestFactory makeOperation);

} // namespace CalendarOperationExecutor

} // namespace TasksUi
