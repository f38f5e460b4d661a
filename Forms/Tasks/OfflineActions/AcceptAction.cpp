#include "Forms/Tasks/OfflineActions/AcceptAction.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Forms/Tasks/OfflineActions/CalendarOperationExecutor.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Parsing/TaskSerializable.h"
#include "Tasks/Parsing/TaskXmlReader.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace TasksUi {

std::unique_ptr<AcceptAction> AcceptAction::Create(TaskActionHost& host, AcceptActionPayload payload)
{
    if (payload.uuid.isEmpty()) {
        payload.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    auto action = std::make_unique<AcceptAction>(host, std::move(payload));
    action->applyViewFirst();
    return action;
}

AcceptAction::AcceptAction(TaskActionHost& host, AcceptActionPayload payload)
    : ITaskOfflineAction(payload.uuid, QStringLiteral("TasksUi::AcceptAction"))
    , m_host(host)
    , m_payload(std::move(payload))
    , m_table(host.acceptActionDatabaseProvider().lock())
{
    infoln(QStringLiteral("Constructed!"), TASK_ACTION_LOC);
}

AcceptAction::~AcceptAction() = default;

void AcceptAction::cancel()
{
}

void AcceptAction::saveToDatabase()
{
    infoln(QStringLiteral("Saving to database!"), TASK_ACTION_LOC);
    storeRow(m_table, m_payload);
}

void AcceptAction::removeFromDatabase()
{
    dropRow(m_table, m_payload);
}

QFuture<Tasks::Task> AcceptAction::fetchTask()
{
    if (const auto* invitation = std::get_if<QString>(&m_payload.object)) {
        QFutureInterface<Tasks::Task> out;
        out.reportStarted();
        if (std::optional<Tasks::Task> task = Tasks::FromFolderMessageXml(*invitation)) {
            out.reportResult(*task);
        } else {
            warnln(QStringLiteral("The invitation holds no task."), TASK_ACTION_LOC);
            out.reportException(ObjectNotFound());
        }
        out.reportFinished();
        return out.future();
    }
    const auto& stored = std::get<AcceptExistingObjectData>(m_payload.object);
    return m_host.fetchTask(stored.mailbox, stored.uid);
}

void AcceptAction::applyViewFirst()
{
    m_taskFuture = fetchTask();
    auto* watcher = new QFutureWatcher<Tasks::Task>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher]() {
        watcher->deleteLater();
        const QFuture<Tasks::Task> read = watcher->future();
        if (read.isCanceled() || read.resultCount() == 0) {
            return;
        }
        m_task = read.result();
        if (const auto* stored = std::get_if<AcceptExistingObjectData>(&m_payload.object)) {
            m_task.completed = quint8(stored->completion);
        }
        m_haveTask = true;
        doApplyViewFirst();
    });
    watcher->setFuture(m_taskFuture);
}

void AcceptAction::doApplyViewFirst()
{
    Tasks::Task shown = m_task;
    shown.mailbox = m_payload.mailbox;
    const bool replaces = std::holds_alternative<AcceptExistingObjectData>(m_payload.object)
        || m_host.hasTask(m_payload.mailbox, m_task.taskUid);
    applyViewChange(m_host.showViewFirst(shown, replaces));
}

void AcceptAction::fail(const QException& error)
{
    setException(error);
    finish();
}

