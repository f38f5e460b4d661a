/*
 * Maps the rows of the three task tables to objects and holds their statements. Each constructor
 * ties column names to a pair of lambdas, one putting a stored value into _object and one giving
 * the value to store. Attendees and files have no members for their list and UID, so their
 * insert() takes both as arguments and binds the whole row itself. Their removeByOrigUid() finds
 * its rows through "Task", which makes the order of deletes matter.
 */
#include "Tasks/Database/TaskDbProvider.h"

#include "Database/OptionalColumns.h"

using Kestrune::Calendars::Attendee;

namespace Tasks {

namespace {

/// A stored date-time with its date and time of day, declared UTC (set, not converted).
QDateTime VariantToDateTime(const QVariant& value)
{
    QDateTime dateTime = value.toDateTime();
    // Only the label changes: a value read as 14:00 local time becomes 14:00 UTC, where toUTC()
    // would shift it by the machine's offset.
    dateTime.setTimeSpec(Qt::UTC);
    return dateTime;
}

// A variant of type Int without a value, so isNull() is true. It stands for an unset optional
// number, as in "Completed" and "Priority".
QVariant nullInt()
{
    return QVariant(QVariant::Int);
}

// The text counterpart of nullInt(), given for a real name that is not there.
QVariant nullText()
{
    return QVariant(QVariant::String);
}

} // namespace

TaskDbProvider::TaskDbProvider(const QSqlDatabase& database)
    : TaskTableBase<Task>(QStringLiteral("Task"), database)
{
    // Builds the reader of a date column from a pointer to the Task member it fills. A NULL column
    // leaves that member as the task had it. The inner lambda copies the member pointer, since it
    // is called long after this one has returned, and looks up _object through this at each call,
    // so it fills whichever task is current then.
    const auto optionalDate = [this](QDateTime Task::*field) {
        return [this, field](const QVariant& value) {
            if (!value.isNull()) {
                (_object.data()->*field) = VariantToDateTime(value);
            }
        };
    };
    mapField(
        QStringLiteral("Mailbox"), [this](const QVariant& v) { _object->mailbox = v.toString(); },
        [this] { return QVariant(_object->mailbox); }, true);
    mapField(
        QStringLiteral("UID"), [this](const QVariant& v) { _object->uid = v.toUInt(); },
        [this] { return QVariant(_object->uid); }, true);
    mapField(
        QStringLiteral("ORIGUID"), [this](const QVariant& v) { _object->origUid = v.toUInt(); },
        [this] { return QVariant(_object->origUid); }, true);
    mapField(
        QStringLiteral("TaskUid"), [this](const QVariant& v) { _object->taskUid = v.toString(); },
        [this] { return QVariant(_object->taskUid); }, true);
    mapField(
        QStringLiteral("Sequence"), [this](const QVariant& v) { OptionalColumns::read(v, _object->sequence); },
        [this] { return OptionalColumns::value(_object->sequence); });
    mapField(
        QStringLiteral("IsOrganizer"), [this](const QVariant& v) { _object->isOrganizer = v.toBool(); },
        [this] { return QVariant(_object->isOrganizer); }, true);
    mapField(
        QStringLiteral("OrganizerUserName"), [this](const QVariant& v) { _object->organizer.userName = v.toString(); },
        [this] { return QVariant(_object->organizer.userName); }, true);
    mapField(
        QStringLiteral("OrganizerRealName"),
        [this](const QVariant& v) {
            // A NULL name leaves the organizer's name untouched. The writer below turns an empty
            // name into NULL, so empty and absent names are stored alike.
            if (!v.isNull()) {
                _object->organizer.realName = v.toString();
            }
        },
        [this] { return _object->organizer.realName.isEmpty() ? nullText() : QVariant(_object->organizer.realName); });
    mapField(
        QStringLiteral("Subject"), [this](const QVariant& v) { _object->subject = v.toString(); },
        [this] { return QVariant(_object->subject); });
    mapField(
        QStringLiteral("Description"), [this](const QVariant& v) { _object->description = v.toString(); },
        [this] { return QVariant(_object->description); });
    mapField(
        QStringLiteral("Completed"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                // Keeps the low eight bits: 100 stays 100, while 256 would become 0. NULL skips
                // this and leaves the optional unset, which keeps "not stated" apart from a stated
                // 0.
                _object->completed = quint8(v.toUInt() & 0xFF);
            }
        },
        [this] { return _object->completed ? QVariant(uint(*_object->completed)) : nullInt(); });
    mapField(
        QStringLiteral("Priority"),
        [this](const QVariant& v) {
            if (!v.isNull()) {
                // The column holds the enumerator's number, so renumbering Priority would change
                // the meaning of rows already stored.
                _object->priority = static_cast<Priority>(v.toInt());
            }
        },
        [this] { return _object->priority ? QVariant(static_cast<int>(*_object->priority)) : nullInt(); });
    // Unlike the four dates below, this one is assigned even from NULL, which gives an invalid
    // date-time.
    mapField(
        QStringLiteral("CreatedAt"), [this](const QVariant& v) { _object->createdAt = VariantToDateTime(v); },
        [this] { return QVariant(_object->createdAt); }, true);
    mapField(QStringLiteral("StartAt"), optionalDate(&Task::startAt), [this] { return QVariant(_object->startAt); });
    mapField(QStringLiteral("EndAt"), optionalDate(&Task::endAt), [this] { return QVariant(_object->endAt); });
    mapField(QStringLiteral("LastModified"), optionalDate(&Task::lastModified),
        [this] { return QVariant(_object->lastModified); });
    mapField(QStringLiteral("DtStamp"), optionalDate(&Task::dtStamp), [this] { return QVariant(_object->dtStamp); });
    // A UID identifies a task only within its list: UID 5 may occur in two mailboxes, so neither
    // column is enough alone.
    _composer.setUniqueFields({ QStringLiteral("Mailbox"), QStringLiteral("UID") });
}

