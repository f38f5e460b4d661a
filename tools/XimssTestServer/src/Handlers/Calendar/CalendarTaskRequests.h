#pragma once

#include <QString>

namespace XimssTest {

class RequestContext;
struct MailboxRef;

/// Whether a calendar opened on @p list publishes tasks (VTODO objects) rather than events.
bool isTaskList(const MailboxRef& list);

/// The iCalendar XML @p stored with the PARTSTAT of each attendee that @p reply names set to
/// the reply's (events and tasks alike).
QString applyReply(QString stored, const QString& reply);

/// The iCalendar XML @p xml of a task answered with "calendarAccept" as the answering account
/// of @p address keeps it: that attendee's PARTSTAT set to @p partstat.
QString withOwnAnswer(const QString& xml, const QString& address, const QString& partstat);

/// The iCalendar XML @p xml as the account of @p readerAddress reads it: the mark
/// organizer="yes" of its "vevent" and "vtodo" elements (the reader organises the object) is
/// taken off unless the object's organizer is that address.
QString organizerMarkFor(QString xml, const QString& readerAddress);

/// "calendarPublish" (and "calendarUpdate") on a task list: the object replaces the stored
/// version of the task with the same iCalendar UID, or is added as a new task. A REPLY changes
/// only the answering attendees' status in the stored task.
void publishTask(RequestContext& context, const MailboxRef& list);

/// "calendarCancel" on a task list: "UID" names the stored message of the task, which leaves
/// the list.
void cancelTask(RequestContext& context, const MailboxRef& list);

/// "calendarAccept" and "calendarDecline" on a task list: an assignee who accepts (or changes
/// their status) stores the task in the list, replacing the version with the same iCalendar
/// UID; one who declines takes it out of the list (a task no longer there changes nothing).
void answerTask(RequestContext& context, const MailboxRef& list);

} // namespace XimssTest
