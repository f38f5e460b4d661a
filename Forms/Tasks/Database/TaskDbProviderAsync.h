#pragma once

// Whole tasks out of the account's "tasks" database without blocking the caller: every
// operation is a job on the task module's pool (one thread that never expires, running jobs
// in the order they were started) and comes back as a QFuture. Reads join each task row with
// its attendees and attachments; writes keep the three task tables in step.
//
// The three table providers and their connection are made by the first job and used only on
// the pool's thread. Jobs hold them through shared state, so a job still queued when this
// object goes away finds them alive; a last job releases them on the pool thread.

#include "Tasks/Task.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

#include <memory>

class QThreadPool;

namespace TasksUi {

class TaskDbProviderAsync
{
public:
    /// Queues the job that opens the pool thread's connection and creates the task tables
    /// when missing, and returns at once. With a null @p pool every call gives a cancelled,
    /// finished future.
    TaskDbProviderAsync(const QSqlDatabase& database, QThreadPool* pool);
    ~TaskDbProviderAsync();

    TaskDbProviderAsync(const TaskDbProviderAsync&) = delete;
    TaskDbProviderAsync& operator=(const TaskDbProviderAsync&) = delete;

    /// Deletes the list's rows from the task, file and participant tables; true only when all
    /// three deletions ran (each runs whatever the others gave).
    QFuture<bool> removeByMailbox(const QString& mailbox);
    /// Moves the list's rows from @p from to @p to in the three tables; true as above.
    QFuture<bool> updateMailbox(QStringView from, QStringView to);

    /// Every stored task of every list; empty when the read failed.
    QFuture<QList<Tasks::Task>> select() const;
    /// Every stored task of the list; empty when there is none or the read failed.
    QFuture<QList<Tasks::Task>> selectByMailbox(const QString& mailbox) const;
    /// The task of that list and message UID; fails with ObjectNotFound when there is none.
    QFuture<Tasks::Task> selectByMailboxAndUid(const QString& mailbox, int uid) const;
    /// The task of that list whose original UID (ORIGUID: the message UID of its first
    /// version, kept by its later ones) is @p origUid; fails with ObjectNotFound.
    QFuture<Tasks::Task> selectByMailboxAndOrigUid(const QString& mailbox, quint32 origUid) const;
    /// The first task with that iCalendar UID in any list; fails with ObjectNotFound.
    QFuture<Tasks::Task> selectFirstByObjectUid(const QString& taskUid) const;
    /// The first task with that iCalendar UID in the list; fails with ObjectNotFound.
    QFuture<Tasks::Task> selectFirstByObjectUidAndMailbox(const QString& taskUid, const QString& mailbox) const;

    /// Whether a reply of @p attendee to the task @p taskUid with @p sequence and @p stamp is
    /// older than the last one applied (the "AppliedReplies" table: see
    /// Kestrune::Calendars::AppliedReplies::isOlder); false when nothing is known.
    QFuture<bool> isOlderThanAppliedReply(
        const QString& taskUid, const QString& attendee, quint32 sequence, const QDateTime& stamp) const;
    /// Records the reply as the last applied one of @p attendee to @p taskUid; false when the
    /// write failed.
    QFuture<bool> noteAppliedReply(
        const QString& taskUid, const QString& attendee, quint32 sequence, const QDateTime& stamp);

private:
    struct State;

    QThreadPool* m_pool;
    std::shared_ptr<State> m_state;
};

} // namespace TasksUi
