/*
 * Declines a task, either one already stored in a list or an incoming request that the payload
 * describes. Creation takes a stored task out of the views; exec() then picks one of two paths by
 * the payload's variant, and each path gives a future that exec() watches. An incoming request is
 * answered with a single request, while a stored task is first fetched and then declined in an
 * open, decline and close run. Success drops the database row; failure puts the view change back
 * and passes the exception on.
 */
#include "Forms/Tasks/OfflineActions/DeclineAction.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Parsing/TaskSerializable.h"

#include <QFutureWatcher>
#include <QUuid>

namespace TasksUi {

namespace {

// Gives a future that has already ended with the error. Reporting an exception also marks the
// future as cancelled, which is what exec() tests to tell failure from success.
QFuture<void> failed(const QException& error)
{
    QFutureInterface<void> out;
    out.reportStarted();
    out.reportException(error);
    out.reportFinished();
    return out.future();
}

QFuture<void> offline(const QString& request)
{
    return failed(Exceptions::XimssOperationException(TransactionErrorInfo(404, request)));
}

} // namespace

// The uuid has to be set before construction, because the constructor hands it to the base class.
// A uuid that is already there is kept.
std::unique_ptr<DeclineAction> DeclineAction::Create(TaskActionHost& host, DeclineActionPayload payload)
{
    if (payload.uuid.isEmpty()) {
        payload.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    auto action = std::make_unique<DeclineAction>(host, std::move(payload));
    action->applyViewFirst();
    return action;
}

// The base reads payload.uuid before the payload is moved. The variant is then read from
// m_payload, not from the moved parameter, so m_payload must be declared before m_existing.
DeclineAction::DeclineAction(TaskActionHost& host, DeclineActionPayload payload)
    : ITaskOfflineAction(payload.uuid, QStringLiteral("TasksUi::DeclineAction"))
    , m_host(host)
    , m_payload(std::move(payload))
    , m_table(host.declineActionDatabaseProvider().lock())
    , m_existing(std::holds_alternative<DeclineExistingObjectData>(m_payload.object))
{
    infoln(QStringLiteral("Constructed!"), TASK_ACTION_LOC);
}

DeclineAction::~DeclineAction() = default;

void DeclineAction::cancel()
{
}

void DeclineAction::applyViewFirst()
{
    // Only the stored-object payload names a mailbox and a message UID to remove. The std::get
    // below would throw for an incoming request.
    if (!m_existing) {
        return;
    }
    const auto& stored = std::get<DeclineExistingObjectData>(m_payload.object);
    applyViewChange(m_host.removeViewFirst(stored.mailbox, stored.uid));
}

void DeclineAction::saveToDatabase()
{
    storeRow(m_table, m_payload);
}

void DeclineAction::removeFromDatabase()
{
    dropRow(m_table, m_payload);
}

void DeclineAction::exec()
{
    infoln(QStringLiteral("Executing..."), TASK_ACTION_LOC);
    const QFuture<void> work = m_existing ? doDeclineAccepted() : doDeclineProposed();
    // The watcher is a child of the action: destroyed with it, it reports nothing to a gone action.
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher]() {
        watcher->deleteLater();
        const QFuture<void> outcome = watcher->future();
        if (!outcome.isCanceled()) {
            removeFromDatabase();
            finish();
            return;
        }
        // The view change is undone before finish(), so whoever reacts to the end of the action
        // finds the task restored. The database row is not dropped on this path.
        revertViewFirst();
        try {
            // Does not block, as the future has ended; it is called to rethrow the stored
            // exception. The 499 error is reached only when the future was cancelled without one.
            QFuture<void>(outcome).waitForFinished();
            setException(
                Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("calendarDecline"))));
        } catch (const QException& error) {
            setException(error);
        }
        finish();
    });
    // Set after the connect, so the end is not missed even when offline() returned a future that
    // had already finished.
    watcher->setFuture(work);
}