void AcceptAction::exec()
{
    auto* watcher = new QFutureWatcher<Tasks::Task>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher]() {
        watcher->deleteLater();
        if (!m_haveTask) {
            const auto* stored = std::get_if<AcceptExistingObjectData>(&m_payload.object);
            if (stored && !stored->taskUid.isEmpty() && m_host.hasTask(stored->mailbox, stored->taskUid)) {
                // An earlier run's accept went out and the server stored the task again (under
                // a new message UID) before that run could drop its row: it is done.
                infoln(QStringLiteral("The task was answered already."), TASK_ACTION_LOC);
                removeFromDatabase();
                finish();
                return;
            }
            warnln(QStringLiteral("The task to accept cannot be read; nothing is sent."), TASK_ACTION_LOC);
            fail(ObjectNotFound());
            return;
        }
        if (isAnsweredOnServer()) {
            // An earlier run's answer went out and the server's copy of the task, which the
            // list holds now, carries it: sent again, the organiser would get a second reply.
            infoln(QStringLiteral("The invitation was answered already."), TASK_ACTION_LOC);
            answeredAlready();
            return;
        }
        const auto* stored = std::get_if<AcceptExistingObjectData>(&m_payload.object);
        if (!stored || stored->taskUid.isEmpty()) {
            doExec();
            return;
        }
        // The task was read when the action was made or restored, before the synchronisation
        // of this run: the list's copy is asked for now.
        auto* read = new QFutureWatcher<Tasks::Task>(this);
        connect(read, &QFutureWatcherBase::finished, this, [this, read]() {
            read->deleteLater();
            const QFuture<Tasks::Task> copy = read->future();
            if (copy.resultCount() > 0 && carriesThisAnswer(copy.result())) {
                // An earlier run's answer went out and the server stored the task again with it
                // before that run could drop its row: sent again, the organiser would get a
                // second reply.
                infoln(QStringLiteral("The task was answered already."), TASK_ACTION_LOC);
                answeredAlready();
                return;
            }
            doExec();
        });
        read->setFuture(m_host.storedCopy(stored->mailbox, stored->taskUid));
    });
    watcher->setFuture(m_taskFuture);
}

void AcceptAction::answeredAlready()
{
    revertViewFirst();
    removeFromDatabase();
    finish();
}

bool AcceptAction::carriesThisAnswer(const Tasks::Task& copy) const
{
    const auto* stored = std::get_if<AcceptExistingObjectData>(&m_payload.object);
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    if (!stored || !agent || copy.uid == 0 || copy.uid == stored->uid
        || copy.completed.value_or(0) != quint8(stored->completion)) {
        return false;
    }
    // The user's own status in the copy is this answer's or the one the task had (a server
    // that keeps the attendee's status as sent); another one was set elsewhere.
    const QString own = agent->peer();
    const auto ownStatus = [&own](const Tasks::Task& task) -> std::optional<Kestrune::Calendars::Partstat> {
        for (const auto& participant : task.participants) {
            if (participant.getAddress().getPeer().compare(own, Qt::CaseInsensitive) == 0) {
                return participant.getPartstat();
            }
        }
        return std::nullopt;
    };
    const std::optional<Kestrune::Calendars::Partstat> status = ownStatus(copy);
    return !status || *status == m_payload.partstat || status == ownStatus(m_task);
}

bool AcceptAction::isAnsweredOnServer() const
{
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    if (!agent || !std::holds_alternative<QString>(m_payload.object) || m_task.taskUid.isEmpty()) {
        return false;
    }
    const std::optional<Tasks::Task> listed = m_host.listedTask(m_payload.mailbox, m_task.taskUid);
    if (!listed) {
        return false;
    }
    const QString own = agent->peer();
    return std::any_of(listed->participants.cbegin(), listed->participants.cend(), [&](const auto& participant) {
        return participant.getAddress().getPeer().compare(own, Qt::CaseInsensitive) == 0
            && participant.getPartstat() == m_payload.partstat;
    });
}

