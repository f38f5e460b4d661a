#pragma once

#include "Calendar/AppliedReply.h"
#include "Database/DbProvider.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace Kestrune::Calendars {

/// The answers an organiser applied to their events or tasks, table "AppliedReplies" of the
/// account's calendar and tasks databases: per object (the iCalendar UID, with the recurrence
/// id for an answer to one occurrence) and attendee (the address, without case), the SEQUENCE
/// and DTSTAMP of the last reply applied, so that an older reply read later, in this run or
/// after a restart, does not take the object back (replies may be read in any order).
///
/// The rows are keyed by the iCalendar UID, not by a stored row: the server's copy of the
/// object, read again after the answer, replaces the object's row and keeps its record.
/// Columns: Object and Attendee (TEXT NOT NULL, together the key), Sequence (INTEGER NOT NULL
/// DEFAULT 0) and Stamp (UTC text with milliseconds, NULL without a stamp). prepare() creates
/// the table when the file lacks it (a file of an earlier version gets it when it is opened).
///
/// Threads: the thread of its connection, as any table.
class AppliedReplies : public DbProvider<AppliedReply>
{
public:
    explicit AppliedReplies(const QSqlDatabase& database);

    /// Whether a reply of @p attendee to @p object with @p sequence and @p stamp is older than
    /// the last one applied: of an earlier sequence, or of the same one with an earlier stamp.
    /// A reply without a stamp (mail of older clients) is never older, nor is one of the same
    /// stamp, nor one when nothing was applied or the record cannot be read (logged).
    bool isOlder(const QString& object, const QString& attendee, quint32 sequence, const QDateTime& stamp) const;
    /// Keeps the reply as the last applied one of @p attendee to @p object; false when the
    /// write failed (logged, lastError()). Inside the caller's transaction when it has one.
    bool note(const QString& object, const QString& attendee, quint32 sequence, const QDateTime& stamp);

    /// The comparison of isOlder() against an applied answer's @p appliedSequence and
    /// @p appliedStamp.
    static bool IsOlder(
        quint32 appliedSequence, const QDateTime& appliedStamp, quint32 sequence, const QDateTime& stamp);
    /// The object key of an answer to the event @p eventUid, or to its occurrence @p occurrence
    /// when that is valid.
    static QString EventKey(const QString& eventUid, const QDateTime& occurrence);
};

} // namespace Kestrune::Calendars
