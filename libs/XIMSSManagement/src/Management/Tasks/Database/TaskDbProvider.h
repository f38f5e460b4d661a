#pragma once

// The task tables of the account's "tasks" database: "Task" (one row per stored version of
// a task message), "Participant" and "File" (the attendees and attachments of a task row,
// keyed by the same list name and UID). No table opens a transaction of its own: the
// callers wrap their writes. A provider is used only on the thread of its connection.

#include "Database/DbProvider.h"
#include "Tasks/Task.h"

#include <QSqlDatabase>
#include <QStringView>

namespace Tasks {

/// The statements the three tables share, on rows keyed by ("Mailbox", "UID").
template <typename T>
class TaskTableBase : public DbProvider<T>
{
public:
    using DbProvider<T>::DbProvider;

    bool removeByUid(const QString& mailbox, int uid)
    {
        return this->execManipulationQuery(
            sql(QStringLiteral("DELETE FROM %1 WHERE \"Mailbox\" = ? AND \"UID\" = ?;")), { mailbox, uid });
    }
    bool removeByMailbox(const QString& mailbox)
    {
        return this->execManipulationQuery(sql(QStringLiteral("DELETE FROM %1 WHERE \"Mailbox\" = ?;")), { mailbox });
    }
    /// Moves every row of the list @p from to the list @p to.
    bool updateMailbox(QStringView from, QStringView to)
    {
        return this->execManipulationQuery(sql(QStringLiteral("UPDATE %1 SET \"Mailbox\" = ? WHERE Mailbox = ?;")),
            { to.toString(), from.toString() });
    }

protected:
    QString sql(const QString& pattern) const
    {
        return pattern.arg(QLatin1Char('"') + this->tableName() + QLatin1Char('"'));
    }
};

/// "Task": 17 columns, unique on (Mailbox, UID). Date-times read back as UTC with their
/// stored date and time of day. A row read here has no participants and no files.
class TaskDbProvider : public TaskTableBase<Task>
{
public:
    explicit TaskDbProvider(const QSqlDatabase& database);

    /// Deletes the task rows of the list with that ORIGUID. Run it after the participant and
    /// file tables' removeByOrigUid of the same list and number, which find their rows
    /// through these.
    bool removeByOrigUid(const QString& mailbox, int origUid);

    Vector selectByMailbox(const QString& mailbox) const;
    Pointer selectByMailboxAndUid(const QString& mailbox, int uid) const;
    Pointer selectFirstByObjectUid(const QString& taskUid) const;
    Pointer selectFirstByObjectUidAndMailbox(const QString& taskUid, const QString& mailbox) const;
};

/// "Participant": the attendees of a task row. The role is not stored: an attendee reads
/// back as a required participant.
class ParticipantDbProvider : public TaskTableBase<Kestrune::Calendars::Attendee>
{
public:
    explicit ParticipantDbProvider(const QSqlDatabase& database);

    /// One row per attendee under (mailbox, uid); every attendee is tried, the result is
    /// true only when all were written. An empty list writes nothing and is true.
    bool insert(const QString& mailbox, int uid, const Vector& attendees);
    Vector selectByMailboxAndUid(const QString& mailbox, int uid) const;
    /// Deletes the rows of the task rows of the list with that ORIGUID (found in "Task").
    bool removeByOrigUid(const QString& mailbox, int origUid);

private:
    QString m_taskTable = QStringLiteral("Task");
};

/// "File": the attachments of a task row.
class TaskFileDbProvider : public TaskTableBase<File>
{
public:
    explicit TaskFileDbProvider(const QSqlDatabase& database);

    /// As ParticipantDbProvider::insert.
    bool insert(const QString& mailbox, int uid, const Vector& files);
    Vector selectByMailboxAndUid(const QString& mailbox, int uid) const;
    bool removeByOrigUid(const QString& mailbox, int origUid);
};

} // namespace Tasks
