#pragma once

// One calendar event: the content of an iCalendar VEVENT (times, texts, organizer,
// attendees, alarm, recurrence) with its identity on the server and in the local tables
// and its offline synchronisation state. Passed around as QSharedPointer<CalendarEvent>.
//
// Threads: one event may be read and written from several threads. Every accessor, and the
// XML writer and reader, take the event's own recursive lock for their whole run; getters
// return copies. Operations on two events lock both, the one at the lower address first.
//
// All-day events store an exclusive end (the day after the last day); dateEnd() and
// setDateEnd() hide this, dateEndReal() and setDateEndReal() give the stored value.
// Callers of an all-day event set the flag first, then the start, then the end.
//
// Times are held as moments in the application's zone. An event whose start came with a
// "tzid" (a Tokyo or New York meeting) also keeps that zone: it is written back in it, and a
// recurring one recurs at that zone's wall clock. Without one (UTC, floating and all-day
// times) the event lives in the application's zone.

#include "Calendar/Alarm.h"
#include "Calendar/BusyStatus.h"
#include "Calendar/CalendarValues.h"
#include "Calendar/RecurrencyRule.h"
#include "Mail/MIME.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Calendar/Attendee.h"
#include "Types/Mail/Address.h"

#include <xmlParser/xmlParser.h>

class InMsg_FolderReport;
class InMsg_FolderMessage;

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QTimeZone>
#include <QVector>

namespace Kestrune::Calendars {

/// The XML namespace of the iCalendar form.
inline constexpr const char* ICalendarNamespace = "urn:ietf:params:xml:ns:xcal";

class CalendarEvent
{
public:
    CalendarEvent() = default;
    /// The fields of an imported iCalendar event; start and end are stored as given.
    CalendarEvent(Method method, const QString& eventUid, const QDateTime& start, const QDateTime& end,
        BusyStatus::Type busyStatus, const QString& location, Priority priority, const QString& category,
        const QString& summary, const QString& description, bool isPrivate, const QDateTime& recurrenceId);
    /// A deep copy (see deepCopy()) with size 0.
    CalendarEvent(const CalendarEvent& other);
    /// A deep copy that keeps this event's size.
    CalendarEvent& operator=(const CalendarEvent& other);
    ~CalendarEvent() = default;

    /// Copies every field but the size; the exceptions are copied into new events, the
    /// details tree is shared.
    void deepCopy(const CalendarEvent& source);
    /// Prepares an exception instance from its recurring parent: copies the parent's
    /// identity, texts, rule, alarm and state, and keeps this instance's own start, end,
    /// all-day flag, attendees, recurrence id and exception lists.
    void copyFromParentEvent(const CalendarEvent& parent);

    int iid() const;
    void setIid(int iid);
    int uid() const;
    void setUid(int uid);
    int origUid() const;
    void setOrigUid(int origUid);
    int size() const;
    void setSize(int size);
    Method method() const;
    void setMethod(Method method);
    QString eventUid() const;
    void setEventUid(const QString& eventUid);

    /// The start; for an all-day event its date at 00:00 UTC.
    QDateTime dateStart() const;
    void setDateStart(const QDateTime& start);
    /// The end; the start when no end is stored; for an all-day event the last day at 00:00 UTC.
    QDateTime dateEnd() const;
    /// Stores @p end, one day later for an all-day event.
    void setDateEnd(const QDateTime& end);
    /// The stored end (exclusive for an all-day event, at 00:00 UTC).
    QDateTime dateEndReal() const;
    void setDateEndReal(const QDateTime& end);
    /// The zone the event's times are kept and written in: the "tzid" its start was read
    /// with ("Asia/Tokyo"); empty when it has none and lives in the application's zone.
    QString timeZoneId() const;
    /// Gives the start, the end and the recurrence id that zone (empty: none).
    void setTimeZoneId(const QString& id);
    /// The zone of timeZoneId(); invalid when there is none (then the application's applies).
    QTimeZone timeZone() const;
    /// The start on the wall clock of the event's zone (the application's when it has none);
    /// for an all-day event as dateStart() gives it.
    QDateTime dateStartInOwnZone() const;

