#pragma once

#include <QByteArray>
#include <QString>

namespace XimssTest {

class HandlerTable;
class ServerState;
struct Mailbox;

/// "calendarOpen", "calendarClose" and the event requests on an open calendar
/// ("calendarPublish", "calendarUpdate", "calendarCancel", "calendarAccept", "calendarDecline",
/// "calendarForward", "calendarImport"). An event is stored as its message in the calendar; one
/// with the iCalendar uid of a stored event replaces it (a new UID, the same origUID), except
/// that one occurrence of a stored series (an event with a "recurrenceId") is kept beside the
/// series, and a cancel with a "recurrenceId" removes only that occurrence of a series.
void registerCalendarRequests(HandlerTable& table);

/// The message text that holds one event in a calendar (a mailbox of class
/// "IPF.Appointment"): a text/calendar part whose body is the event's iCalendar XML
/// ("<iCalendar>..."), with the event's summary as subject and its uid as Message-ID.
QByteArray calendarMessageText(const QString& icalendarXml);

/// Stores an event in @p login's calendar @p mailbox: a new object when @p origUid is 0, else a
/// new version (new UID) of the object with that origUID, which it replaces. Open views of the
/// calendar are notified. Returns the new UID, or 0 when the calendar or the object is not there.
int putEvent(
    ServerState& state, const QString& login, const QString& mailbox, const QString& icalendarXml, int origUid = 0);
/// Removes the object with that origUID; false when there is none.
bool removeEvent(ServerState& state, const QString& login, const QString& mailbox, int origUid);

/// Fills @p mailbox with @p count generated events (a quarter of them recurring: daily,
/// weekly by day, monthly and yearly rules; some all-day, some with attendees and alarms), the
/// same for the same seed.
void generateEvents(Mailbox& mailbox, int count, quint32 seed, const QString& domain);

} // namespace XimssTest
