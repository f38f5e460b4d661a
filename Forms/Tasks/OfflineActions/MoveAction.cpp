#include "Forms/Tasks/OfflineActions/MoveAction.h"

#include "Forms/Tasks/OfflineActions/TaskExceptions.h"

#include <QFutureWatcher>
#include <QUuid>

#include <limits>

namespace TasksUi {

namespace {

/// Calls @p then on @p receiver's thread once @p future has finished; nothing when the
/// receiver is gone by then.
template <typename T, typename F>
void whenFinished(QObject* receiver, const QFuture<T>& future, F then)
{
    auto* watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver, [watcher, then]() {
        watcher->deleteLater();
        then(watcher->future());
    });
    watcher->setFuture(future);
}

} // namespace

std::unique_ptr<MoveAction> MoveAction::Create(TaskActionHost& host, MoveActionPayload payload)
{
    if (payload.uuid.isEmpty()) {
        payload.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    auto action = std::make_unique<MoveAction>(host, std::move(payload));
    action->applyViewFirst();
    return action;
}

MoveAction::MoveAction(TaskActionHost& host, MoveActionPayload payload)
    : ITaskOfflineAction(payload.uuid, QStringLiteral("TasksUi::MoveAction"))
    , m_host(host)
    , m_payload(std::move(payload))
    , m_taskUid(m_payload.taskUid)
    , m_table(host.moveActionDatabaseProvider().lock())
{
    infoln(QStringLiteral("Constructed!"), TASK_ACTION_LOC);
}

MoveAction::~MoveAction() = default;

void MoveAction::cancel()
{
}

void MoveAction::applyViewFirst()
{
    // The task as the views show it, when the server does not have it yet (a task made
    // offline) or has an older version (an edit still queued): which task it is shows only
    // there until that change is done.
    if (m_taskUid.isEmpty()) {
        if (const std::optional<Tasks::Task> shown = m_host.shownTask(m_payload.sourceMailbox, m_payload.uid)) {
            knowTask(shown->taskUid);
        }
    }
    // The views change only when the move runs, but the task is read now, as the user moved
    // it: a first run after a listing that brought another device's version of it (stored
    // under a new message UID) then knows which task it was, as a run after an earlier one does.
    whenFinished(this, m_host.fetchTask(m_payload.sourceMailbox, m_payload.uid), [this](QFuture<Tasks::Task> read) {
        if (read.resultCount() > 0 && !m_moved) {
            m_moved = read.result();
            if (m_taskUid.isEmpty()) {
                knowTask(m_moved->taskUid);
            }
            return;
        }
        if (read.resultCount() == 0 && m_taskUid.isEmpty()) {
            // Not under that message UID any more, nor shown: a queued edit of it went out
            // before a restart and the list stores that version under a new message UID, which
            // keeps the first one as its original UID. The edit, done, then tells the move the
            // new UID (followStoredTask()).
            whenFinished(this, m_host.fetchTaskByOrigUid(m_payload.sourceMailbox, m_payload.uid),
                [this](QFuture<Tasks::Task> version) {
                    if (version.resultCount() > 0 && m_taskUid.isEmpty()) {
                        knowTask(version.result().taskUid);
                    }
                });
        }
    });
}

void MoveAction::knowTask(const QString& taskUid)
{
    // Kept in memory for the next write of the row: the row names the task by its iCalendar UID
    // too from then on, so a run after a restart still knows it when the list stores the task
    // under a message UID the row does not name yet.
    m_taskUid = taskUid;
    m_payload.taskUid = taskUid;
}

QString MoveAction::taskKey() const
{
    return m_taskUid;
}

void MoveAction::followStoredTask(const QString& mailbox, const QString& taskUid, quint32 uid)
{
    if (mailbox != m_payload.sourceMailbox || taskUid.isEmpty() || taskUid != m_taskUid || uid == m_payload.uid
        || uid == 0) {
        return;
    }
    infoln(QStringLiteral("The task is stored under message UID %1 now.").arg(uid), TASK_ACTION_LOC);
    m_payload.uid = uid;
    if (m_moved) {
        m_moved->uid = uid;
    }
    saveToDatabase();
}

void MoveAction::saveToDatabase()
{
    infoln(QStringLiteral("Saving to database!"), TASK_ACTION_LOC);
    storeRow(m_table, m_payload);
}

void MoveAction::removeFromDatabase()
{
    dropRow(m_table, m_payload);
}

void MoveAction::fail(const QString& line, const QFuture<void>& outcome)
{
    critln(line, TASK_ACTION_LOC);
    try {
        QFuture<void>(outcome).waitForFinished();
        setException(Exceptions::XimssOperationException(TransactionErrorInfo(499, QStringLiteral("calendarPublish"))));
    } catch (const QException& error) {
        setException(error);
    }
    finish();
}

void MoveAction::exec()
{
    infoln(QStringLiteral("Executing..."), TASK_ACTION_LOC);
    whenFinished(this, m_host.fetchTask(m_payload.sourceMailbox, m_payload.uid), [this](QFuture<Tasks::Task> read) {
        if (read.isCanceled() || read.resultCount() == 0) {
            if (m_host.hasTask(m_payload.targetMailbox, PublishAction::NewTaskUid(m_host, m_payload.uuid))) {
                // Both steps went out in an earlier run that ended before the row went: the
                // source task is gone and its copy is in the target list.
                infoln(QStringLiteral("The task was moved already."), TASK_ACTION_LOC);
                removeFromDatabase();
                finish();
                return;
            }
            if (m_payload.uid > quint32(std::numeric_limits<int>::max()) && !m_taskUid.isEmpty()) {
                // A task shown before the server had it, whose publish did not tell the move
                // where the server stored it: the list's copy says.
                moveStoredCopy();
                return;
            }
            if (m_moved) {
                // The task was read when the move was made or by an earlier run, and it is no
                // longer under its message UID: another device changed or removed it meanwhile.
                checkStoredCopy();
                return;
            }
            if (!m_taskUid.isEmpty()) {
                // Never read under the row's message UID in this run: an earlier change of the
                // task went out and the list stores its version under a new message UID, which
                // the row did not follow before the run ended. The task is known by its
                // iCalendar UID: the list's copy moves.
                moveStoredCopy();
                return;
            }
            critln(QStringLiteral("Failed to fetch task!"), TASK_ACTION_LOC);
            try {
                read.waitForFinished();
                setException(ObjectNotFound());
            } catch (const QException& error) {
                setException(error);
            }
            finish();
            return;
        }
        runSteps(read.result());
    });
}

void MoveAction::moveStoredCopy()
{
    whenFinished(this, m_host.storedCopy(m_payload.sourceMailbox, m_taskUid), [this](QFuture<Tasks::Task> read) {
        if (read.resultCount() > 0 && read.result().uid != 0
            && read.result().uid <= quint32(std::numeric_limits<int>::max())) {
            followStoredTask(m_payload.sourceMailbox, m_taskUid, read.result().uid);
            runSteps(read.result());
            return;
        }
        try {
            read.waitForFinished();
        } catch (const ObjectNotFound&) {
            // Never stored there: there is nothing to move.
            infoln(QStringLiteral("The task never reached the server; nothing is moved."), TASK_ACTION_LOC);
            removeFromDatabase();
            finish();
            return;
        } catch (const QException& error) {
            setException(error);
            finish();
            return;
        }
        critln(QStringLiteral("Failed to fetch task!"), TASK_ACTION_LOC);
        setException(ObjectNotFound());
        finish();
    });
}

void MoveAction::checkStoredCopy()
{
    const Tasks::Task moved = *m_moved;
    whenFinished(
        this, m_host.storedCopy(m_payload.sourceMailbox, moved.taskUid), [this, moved](QFuture<Tasks::Task> read) {
            std::optional<Tasks::Task> theirs;
            if (read.resultCount() > 0 && read.result().uid != moved.uid) {
                theirs = read.result();
            } else {
                try {
                    read.waitForFinished();
                    if (read.isCanceled()) {
                        // The host cannot tell: the move stays, as for a task never read.
                        critln(QStringLiteral("Failed to fetch task!"), TASK_ACTION_LOC);
                        setException(ObjectNotFound());
                        finish();
                        return;
                    }
                } catch (const ObjectNotFound&) {
                    // Removed there.
                } catch (const QException& error) {
                    setException(error);
                    finish();
                    return;
                }
            }
            // Whatever the steps showed goes: the source list shows what the server holds.
            if (m_cancel) {
                m_cancel->revertViewFirst();
            }
            if (m_publish) {
                m_publish->revertViewFirst();
            }
            removeFromDatabase();
            if (theirs) {
                infoln(QStringLiteral("Another device changed the task; it is not moved."), TASK_ACTION_LOC);
                m_host.tell(tr("Changed on another device"),
                    tr("%1: this move was not carried out (%2); the version of another device is kept (%3).")
                        .arg(theirs->subject, moved.subject, theirs->subject));
            } else {
                infoln(QStringLiteral("Another device removed the task; it is not moved."), TASK_ACTION_LOC);
                m_host.tell(tr("Removed on another device"),
                    tr("%1: this move was not carried out; the task was removed on another device.")
                        .arg(moved.subject));
            }
            finish();
        });
}

void MoveAction::runSteps(const Tasks::Task& task)
{
    m_moved = task;
    PublishActionPayload copy;
    copy.uuid = m_payload.uuid;
    copy.mailbox = m_payload.targetMailbox;
    copy.subject = task.subject;
    copy.description = task.description;
    copy.priority = task.priority;
    copy.deadline = task.endAt;
    copy.organizer = Kestrune::Mail::Address(task.organizer.userName, task.organizer.realName);
    if (!task.participants.isEmpty()) {
        copy.assignee = task.participants.first().getAddress();
    }
    copy.completion = task.completed;
    QList<CopyFile> files;
    for (const Tasks::File& file : task.files) {
        files << CopyFile { file.name, file.size, m_payload.sourceMailbox, task.uid, file.partId };
    }
    copy.copyFiles = files;

    CancelActionPayload removal { m_payload.uuid, m_payload.sourceMailbox, task.uid, true, task.taskUid,
        task.sequence };

    m_publish = PublishAction::Create(m_host, std::move(copy));
    m_cancel = CancelAction::Create(m_host, std::move(removal));
    const QFuture<void> published = m_publish->future();
    m_publish->exec();
    whenFinished(this, published, [this](const QFuture<void>& outcome) {
        if (outcome.isCanceled()) {
            // The source task stays on the server: the views show it in its list again.
            m_cancel->revertViewFirst();
            fail(QStringLiteral("Publish operation failed!"), outcome);
            return;
        }
        runCancel();
    });
}

void MoveAction::runCancel()
{
    const QFuture<void> cancelled = m_cancel->future();
    m_cancel->exec();
    whenFinished(this, cancelled, [this](const QFuture<void>& outcome) {
        if (outcome.isCanceled()) {
            fail(QStringLiteral("Cancel operation failed!"), outcome);
            return;
        }
        removeFromDatabase();
        finish();
    });
}

} // namespace TasksUi
