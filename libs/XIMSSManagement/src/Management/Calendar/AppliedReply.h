#pragma once

#include <QDateTime>
#include <QString>

namespace Kestrune::Calendars {

/// One row of the organiser's record of applied answers (see AppliedReplies): the last reply
/// of @c attendee to @c object that was applied, by its SEQUENCE and DTSTAMP.
struct AppliedReply
{
    /// The iCalendar UID, with the recurrence id for an answer to one occurrence
    /// (AppliedReplies::EventKey).
    QString object;
    /// The attendee's address in lower case.
    QString attendee;
    quint32 sequence = 0;
    /// UTC; invalid for a reply that carried no stamp.
    QDateTime stamp;
};

} // namespace Kestrune::Calendars
