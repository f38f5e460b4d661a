/*
 * Runs the reads and writes of the task tables as jobs on the pool and returns their results as
 * futures. The constructor's job opens the connection and the table providers, later jobs use
 * them, and the destructor's job releases them, so the jobs must run in the order they were
 * queued. A task is put together from its own row plus the file and participant rows stored under
 * the same mailbox and UID. When the providers are missing, writes give false, list reads give an
 * empty list and single reads throw ObjectNotFound.
 */
#include "Forms/Tasks/Database/TaskDbProviderAsync.h"

#include "Calendar/AppliedReplies.h"
#include "Database/DatabaseUtils.h"
#include "Forms/Tasks/Database/PoolJob.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"
#include "Tasks/Database/TaskDbProvider.h"

#include <QThreadPool>

namespace TasksUi {

// Touched only inside pool jobs, so it needs no lock while the pool has one thread. Each job holds
// a shared pointer to it and can outlive the TaskDbProviderAsync that queued it.
struct TaskDbProviderAsync::State
{
    std::unique_ptr<Tasks::TaskDbProvider> tasks;
    std::unique_ptr<Tasks::TaskFileDbProvider> files;
    std::unique_ptr<Tasks::ParticipantDbProvider> participants;
    /// The organiser's record of applied answers; absent when its table cannot be made.
    std::unique_ptr<Kestrune::Calendars::AppliedReplies> applied;

    // Leaves out applied on purpose: tasks stay readable and writable without that table, and the
    // two reply methods test it themselves.
    bool ready() const { return tasks && files && participants; }

    /// Gives @p task the attendees and attachments stored under (mailbox, uid). A failed read
    /// leaves the task without them.
    void join(Tasks::Task& task, const QString& mailbox, int uid) const
    {
        task.files.clear();
        for (const auto& file : files->selectByMailboxAndUid(mailbox, uid)) {
            task.files.append(*file);
        }
        for (const auto& attendee : participants->selectByMailboxAndUid(mailbox, uid)) {
            task.participants.append(*attendee);
        }
    }

    // Costs two further selects a row, so 50 tasks take 100 on top of the one that read them. The
    // rows must not hold null pointers.
    QList<Tasks::Task> joinAll(const Tasks::TaskDbProvider::Vector& rows) const
    {
        QList<Tasks::Task> result;
        result.reserve(rows.size());
        for (const auto& row : rows) {
            result.append(*row);
            Tasks::Task& task = result.last();
            join(task, task.mailbox, static_cast<int>(task.uid));
        }
        return result;
    }