    BusyStatus::Type busyStatus() const;
    void setBusyStatus(BusyStatus::Type status);
    Kestrune::Mail::Address organizer() const;
    void setOrganizer(const Kestrune::Mail::Address& organizer);
    void setOrganizer(const QString& userName, const QString& realName);
    bool isOrganizer() const;
    void setOrganizerFlag(bool isOrganizer);
    AttendeeCollection attendees() const;
    AttendeeCollection attendees(Role role) const;
    AttendeeCollection attendees(const QVector<Role>& roles) const;
    void setAttendees(const AttendeeCollection& attendees);
    QString location() const;
    void setLocation(const QString& location);
    Priority priority() const;
    void setPriority(Priority priority);
    int sequence() const;
    void setSequence(int sequence);
    QString category() const;
    void setCategory(const QString& category);
    QString summary() const;
    void setSummary(const QString& summary);
    QString description() const;
    void setDescription(const QString& description);
    bool isPrivate() const;
    void setPrivate(bool isPrivate);
    bool isRecurrent() const;
    void setRecurrent(bool isRecurrent);
    /// The rule; setting it leaves the recurrent flag alone.
    RecurrencyRule recurrenceRule() const;
    void setRecurrenceRule(const RecurrencyRule& rule);
    Alarm alarm() const;
    void setAlarm(const Alarm& alarm);
    QDateTime recurrenceId() const;
    void setRecurrenceId(const QDateTime& recurrenceId);
    QString calendarName() const;
    void setCalendarName(const QString& calendarName);
    /// The changed instances of a recurring event; the events in the list are this event's own.
    QVector<QSharedPointer<CalendarEvent>> exceptions() const;
    void addException(const QSharedPointer<CalendarEvent>& exception);
    void clearExceptions();
    /// Days of occurrences removed from a recurring event.
    QVector<QDate> removedExceptions() const;
    void setRemovedExceptions(const QVector<QDate>& dates);
    bool isAllDay() const;
    /// Sets the flag and moves the stored end a day forward (true) or back (false), on every call.
    void setIsAllDay(bool allDay);
    QString comment() const;
    void setComment(const QString& comment);
    QString dateStamp() const;
    void setDateStamp(const QString& dateStamp);
    QDateTime dateCreated() const;
    void setDateCreated(const QDateTime& created);
    QDateTime dateModified() const;
    void setDateModified(const QDateTime& modified);
    int getObjectState() const;
    void setObjectState(Kestrune::Environment::ObjectState state);
    Kestrune::Mail::MimeCollection mimes() const;
    void setMimes(const Kestrune::Mail::MimeCollection& mimes);
    void clearMimes();
    /// The text of the details tree (the server message the event came from); empty when none.
    QString details() const;
    /// Makes the text of the details tree now and keeps it until the tree changes, so that
    /// details() costs nothing later (a read event's text is made on the thread that read it,
    /// not on the one that stores it).
    void keepDetailsText();
    /// Lets the kept text go (once its row is written: the tree stays).
    void dropDetailsText();
    /// Parses @p xml into the details tree and refills the event from it (fromXML()). An
    /// empty text changes nothing; a text that does not parse clears the tree and keeps
    /// every field.
    void setDetails(const QString& xml);
    XMLNode detailsNode() const;
    void setDetailsNode(const XMLNode& details);
    QString localTime() const;
    void setLocalTime(const QString& localTime);
    int localStart() const;
    void setLocalStart(int localStart);

    /// Gives the first attendee with that e-mail address (letter case ignored) the status.
    bool setPartstat(const Kestrune::Mail::Address& address, Partstat partstat);
    /// True when an attendee has exactly this address (e-mail address and display name).
    bool hasAttendee(const Kestrune::Mail::Address& address) const;
    /// Sets the status of the attendee with exactly this address, or appends one.
    void addAttendee(const Kestrune::Mail::Address& address, Partstat partstat);
    /// The reminder moment: the stored start minus the trigger; invalid without a reminder.
    QDateTime alarmDateTime() const;
    /// The last day of a recurring event (its rule's until, or the day of its count-th
    /// occurrence); a null date for an event that does not recur. For an event kept in a zone
    /// of its own, the day on which the application's zone shows that last start.
    QDate until() const;
    /// True for an event of another user's calendar (a name that begins with "~").
    bool isShared() const;

