#pragma once

// A calendar object as the calendar keeps it in one message: the event (for a recurring
// event, its series with the "exdate" of each removed occurrence) and the changed
// occurrences of a series, each a full event with the "recurrenceId" of the occurrence it
// replaces. Without changed occurrences the message is a single text/calendar part; with
// them a multipart/mixed whose first part is the event and each further part a
// message/rfc822 holding one changed occurrence as a text/calendar part (reported, like the
// real server does, without the "EMail" element of an attached mail).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace XimssTest {

class ServerState;

struct EventObject
{
    QString event; ///< "<iCalendar>..." of the event or series
    QStringList changed; ///< "<iCalendar>..." of each changed occurrence, in stored order

    /// The object a stored calendar message holds (a message of one text/calendar part reads
    /// as an event without changed occurrences).
    static EventObject fromMessage(const QByteArray& raw);
    /// The message text that stores the object, headed by the event's summary and uid.
    QByteArray messageText() const;

    /// Whether the event is a series (it has an "xrule").
    bool isSeries() const;
    /// Stores @p occurrence (an event with a "recurrenceId") as a changed occurrence,
    /// replacing the one changed before with the same recurrence id.
    void putChanged(const QString& occurrence);
    /// Removes one occurrence: the changed occurrence with that recurrence id goes, and the
    /// series gains an "exdate" with @p recurrenceId as its text.
    void removeOccurrence(const QString& recurrenceId);
    /// The index in changed of the occurrence with that recurrence id, or -1.
    int changedIndex(const QString& recurrenceId) const;
};

/// putEvent() for an object with changed occurrences.
int putEventObject(
    ServerState& state, const QString& login, const QString& mailbox, const EventObject& object, int origUid = 0);

/// The moment of a "yyyyMMddTHHmmssZ" (UTC) or "yyyyMMdd" (a day, 00:00 UTC) text; texts
/// without a zone mark are read in UTC as well.
QDateTime eventObjectMoment(const QString& text);

/// The text of the first element @p name in @p xml (empty when there is none).
QString eventObjectField(const QString& xml, const QString& name);

} // namespace XimssTest
