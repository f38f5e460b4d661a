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

void CancelAction::followStoredTask(const QString& mailbox, const QString& taskUid, quint32 uid)
{
    if (mailbox != m_payload.mailbox || taskUid.isEmpty() || taskUid != m_payload.taskUid || uid == m_payload.uid
        || uid == 0) {
        return;
    }
    infoln(QStringLiteral("The task is stored under message UID %1 now.").arg(uid), TASK_ACTION_LOC);
    m_payload.uid = uid;
    saveToDatabase();
}

void CancelAction::exec()
{
    infoln(QStringLiteral("Executing..."), TASK_ACTION_LOC);
    if (!m_payload.mailbox.isEmpty() && m_payload.uid > quint32(std::numeric_limits<int>::max())
        && !m_payload.taskUid.isEmpty()) {
        // A task shown before the server had it, whose publish did not tell this cancel where
        // the server stored it: the list's copy says.
        resolveShownTask();
        return;
    }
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
            checkListedCopy();
        } catch (const QException& error) {
            fail(error);
        }
    });
    watcher->setFuture(run);
}

void CancelAction::resolveShownTask()
{
    // The watcher is a child of the action: destroyed with it, it reports nothing to a gone action.
    auto* read = new QFutureWatcher<Tasks::Task>(this);
    connect(read, &QFutureWatcherBase::finished, this, [this, read]() {
        read->deleteLater();
        const QFuture<Tasks::Task> copy = read->future();
        if (copy.resultCount() > 0 && copy.result().uid != 0
            && copy.result().uid <= quint32(std::numeric_limits<int>::max())) {
            followStoredTask(m_payload.mailbox, m_payload.taskUid, copy.result().uid);
            exec();
            return;
        }
        try {
            QFuture<Tasks::Task>(copy).waitForFinished();
        } catch (const ObjectNotFound&) {
            // Never stored there: nothing to remove.
            infoln(QStringLiteral("The task never reached the server; nothing is sent."), TASK_ACTION_LOC);
            removeFromDatabase();
            finish();
            return;
        } catch (const QException& error) {
            fail(error);
            return;
        }
        fail(Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("calendarCancel"))));
    });
    read->setFuture(m_host.storedCopy(m_payload.mailbox, m_payload.taskUid));
}

void CancelAction::checkListedCopy()
{
    const auto done = [this]() {
        warnln(QStringLiteral("The task is no longer in its list; the cancel counts as done."), TASK_ACTION_LOC);
        removeFromDatabase();
        finish();
    };
    if (m_payload.taskUid.isEmpty()) {
        done();
        return;
    }
    // The watcher is a child of the action: destroyed with it, it reports nothing to a gone action.
    auto* read = new QFutureWatcher<Tasks::Task>(this);
    connect(read, &QFutureWatcherBase::finished, this, [this, read, done]() {
        read->deleteLater();
        const QFuture<Tasks::Task> copy = read->future();
        // Removed there too, or not to be told: what the user asked for holds.
        if (copy.resultCount() == 0) {
            done();
            return;
        }
        const Tasks::Task listed = copy.result();
        if (listed.uid == 0) {
            done();
            return;
        }
        if (listed.uid == m_payload.uid) {
            // The list was not read since the server lost this message: whether the task was
            // removed or stored again by another device shows only in the next listing. The
            // cancel waits for it once; a list that still holds the message then leaves it done.
            if (m_awaitedListing) {
                done();
                return;
            }
            infoln(QStringLiteral("The task is no longer under its message UID; the cancel waits for the listing."),
                TASK_ACTION_LOC);
            m_awaitedListing = true;
            // The task stays out of the views meanwhile, as the user asked.
            setException(
                Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("calendarCancel"))));
            finish();
            return;
        }
        if (listed.sequence.value_or(0) <= m_payload.sequence.value_or(0)) {
            // The version the user removed, stored again under a new message UID (this
            // client's own queued edit went out before it): the cancel goes there, once.
            if (m_followed) {
                done();
                return;
            }
            infoln(
                QStringLiteral("The task is stored under a new message UID; the cancel goes there."), TASK_ACTION_LOC);
            m_followed = true;
            m_payload.uid = listed.uid;
            saveToDatabase();
            exec();
            return;
        }
        infoln(QStringLiteral("Another device changed the task; it is kept."), TASK_ACTION_LOC);
        revertViewFirst();
        removeFromDatabase();
        m_host.tell(tr("Changed on another device"),
            tr("%1: this removal was not carried out; the version of another device is kept.").arg(listed.subject));
        finish();
    });
    read->setFuture(m_host.storedCopy(m_payload.mailbox, m_payload.taskUid));
}

} // namespace TasksUi
