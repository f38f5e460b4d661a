#include "Forms/Tasks/OfflineActions/CancelAction.h"

#include "Calendar/Commands/CalendarRequests.h"
#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QUuid>

#include <limits>

namespace TasksUi {

std::unique_ptr<CancelAction> CancelAction::Create(TaskActionHost& host, CancelActionPayload payload)
{
    if (payload.uuid.isEmpty()) {
        payload.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    auto action = std::make_unique<CancelAction>(host, std::move(payload));
    action->applyViewFirst();
    return action;
}

CancelAction::CancelAction(TaskActionHost& host, CancelActionPayload payload)
    : ITaskOfflineAction(payload.uuid, QStringLiteral("TasksUi::CancelAction"))
    , m_host(host)
    , m_payload(std::move(payload))
    , m_table(host.cancelActionDatabaseProvider().lock())
{
    infoln(QStringLiteral("Constructed!"), TASK_ACTION_LOC);
}

CancelAction::~CancelAction() = default;

void CancelAction::cancel()
{
}

void CancelAction::applyViewFirst()
{
    applyViewChange(m_host.removeViewFirst(m_payload.mailbox, m_payload.uid));
}

void CancelAction::saveToDatabase()
{
    storeRow(m_table, m_payload);
}

void CancelAction::removeFromDatabase()
{
    dropRow(m_table, m_payload);
}

void CancelAction::fail(const QException& error)
{
    revertViewFirst();
    setException(error);
    finish();
}

void CancelAction::exec()
{
    infoln(QStringLiteral("Executing..."), TASK_ACTION_LOC);
    if (m_payload.mailbox.isEmpty() || m_payload.uid == 0 || m_payload.uid > quint32(std::numeric_limits<int>::max())) {
        warnln(QStringLiteral("The cancel names no task; nothing is sent."), TASK_ACTION_LOC);
        fail(ObjectNotFound());
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    if (!agent) {
        fail(Exceptions::XimssOperationException(TransactionErrorInfo(404, QStringLiteral("calendarCancel"))));
        return;
    }
    const QString calendar = CalendarOperationExecutor::CalendarName(m_payload.mailbox);
    const int uid = int(m_payload.uid);
    const bool sendRequests = m_payload.sendRequests.value_or(true);
    const QFuture<void> run = CalendarOperationExecutor::Start(*agent, m_payload.mailbox,
        [calendar, uid, sendRequests](QObject* receiver, Transaction::FinishCallback finish) {
            return new Kestrune::Calendars::tran_CalendarCancel(
                calendar, uid, sendRequests, receiver, std::move(finish));
        });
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
        try {
            QFuture<void>(outcome).waitForFinished();
            fail(Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("calendarCancel"))));
        } catch (const Exceptions::CalendarCancel::IllegalParameter&) {
            warnln(QStringLiteral("The task is no longer in its list; the cancel counts as done."), TASK_ACTION_LOC);
            removeFromDatabase();
            finish();
        } catch (const QException& error) {
            fail(error);
        }
    });
    watcher->setFuture(run);
}

} // namespace TasksUi