    /// The joined task of a single read, by the row's own list and UID.
    Tasks::Task single(const Tasks::TaskDbProvider::Pointer& row) const
    {
        // Turning a null row into the exception here lets callers pass the result of a select on
        // unchecked.
        if (!row) {
            throw ObjectNotFound();
        }
        Tasks::Task task = *row;
        join(task, task.mailbox, static_cast<int>(task.uid));
        return task;
    }
};

TaskDbProviderAsync::TaskDbProviderAsync(const QSqlDatabase& database, QThreadPool* pool)
    : m_pool(pool)
    , m_state(std::make_shared<State>())
{
    RunOnPool(m_pool, [state = m_state, database]() {
        // Cloned inside the job because a Qt SQL connection may be used only on the thread that
        // created it. All four providers share this clone.
        const QSqlDatabase clone = AppUtils::Database::CloneForCurrentThread(database);
        state->tasks = std::make_unique<Tasks::TaskDbProvider>(clone);
        state->tasks->prepare();
        state->files = std::make_unique<Tasks::TaskFileDbProvider>(clone);
        state->files->prepare();
        state->participants = std::make_unique<Tasks::ParticipantDbProvider>(clone);
        state->participants->prepare();
        // A file of an earlier version gets the table here, when the bridge opens it.
        auto applied = std::make_unique<Kestrune::Calendars::AppliedReplies>(clone);
        // Kept only when its table is ready; otherwise the pointer stays null and both reply
        // methods answer false.
        if (applied->prepare()) {
            state->applied = std::move(applied);
        }
    });
}

TaskDbProviderAsync::~TaskDbProviderAsync()
{
    // The providers are released on the pool thread, where their connection belongs, in reverse
    // order of creation. Jobs queued earlier still find them in place.
    RunOnPool(m_pool, [state = m_state]() {
        state->applied.reset();
        state->participants.reset();
        state->files.reset();
        state->tasks.reset();
    });
}

QFuture<bool> TaskDbProviderAsync::removeByMailbox(const QString& mailbox)
{
    return RunOnPool(m_pool, [state = m_state, mailbox]() {
        if (!state->ready()) {
            return false;
        }
        // Each result is taken before they are combined, so a failure in one table does not stop
        // the other two. False means at least one failed; the others may have gone through.
        const bool tasks = state->tasks->removeByMailbox(mailbox);
        const bool files = state->files->removeByMailbox(mailbox);
        const bool participants = state->participants->removeByMailbox(mailbox);
        return tasks && files && participants;
    });
}

QFuture<bool> TaskDbProviderAsync::updateMailbox(QStringView from, QStringView to)
{
    // Owned copies: the caller's strings may be gone before the job runs.
    return RunOnPool(m_pool, [state = m_state, from = from.toString(), to = to.toString()]() {
        if (!state->ready()) {
            return false;
        }
        // All three tables have to follow the rename, because join looks up files and participants
        // by the task's mailbox: rows left under the old name would no longer be found.
        const bool tasks = state->tasks->updateMailbox(from, to);
        const bool files = state->files->updateMailbox(from, to);
        const bool participants = state->participants->updateMailbox(from, to);
        return tasks && files && participants;
    });
}

QFuture<QList<Tasks::Task>> TaskDbProviderAsync::select() const
{
    // An empty list can also mean that the providers were never opened.
    return RunOnPool(m_pool,
        [state = m_state]() { return state->ready() ? state->joinAll(state->tasks->select()) : QList<Tasks::Task>(); });
}

QFuture<QList<Tasks::Task>> TaskDbProviderAsync::selectByMailbox(const QString& mailbox) const
{
    return RunOnPool(m_pool, [state = m_state, mailbox]() {
        return state->ready() ? state->joinAll(state->tasks->selectByMailbox(mailbox)) : QList<Tasks::Task>();
    });
}

QFuture<Tasks::Task> TaskDbProviderAsync::selectByMailboxAndUid(const QString& mailbox, int uid) const
{
    return RunOnPool(m_pool, [state = m_state, mailbox, uid]() {
        if (!state->ready()) {
            throw ObjectNotFound();
        }
        const auto row = state->tasks->selectByMailboxAndUid(mailbox, uid);
        if (!row) {
            throw ObjectNotFound();
        }
        Tasks::Task task = *row;
        state->join(task, mailbox, uid);
        return task;
    });
}

QFuture<Tasks::Task> TaskDbProviderAsync::selectByMailboxAndOrigUid(const QString& mailbox, quint32 origUid) const
{
    return RunOnPool(m_pool, [state = m_state, mailbox, origUid]() {
        if (!state->ready()) {
            throw ObjectNotFound();
        }
        // Scans the list's rows and returns the first match. Only that row is joined, so the files
        // and participants of the others are not read.
        for (const auto& row : state->tasks->selectByMailbox(mailbox)) {
            if (row && row->origUid == origUid) {
                return state->single(row);
            }
        }
        throw ObjectNotFound();
    });
}

QFuture<Tasks::Task> TaskDbProviderAsync::selectFirstByObjectUid(const QString& taskUid) const
{
    return RunOnPool(m_pool, [state = m_state, taskUid]() {
        if (!state->ready()) {
            throw ObjectNotFound();
        }
        return state->single(state->tasks->selectFirstByObjectUid(taskUid));
    });
}

QFuture<Tasks::Task> TaskDbProviderAsync::selectFirstByObjectUidAndMailbox(
    const QString& taskUid, const QString& mailbox) const
{
    return RunOnPool(m_pool, [state = m_state, taskUid, mailbox]() {
        if (!state->ready()) {
            throw ObjectNotFound();
        }
        return state->single(state->tasks->selectFirstByObjectUidAndMailbox(taskUid, mailbox));
    });
}

QFuture<bool> TaskDbProviderAsync::isOlderThanAppliedReply(
    const QString& taskUid, const QString& attendee, quint32 sequence, const QDateTime& stamp) const
{
    return RunOnPool(m_pool, [state = m_state, taskUid, attendee, sequence, stamp]() {
        // Without the table of applied answers this gives false, so a reply then counts as not
        // older.
        return state->applied && state->applied->isOlder(taskUid, attendee, sequence, stamp);
    });
}

QFuture<bool> TaskDbProviderAsync::noteAppliedReply(
    const QString& taskUid, const QString& attendee, quint32 sequence, const QDateTime& stamp)
{
    return RunOnPool(m_pool, [state = m_state, taskUid, attendee, sequence, stamp]() {
        // False also when there is no table, in which case nothing was recorded.
        return state->applied && state->applied->note(taskUid, attendee, sequence, stamp);
    });
}

} // namespace TasksUi