    // The server's forms of the event: its folder report, its message and the body of the
    // calendar requests.

    /// Fills the summary fields (organizer, UIDs, subject, first attendee, size, creation
    /// time, iCalendar UID, priority) from a folder report; times are read in @p serverZone.
    void fromFolderReport(const QSharedPointer<InMsg_FolderReport>& report, const QTimeZone& serverZone);
    /// Fills the event from a message tree ("EMail" > "MIME" ...): its text/calendar part,
    /// its attachments and its changed instances. True when a text/calendar part was read.
    bool fromXML(const XMLNode& element);
    /// fromXML() of a folder message.
    bool update(const QSharedPointer<InMsg_FolderMessage>& message);
    /// Rebuilds the details tree from the fields, so that the stored text matches them.
    void applyDetails();
    /// Appends the request body ("iCalendar", then the attachments or "noMIME") to @p parent.
    void applyToXML(XMLNode parent) const;
    /// An event read from one text/calendar part; null for any other part.
    static QSharedPointer<CalendarEvent> fromMime(const Kestrune::Mail::MIME& part);

    /// Appends the "iCalendar" element of the event's XML form to @p parent.
    void applyToICalendarXML(XMLNode parent) const;
    /// The text of the event's "iCalendar" form: two events with the same text are one version
    /// of the event as the server keeps it (a change read back from the server gives the text
    /// it was sent with).
    QString versionText() const;
    /// Fills the event from an "iCalendar" element; true when it held a "vevent". Fields the
    /// element does not mention keep their values.
    bool fromICalendarXML(const XMLNode& element);
    /// The table entry one "vtimezone" block adds: its id mapped to a fixed-offset zone built
    /// from its standard offset; empty when its id is a zone the platform knows.
    static QMap<QString, QTimeZone> fromXMLTimeZone(const XMLNode& vtimezone);

private:
    void copyFieldsLocked(const CalendarEvent& source);
    /// fromXML(); with @p ownTree, @p element is the root of a tree that no one else holds,
    /// which the event may keep as its details instead of a copy.
    bool fromXMLTree(const XMLNode& element, bool ownTree);

    mutable QRecursiveMutex m_lock;
    int m_iid = -1;
    int m_uid = -1;
    int m_origUid = -1;
    int m_size = 0;
    Method m_method = PUBLISH;
    QString m_eventUid;
    QDateTime m_dateStart;
    QDateTime m_dateEnd;
    // The "tzid" of the start, the end and the recurrence id; empty for none.
    QString m_startZone;
    QString m_endZone;
    QString m_recurrenceIdZone;
    BusyStatus::Type m_busyStatus = BusyStatus::FREE;
    QString m_location;
    Priority m_priority = PriorityNone;
    QString m_category;
    QString m_summary;
    QString m_description;
    bool m_private = false;
    QDateTime m_recurrenceId;
    QString m_dateStamp;
    QDateTime m_dateCreated;
    QDateTime m_dateModified;
    bool m_allDay = false;
    int m_localStart = 0;
    QString m_localTime;
    bool m_recurrent = false;
    RecurrencyRule m_rule;
    int m_sequence = -1;
    QVector<QSharedPointer<CalendarEvent>> m_exceptions;
    QVector<QDate> m_removedExceptions;
    bool m_organizerFlag = false;
    Kestrune::Mail::Address m_organizer;
    AttendeeCollection m_attendees;
    QString m_calendarName;
    Alarm m_alarm;
    Kestrune::Mail::MimeCollection m_mimes;
    XMLNode m_details;
    /// The kept text of m_details, when m_detailsTextKept; see keepDetailsText().
    QString m_detailsText;
    bool m_detailsTextKept = false;
    Kestrune::Environment::ObjectState m_objectState = Kestrune::Environment::osNone;
    QString m_comment;
};

} // namespace Kestrune::Calendars

Q_DECLARE_METATYPE(QSharedPointer<Kestrune::Calendars::CalendarEvent>)
