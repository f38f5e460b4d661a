#pragma once

#include <QString>

namespace XimssTest {

class ServerState;

/// Delivers a scheduling message about a task to @p login's @p mailbox, as the server's
/// calendar delivery does: a mail from @p from whose text/calendar part holds the task's
/// iCalendar XML with the scheduling @p method ("REQUEST", "COUNTER", "REPLY", "CANCEL") on its
/// "vCalendar" element, titled as the server titles it (the task's summary for "REQUEST",
/// "Cancelled: <summary>" for "CANCEL"). @p vtodoXml is the "vtodo" element. Open views are
/// notified. Returns the
/// new message's UID, or 0 when the mailbox is not there.
int putTaskMail(ServerState& state, const QString& login, const QString& mailbox, const QString& from,
    const QString& method, const QString& vtodoXml);

/// Delivers a @p method ("REQUEST" or "CANCEL") mail from @p organizerLogin (his real name and
/// address) to the INBOX of each local assignee of @p vtodoXml (not to the organiser), as the server does for a task
/// published or cancelled with requests. Returns the number of mails put.
int deliverTaskRequests(
    ServerState& state, const QString& organizerLogin, const QString& vtodoXml, const QString& method);

/// Delivers a REPLY mail from @p attendeeLogin to the INBOX of the local organiser of
/// @p vtodoXml, the task carrying only that attendee with the answer @p partstat. The mail is
/// from the attendee's real name and address, its subject the answer and the task's summary
/// ("Accepted: Quarterly report"; the answer in the language of the attendee's "Language"
/// preference: English, German or Russian). Returns the
/// new message's UID, or 0 when the organiser is not local or the attendee is not assigned.
int deliverTaskReply(
    ServerState& state, const QString& attendeeLogin, const QString& vtodoXml, const QString& partstat);

} // namespace XimssTest
