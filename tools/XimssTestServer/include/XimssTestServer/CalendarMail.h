#pragma once

#include <QString>

class QDateTime;

namespace XimssTest {

class ServerState;

/// Delivers a scheduling message about an event to @p login's @p mailbox, as the server's
/// calendar delivery does: a mail from @p from whose text/calendar part holds the event's
/// iCalendar XML with the scheduling @p method ("REQUEST", "REPLY", "CANCEL", "COUNTER") on its
/// "vCalendar" element. @p veventXml is the "vevent" element. Open views are notified. Returns
/// the new message's UID, or 0 when the mailbox is not there.
int putEventMail(ServerState& state, const QString& login, const QString& mailbox, const QString& from,
    const QString& method, const QString& veventXml);

/// Delivers a mail of @p method ("REQUEST" for a published event, "CANCEL" for a cancelled
/// one) from @p organizerLogin to the INBOX of each local attendee of @p veventXml (not to the
/// organiser). Returns the number of mails put.
int deliverEventRequests(ServerState& state, const QString& organizerLogin, const QString& veventXml,
    const QString& method = QStringLiteral("REQUEST"));

/// The "vevent" of one occurrence of the series @p seriesVevent: the series without its rule
/// and removed days, starting at @p recurrenceId (as a "recurrenceId" text of the request)
/// with the series' length, and naming that occurrence by its "recurrenceId".
QString occurrenceVevent(const QString& seriesVevent, const QString& recurrenceId);

/// Delivers a REPLY mail from @p attendeeLogin to the INBOX of the local organiser of
/// @p veventXml, the event carrying only that attendee with the answer @p partstat
/// ("ACCEPTED", "TENTATIVE", "DECLINED"). Returns the new message's UID, or 0 when the
/// organiser is not a local account or the attendee is not invited.
int deliverEventReply(
    ServerState& state, const QString& attendeeLogin, const QString& veventXml, const QString& partstat);

/// Delivers a COUNTER mail from @p attendeeLogin to the INBOX of the local organiser of
/// @p veventXml: the attendee's answer @p partstat with a new time, the event moved to start at
/// @p proposedStart with its length kept, and the attendee's @p comment (none when empty).
/// Returns the new message's UID, or 0 as deliverEventReply does.
int deliverEventCounter(ServerState& state, const QString& attendeeLogin, const QString& veventXml,
    const QString& partstat, const QDateTime& proposedStart, const QString& comment);

/// The "iCalendar" element such a mail carries.
QString eventMailCalendar(const QString& method, const QString& veventXml);

} // namespace XimssTest