// May delete several rows, as uniqueness covers "Mailbox" and "UID" but not "ORIGUID". In this and
// the other statements sql() replaces %1 with the quoted table name, while values are bound to the
// question marks in order.
bool TaskDbProvider::removeByOrigUid(const QString& mailbox, int origUid)
{
    return execManipulationQuery(
        sql(QStringLiteral("DELETE FROM %1 WHERE \"Mailbox\" = ? AND \"ORIGUID\" = ?;")), { mailbox, origUid });
}

// No ORDER BY, so callers that need an order must sort the result.
TaskDbProvider::Vector TaskDbProvider::selectByMailbox(const QString& mailbox) const
{
    return execMultiSelect(sql(QStringLiteral("SELECT * FROM %1 WHERE \"Mailbox\" = ?;")), { mailbox });
}

// The row limit is bound like the other values, as the third one, so the list must keep the order
// of the question marks.
TaskDbProvider::Pointer TaskDbProvider::selectByMailboxAndUid(const QString& mailbox, int uid) const
{
    return execSingleSelect(
        sql(QStringLiteral("SELECT * FROM %1 WHERE \"Mailbox\" = ? AND \"UID\" = ? LIMIT ?;")), { mailbox, uid, 1 });
}

// Looks through all lists. Several rows can share a "TaskUid", and without an ORDER BY it is up to
// the database which of them is returned.
TaskDbProvider::Pointer TaskDbProvider::selectFirstByObjectUid(const QString& taskUid) const
{
    return execSingleSelect(sql(QStringLiteral("SELECT * FROM %1 WHERE \"TaskUid\" = ? LIMIT ?;")), { taskUid, 1 });
}

// The same lookup within one list; here too, versions of a task that share the "TaskUid" come in
// no promised order.
TaskDbProvider::Pointer TaskDbProvider::selectFirstByObjectUidAndMailbox(
    const QString& taskUid, const QString& mailbox) const
{
    return execSingleSelect(sql(QStringLiteral("SELECT * FROM %1 WHERE \"TaskUid\" = ? AND \"Mailbox\" = ? LIMIT ?;")),
        { taskUid, mailbox, 1 });
}

// Participants -----------------------------------------------------------------------------

ParticipantDbProvider::ParticipantDbProvider(const QSqlDatabase& database)
    : TaskTableBase<Attendee>(QStringLiteral("Participant"), database)
{
    // An Attendee cannot hold its list or UID, so reading drops both and the writers have only
    // NULL to give. The real keys reach the table through insert().
    mapField(
        QStringLiteral("Mailbox"), [](const QVariant&) {}, [] { return nullText(); }, true);
    mapField(
        QStringLiteral("UID"), [](const QVariant&) {}, [] { return nullInt(); }, true);
    mapField(
        QStringLiteral("UserName"),
        [this](const QVariant& v) {
            // User name and real name come from separate columns but share one address. Each
            // reader starts from the attendee's current address and sets it back, as a change to
            // the local copy alone would be lost.
            Kestrune::Mail::Address address = _object->getAddress();
            address.setUserName(v.toString());
            _object->setAddress(address);
        },
        [this] { return QVariant(_object->getAddress().getPeer()); }, true);
    mapField(
        QStringLiteral("RealName"),
        [this](const QVariant& v) {
            // Skipping NULL leaves the real name unset, which the writer below tells apart with
            // isRealNameSet().
            if (!v.isNull()) {
                Kestrune::Mail::Address address = _object->getAddress();
                address.setRealName(v.toString());
                _object->setAddress(address);
            }
        },
        [this] {
            const Kestrune::Mail::Address address = _object->getAddress();
            return address.isRealNameSet() ? QVariant(address.getRealName()) : nullText();
        });
    // Stored as the number of the Partstat value, so the enumerators' numbers are part of the
    // table's format.
    mapField(
        QStringLiteral("Partstat"),
        [this](const QVariant& v) { _object->setPartstat(static_cast<Kestrune::Calendars::Partstat>(v.toUInt())); },
        [this] { return QVariant(static_cast<int>(_object->getPartstat())); });
    mapField(
        QStringLiteral("RSVP"), [this](const QVariant& v) { _object->setRsvp(v.toBool()); },
        [this] { return QVariant(_object->getRsvp()); });
}