QFuture<void> DeclineAction::doDeclineProposed()
{
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    if (!agent) {
        return offline(QStringLiteral("calendarDecline"));
    }
    const auto& request = std::get<DeclineIncomingRequestData>(m_payload.object);
    Tasks::Task task;
    task.taskUid = request.itemUid;
    task.subject = request.subject;
    // The stamp of this answer (see the accept).
    task.dtStamp = QDateTime::currentDateTimeUtc();
    Tasks::Method method = Tasks::Method::Request;
    // The roles depend on who organises the task. When a counter proposal is declined, this
    // account is the organizer and the proposing user the only participant; otherwise the user
    // named in the request is the organizer and no participant is listed.
    if (request.isCounterDecline) {
        task.organizer = Tasks::User { agent->peer(), agent->displayName() };
        task.participants << Kestrune::Calendars::Attendee(Kestrune::Mail::Address(request.userName, request.realName));
        method = Tasks::Method::Counter;
    } else {
        task.organizer = Tasks::User { request.userName, request.realName };
    }
    const QString comment = m_payload.comment.value_or(QString());
    // Sent on its own with an empty calendar name: the request lies in no calendar, so there is
    // nothing to open or close around it.
    return StartAsFuture(*agent, [task, method, comment](QObject* receiver, Transaction::FinishCallback finish) {
        return new Kestrune::Calendars::tran_CalendarDecline(
            QString(), Tasks::TaskSerializable(task, method), true, comment, receiver, std::move(finish));
    });
}

QFuture<void> DeclineAction::doDeclineAccepted()
{
    // Shared because it is finished by callbacks that run after this function has returned. Each
    // path through them has to end in reportFinished(), or the watcher in exec() would never fire.
    auto result = std::make_shared<QFutureInterface<void>>();
    result->reportStarted();
    const auto& stored = std::get<DeclineExistingObjectData>(m_payload.object);
    auto* read = new QFutureWatcher<Tasks::Task>(this);
    connect(read, &QFutureWatcherBase::finished, this, [this, read, result]() {
        read->deleteLater();
        QFuture<Tasks::Task> task = read->future();
        if (!task.isCanceled() && task.resultCount() > 0) {
            declineStored(task.result(), result);
            return;
        }
        // Three outcomes meet here. A fetch that failed with ObjectNotFound ends the result
        // without an error, so the decline counts as done; another exception is passed on; a fetch
        // that ended with neither a task nor an exception is reported as ObjectNotFound and fails.
        try {
            task.waitForFinished();
            result->reportException(ObjectNotFound());
        } catch (const ObjectNotFound&) {
            critln(QStringLiteral("Object is not in database! Considering it as a success!"), TASK_ACTION_LOC);
        } catch (const QException& error) {
            result->reportException(error);
        }
        result->reportFinished();
    });
    read->setFuture(m_host.fetchTask(stored.mailbox, stored.uid));
    return result->future();
}

void DeclineAction::declineStored(const Tasks::Task& task, const std::shared_ptr<QFutureInterface<void>>& result)
{
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    if (!agent) {
        result->reportException(
            Exceptions::XimssOperationException(TransactionErrorInfo(404, QStringLiteral("calendarDecline"))));
        result->reportFinished();
        return;
    }
    // Must come from the same folder that is passed to Start() below, since Start() opens the
    // calendar under this very name and the decline is addressed to it.
    const QString calendar = CalendarOperationExecutor::CalendarName(task.mailbox);
    auto* run = new QFutureWatcher<void>(this);
    connect(run, &QFutureWatcherBase::finished, this, [run, result]() {
        run->deleteLater();
        try {
            // Rethrows the first failure of the run. The cancelled check after it covers a run
            // that ended cancelled but carried no exception.
            QFuture<void>(run->future()).waitForFinished();
            if (run->future().isCanceled()) {
                result->reportException(
                    Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("calendarDecline"))));
            }
        } catch (const QException& error) {
            result->reportException(error);
        }
        result->reportFinished();
    });
    // The calendar name and the task are captured by value: when another run on this calendar is
    // still under way, Start() keeps the function and calls it after this method has returned.
    run->setFuture(CalendarOperationExecutor::Start(
        *agent, task.mailbox, [calendar, task](QObject* receiver, Transaction::FinishCallback finish) {
            return new Kestrune::Calendars::tran_CalendarDecline(
                calendar, Tasks::TaskSerializable(task), receiver, std::move(finish));
        }));
}

} // namespace TasksUi