void AcceptAction::doExec()
{
    infoln(QStringLiteral("Executing..."), TASK_ACTION_LOC);
    if (m_payload.files && !m_payload.files->isEmpty()) {
        warnln(QStringLiteral("Attachments cannot be accepted yet; nothing is sent."), TASK_ACTION_LOC);
        fail(Exceptions::XimssOperationException(TransactionErrorInfo(
            501, QStringLiteral("Attachments are not supported"), QStringLiteral("calendarAccept"))));
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = m_host.agent();
    if (!agent) {
        fail(Exceptions::XimssOperationException(TransactionErrorInfo(404, QStringLiteral("calendarAccept"))));
        return;
    }
    // The server's copy may come back before the run has ended: the interception is in place
    // before the first request goes out.
    const int runId = ++m_runId;
    m_arrived = false;
    m_waiting = false;
    registerTaskAddedCallback(runId);
    const QString calendar = CalendarOperationExecutor::CalendarName(m_payload.mailbox);
    // The reply the server sends the organiser is written from this copy: its stamp is the
    // time of this answer and its SEQUENCE that of the version answered (the writer writes
    // the one after the task's, as for a new version; none stands for 0), so that the
    // organiser can tell it from an older answer.
    Tasks::Task task = m_task;
    task.dtStamp = QDateTime::currentDateTimeUtc();
    if (task.sequence) {
        task.sequence = *task.sequence > 0 ? std::optional<quint32>(*task.sequence - 1) : std::nullopt;
    }
    const Kestrune::Calendars::Partstat partstat = m_payload.partstat;
    const bool sendReply = m_payload.sendReply;
    const QString comment = m_payload.replyComment.value_or(QString());
    const QFuture<void> run = CalendarOperationExecutor::Start(*agent, m_payload.mailbox,
        [calendar, task, partstat, sendReply, comment](QObject* receiver, Transaction::FinishCallback finish) {
            return new Kestrune::Calendars::tran_CalendarAccept(calendar,
                Tasks::TaskSerializable(task, Tasks::Method::Request), partstat, sendReply, comment, receiver,
                std::move(finish));
        });
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher]() {
        watcher->deleteLater();
        const QFuture<void> outcome = watcher->future();
        if (!outcome.isCanceled()) {
            if (m_arrived) {
                complete();
            } else {
                waitForArrival();
            }
            return;
        }
        ++m_runId;
        try {
            QFuture<void>(outcome).waitForFinished();
            fail(Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("calendarAccept"))));
        } catch (const QException& error) {
            fail(error);
        }
    });
    watcher->setFuture(run);
}

void AcceptAction::waitForArrival()
{
    // One timer per run: a run that timed out leaves its callback to a later one.
    m_waiting = true;
    delete m_arrivalTimer;
    m_arrivalTimer = new QTimer(this);
    m_arrivalTimer->setSingleShot(true);
    connect(m_arrivalTimer, &QTimer::timeout, this, [this]() {
        warnln(QStringLiteral("The accepted task did not come back from the server in time."), TASK_ACTION_LOC);
        fail(TaskNotArrived());
    });
    m_arrivalTimer->start(m_arrivalLimitMs);
}

void AcceptAction::complete()
{
    dbgln(QStringLiteral("Interception success! Cleaning up..."), TASK_ACTION_LOC);
    if (m_arrivalTimer) {
        m_arrivalTimer->stop();
    }
    revertViewFirst();
    removeFromDatabase();
    QPointer<AcceptAction> self(this);
    QMetaObject::invokeMethod(
        this,
        [self]() {
            if (self) {
                self->finish();
            }
        },
        Qt::QueuedConnection);
}

void AcceptAction::registerTaskAddedCallback(int run)
{
    dbgln(QStringLiteral("Registering interception callback for ItemUid='%1'").arg(m_task.taskUid), TASK_ACTION_LOC);
    QPointer<AcceptAction> self(this);
    m_host.addPreAddOrUpdateCallback([self, run](const Tasks::Task& arriving) {
        if (!self || self->m_runId != run) {
            // The action is gone, or this run failed and a later one has its own callback.
            return true;
        }
        if (arriving.taskUid != self->m_task.taskUid) {
            self->dbgln(QStringLiteral("Task.ObjectUID ('%1') doesn't match what I was expecting '%2'")
                            .arg(arriving.taskUid, self->m_task.taskUid),
                TASK_ACTION_LOC);
            return false;
        }
        self->m_arrived = true;
        if (self->m_waiting) {
            self->complete();
        }
        return true;
    });
}

} // namespace TasksUi