bool ParticipantDbProvider::insert(const QString& mailbox, int uid, const Vector& attendees)
{
    // The column list is written by hand and the values below follow its order. A new column has
    // to be added here, to the values and to the mapping in the constructor.
    const QString statement = sql(
        QStringLiteral("INSERT INTO %1 (Mailbox, UID, UserName, RealName, Partstat, RSVP) VALUES (?, ?, ?, ?, ?, ?);"));
    bool result = true;
    for (const Pointer& attendee : attendees) {
        // A null entry makes the result false but does not stop the loop, so the attendees after
        // it are still written.
        if (!attendee) {
            result = false;
            continue;
        }
        const Kestrune::Mail::Address address = attendee->getAddress();
        // The query stands left of && so that it runs even when result is already false. With
        // three attendees of which the second fails, result goes true, false, false, and the third
        // row is written all the same. Rows already written stay unless the caller rolls back.
        result = execManipulationQuery(statement,
                     { mailbox, uid, address.getPeer(), address.getRealName(),
                         static_cast<int>(attendee->getPartstat()), attendee->getRsvp() })
            && result;
    }
    return result;
}

// The attendees returned do not carry the mailbox and UID, so the caller has to remember which
// task it asked for.
ParticipantDbProvider::Vector ParticipantDbProvider::selectByMailboxAndUid(const QString& mailbox, int uid) const
{
    return execMultiSelect(
        sql(QStringLiteral("SELECT * FROM %1 WHERE \"Mailbox\" = ? AND \"UID\" = ?;")), { mailbox, uid });
}

bool ParticipantDbProvider::removeByOrigUid(const QString& mailbox, int origUid)
{
    // Participant rows have no ORIGUID, so the inner query collects the UIDs from "Task". If UIDs
    // 12 and 15 of the list have ORIGUID 7, removing 7 deletes the attendees of both. Once those
    // task rows are gone the inner query is empty: the statement still succeeds but deletes
    // nothing. The mailbox is bound twice, as a UID counts only within its list.
    return execManipulationQuery(
        sql(QStringLiteral("DELETE FROM %1 WHERE \"Mailbox\" = ? AND \"UID\" IN "
                           "(SELECT \"UID\" FROM \"Task\" WHERE \"Mailbox\" = ? AND \"ORIGUID\" = ?);")),
        { mailbox, mailbox, origUid });
}

// Files ------------------------------------------------------------------------------------

TaskFileDbProvider::TaskFileDbProvider(const QSqlDatabase& database)
    : TaskTableBase<File>(QStringLiteral("File"), database)
{
    // As with participants, a File has no member for its list or UID: reading drops them, and
    // insert() supplies them.
    mapField(
        QStringLiteral("Mailbox"), [](const QVariant&) {}, [] { return nullText(); }, true);
    mapField(
        QStringLiteral("UID"), [](const QVariant&) {}, [] { return nullInt(); }, true);
    mapField(
        QStringLiteral("Name"), [this](const QVariant& v) { _object->name = v.toString(); },
        [this] { return QVariant(_object->name); }, true);
    mapField(
        QStringLiteral("PartId"), [this](const QVariant& v) { _object->partId = v.toString(); },
        [this] { return QVariant(_object->partId); }, true);
    // Goes through 64-bit integers both ways, so sizes above 4 GB are not cut off.
    mapField(
        QStringLiteral("Size"), [this](const QVariant& v) { _object->size = qint64(v.toULongLong()); },
        [this] { return QVariant(qlonglong(_object->size)); }, true);
}

bool TaskFileDbProvider::insert(const QString& mailbox, int uid, const Vector& files)
{
    // Column names and bound values must keep the same order here too.
    const QString statement
        = sql(QStringLiteral("INSERT INTO %1 (Mailbox, UID, Name, PartId, Size) VALUES (?, ?, ?, ?, ?);"));
    bool result = true;
    for (const Pointer& file : files) {
        if (!file) {
            result = false;
            continue;
        }
        // Query first, then result, for the same reason as with the attendees: one failed file
        // must not keep the later ones from being tried.
        result = execManipulationQuery(statement, { mailbox, uid, file->name, file->partId, qlonglong(file->size) })
            && result;
    }
    return result;
}

// Returns the files without their keys; a task with no attachments gives an empty result.
TaskFileDbProvider::Vector TaskFileDbProvider::selectByMailboxAndUid(const QString& mailbox, int uid) const
{
    return execMultiSelect(
        sql(QStringLiteral("SELECT * FROM %1 WHERE \"Mailbox\" = ? AND \"UID\" = ?;")), { mailbox, uid });
}

// Works through the "Task" rows as the participants' version does, so it too has to run while they
// still exist.
bool TaskFileDbProvider::removeByOrigUid(const QString& mailbox, int origUid)
{
    return execManipulationQuery(
        sql(QStringLiteral("DELETE FROM %1 WHERE \"Mailbox\" = ? AND \"UID\" IN "
                           "(SELECT \"UID\" FROM \"Task\" WHERE \"Mailbox\" = ? AND \"ORIGUID\" = ?);")),
        { mailbox, mailbox, origUid });
}

} // namespace Tasks
