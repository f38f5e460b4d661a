/*
 * Keeps the state of one calendar event behind its own recursive lock and copies it between
 * events. Plain accessors lock, then read or replace one field; the others translate between what
 * is stored and what callers see, such as the exclusive end of an all-day event or the last day of
 * a recurring one. Methods that call each other under the lock, as until() does with timeZone()
 * and dateStartInOwnZone(), need that lock to be recursive. Copying goes through one field list,
 * which takes new copies of the exceptions. The details tree and its optional kept text change
 * together, so that details() does not return the text of an earlier tree.
 */
#include "Calendar/CalendarEvent.h"

#include "Types/Xml/XmlNodeUtils.h"
#include "Utils/DateUtils.h"

#include <QMutexLocker>

namespace Kestrune::Calendars {

namespace {

// Locks two events, the one at the lower address first, so that two threads copying in
// opposite directions cannot deadlock.
class PairLocker
{
public:
    // The members are references chosen by address, so A = B in one thread and B = A in another
    // both lock the same event first, and neither can hold one lock while waiting for the other in
    // a circle.
    PairLocker(QRecursiveMutex& a, QRecursiveMutex& b)
        : m_first(&a < &b ? a : b)
        , m_second(&a < &b ? b : a)
    {
        m_first.lock();
        m_second.lock();
    }
    ~PairLocker()
    {
        m_second.unlock();
        m_first.unlock();
    }
    PairLocker(const PairLocker&) = delete;
    PairLocker& operator=(const PairLocker&) = delete;

private:
    QRecursiveMutex& m_first;
    QRecursiveMutex& m_second;
};

// Takes the calendar date as it stands and does not convert a moment: 10 May 00:00 in a zone at
// +03:00 becomes 10 May 00:00 UTC, where a conversion would give 9 May 21:00.
QDateTime utcMidnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

} // namespace

// The end goes in without the all-day shift of setDateEnd(), as the flag is still false here.
// Fields not in the list keep the defaults of their declarations, such as -1 for the ids and the
// sequence.
CalendarEvent::CalendarEvent(Method method, const QString& eventUid, const QDateTime& start, const QDateTime& end,
    BusyStatus::Type busyStatus, const QString& location, Priority priority, const QString& category,
    const QString& summary, const QString& description, bool isPrivate, const QDateTime& recurrenceId)
    : m_method(method)
    , m_eventUid(eventUid)
    , m_dateStart(start)
    , m_dateEnd(end)
    , m_busyStatus(busyStatus)
    , m_location(location)
    , m_priority(priority)
    , m_category(category)
    , m_summary(summary)
    , m_description(description)
    , m_private(isPrivate)
    , m_recurrenceId(recurrenceId)
{
}

CalendarEvent::CalendarEvent(const CalendarEvent& other)
{
    // Only the source needs locking, because no other thread can know the event under construction
    // yet. Its own size stays at the initial 0, as the field list leaves the size out.
    QMutexLocker locker(&other.m_lock);
    copyFieldsLocked(other);
}

CalendarEvent& CalendarEvent::operator=(const CalendarEvent& other)
{
    // Without this test a self-assignment would clear the exception list in copyFieldsLocked()
    // before reading it, and lose the exceptions.
    if (this == &other) {
        return *this;
    }
    PairLocker locker(m_lock, other.m_lock);
    copyFieldsLocked(other);
    return *this;
}

void CalendarEvent::deepCopy(const CalendarEvent& source)
{
    if (this == &source) {
        return;
    }
    PairLocker locker(m_lock, source.m_lock);
    copyFieldsLocked(source);
}

// The caller must hold the source's lock, and this event's too unless it is still being
// constructed. A field added to the class has to be added here as well, or copies and assignments
// silently drop it.
void CalendarEvent::copyFieldsLocked(const CalendarEvent& source)
{
    m_iid = source.m_iid;
    m_uid = source.m_uid;
    m_origUid = source.m_origUid;
    m_eventUid = source.m_eventUid;
    m_method = source.m_method;
    m_localTime = source.m_localTime;
    m_localStart = source.m_localStart;
    m_dateStamp = source.m_dateStamp;
    m_dateCreated = source.m_dateCreated;
    m_dateModified = source.m_dateModified;
    m_dateStart = source.m_dateStart;
    m_dateEnd = source.m_dateEnd;
    m_startZone = source.m_startZone;
    m_endZone = source.m_endZone;
    m_recurrenceIdZone = source.m_recurrenceIdZone;
    m_allDay = source.m_allDay;
    m_organizer = source.m_organizer;
    m_organizerFlag = source.m_organizerFlag;
    m_attendees = source.m_attendees;
    m_recurrent = source.m_recurrent;
    m_recurrenceId = source.m_recurrenceId;
    m_rule = source.m_rule;
    m_sequence = source.m_sequence;
    m_location = source.m_location;
    m_category = source.m_category;
    m_summary = source.m_summary;
    m_description = source.m_description;
    m_busyStatus = source.m_busyStatus;
    m_priority = source.m_priority;
    m_private = source.m_private;
    m_calendarName = source.m_calendarName;
    m_objectState = source.m_objectState;
    m_mimes = source.m_mimes;
    m_alarm = source.m_alarm;
    m_details = source.m_details;
    m_detailsText = source.m_detailsText;
    m_detailsTextKept = source.m_detailsTextKept;
    // Each exception is cloned by the copy constructor, which locks that exception and clones its
    // own exceptions in turn. Sharing the pointers instead would let a change to an instance of
    // the copy show up in the source. The entries are dereferenced, so the list must not hold null
    // pointers.
    m_exceptions.clear();
    for (const QSharedPointer<CalendarEvent>& exception : source.m_exceptions) {
        m_exceptions.append(QSharedPointer<CalendarEvent>::create(*exception));
    }
    m_removedExceptions = source.m_removedExceptions;
    m_comment = source.m_comment;
}

// Keeps a field list of its own, apart from copyFieldsLocked(), because the instance must not lose
// what makes it differ from the series. Decide for each new field whether it belongs to the series
// and is to be copied here.
void CalendarEvent::copyFromParentEvent(const CalendarEvent& parent)
{
    if (this == &parent) {
        return;
    }
    PairLocker locker(m_lock, parent.m_lock);
    m_iid = parent.m_iid;
    m_uid = parent.m_uid;
    m_origUid = parent.m_origUid;
    m_eventUid = parent.m_eventUid;
    m_method = parent.m_method;
    m_localTime = parent.m_localTime;
    m_localStart = parent.m_localStart;
    m_dateStamp = parent.m_dateStamp;
    m_dateCreated = parent.m_dateCreated;
    m_dateModified = parent.m_dateModified;
    // The organizer is built anew from the parent's peer and real name; nothing else of the
    // parent's address object is handed over.
    m_organizer = Kestrune::Mail::Address(parent.m_organizer.getPeer(), parent.m_organizer.getRealName());
    m_organizerFlag = parent.m_organizerFlag;
    m_recurrent = parent.m_recurrent;
    m_rule = parent.m_rule;
    m_sequence = parent.m_sequence;
    m_location = parent.m_location;
    m_category = parent.m_category;
    m_summary = parent.m_summary;
    m_description = parent.m_description;
    m_busyStatus = parent.m_busyStatus;
    m_priority = parent.m_priority;
    m_private = parent.m_private;
    m_calendarName = parent.m_calendarName;
    m_objectState = parent.m_objectState;
    m_mimes = parent.m_mimes;
    m_alarm = parent.m_alarm;
    m_details = parent.m_details;
    m_detailsText = parent.m_detailsText;
    m_detailsTextKept = parent.m_detailsTextKept;
    m_comment = parent.m_comment;
}

QDateTime CalendarEvent::dateStart() const
{
    QMutexLocker locker(&m_lock);
    // The date is read from the stored start as it is, so an all-day event shows the same day
    // whatever the application's zone.
    return m_allDay ? utcMidnight(m_dateStart.date()) : m_dateStart;
}

void CalendarEvent::setDateStart(const QDateTime& start)
{
    QMutexLocker locker(&m_lock);
    m_dateStart = start;
}

QDateTime CalendarEvent::dateEnd() const
{
    QMutexLocker locker(&m_lock);
    // An event without an end is treated as ending when it starts, so callers get a usable moment
    // whenever a start is set.
    if (!m_dateEnd.isValid()) {
        return m_dateStart;
    }
    // The stored end is the day after the last one: an event of 10 to 12 May holds 13 May, and
    // this gives 12 May 00:00 UTC.
    return m_allDay ? utcMidnight(m_dateEnd.date().addDays(-1)) : m_dateEnd;
}

void CalendarEvent::setDateEnd(const QDateTime& end)
{
    QMutexLocker locker(&m_lock);
    // The shift depends on the flag at this moment, so the flag has to be set before the end: with
    // it, 12 May is stored as 13 May, which dateEnd() turns back into 12 May.
    m_dateEnd = m_allDay ? end.addDays(1) : end;
}

QString CalendarEvent::timeZoneId() const
{
    QMutexLocker locker(&m_lock);
    return m_startZone;
}

// Only the zone ids change. The stored moments stay as they are, so a new id changes the wall
// clock the event is shown and written with, not the time it takes place.
void CalendarEvent::setTimeZoneId(const QString& id)
{
    QMutexLocker locker(&m_lock);
    m_startZone = id;
    m_endZone = id;
    m_recurrenceIdZone = id;
}

QTimeZone CalendarEvent::timeZone() const
{
    QMutexLocker locker(&m_lock);
    // An empty id is answered here with an invalid zone, which until() takes as the sign to count
    // in plain dates.
    return m_startZone.isEmpty() ? QTimeZone() : AppUtils::Date::ConvertFromRuTimeZone(m_startZone.toLatin1());
}

QDateTime CalendarEvent::dateStartInOwnZone() const
{
    QMutexLocker locker(&m_lock);
    // All-day events have no time of day to convert; moving their midnight into another zone could
    // change the date.
    if (m_allDay) {
        return utcMidnight(m_dateStart.date());
    }
    return m_dateStart.isValid() ? AppUtils::Date::ConvertToTimeZone(m_dateStart, timeZone()) : m_dateStart;
}

QDateTime CalendarEvent::dateEndReal() const
{
    QMutexLocker locker(&m_lock);
    return m_allDay ? utcMidnight(m_dateEnd.date()) : m_dateEnd;
}

void CalendarEvent::setDateEndReal(const QDateTime& end)
{
    QMutexLocker locker(&m_lock);
    m_dateEnd = end;
}

void CalendarEvent::setOrganizer(const QString& userName, const QString& realName)
{
    setOrganizer(Kestrune::Mail::Address(userName, realName));
}

AttendeeCollection CalendarEvent::attendees(Role role) const
{
    return attendees(QVector<Role> { role });
}

AttendeeCollection CalendarEvent::attendees(const QVector<Role>& roles) const
{
    QMutexLocker locker(&m_lock);
    AttendeeCollection chosen;
    for (const Attendee& attendee : m_attendees) {
        // The attendees keep their order in the list. An empty set of roles chooses nobody.
        if (roles.contains(attendee.getRole())) {
            chosen.append(attendee);
        }
    }
    return chosen;
}

QVector<QSharedPointer<CalendarEvent>> CalendarEvent::exceptions() const
{
    QMutexLocker locker(&m_lock);
    // The vector is a copy but its pointers are shared: a change made to an event in it is a
    // change to this event's exception, under that exception's own lock.
    return m_exceptions;
}

void CalendarEvent::addException(const QSharedPointer<CalendarEvent>& exception)
{
    QMutexLocker locker(&m_lock);
    // The pointer itself is stored, without a clone, so the caller and this event then share the
    // instance. It must not be null, since copying the event dereferences it.
    m_exceptions.append(exception);
}

void CalendarEvent::clearExceptions()
{
    QMutexLocker locker(&m_lock);
    m_exceptions.clear();
}

bool CalendarEvent::isAllDay() const
{
    QMutexLocker locker(&m_lock);
    return m_allDay;
}

void CalendarEvent::setIsAllDay(bool allDay)
{
    QMutexLocker locker(&m_lock);
    m_allDay = allDay;
    // Moving the end along with the flag keeps the visible last day: a stored end of 10 May
    // becomes 11 May when the flag is set, and dateEnd() still gives 10 May. A missing end stays
    // invalid.
    m_dateEnd = m_dateEnd.addDays(allDay ? 1 : -1);
}

int CalendarEvent::getObjectState() const
{
    QMutexLocker locker(&m_lock);
    return int(m_objectState);
}

void CalendarEvent::setObjectState(Kestrune::Environment::ObjectState state)
{
    QMutexLocker locker(&m_lock);
    m_objectState = state;
}

void CalendarEvent::clearMimes()
{
    QMutexLocker locker(&m_lock);
    // Only the attachment list is emptied; the details tree is left as it was.
    m_mimes.clear();
}

QString CalendarEvent::details() const
{
    QMutexLocker locker(&m_lock);
    // The flag, and not an empty text, tells whether a text is kept, so the kept text of an empty
    // tree also counts. Without a kept text, each call writes out the whole tree again under the
    // lock.
    if (m_detailsTextKept) {
        return m_detailsText;
    }
    return XmlNodeUtils::toXmlString(m_details, false);
}

void CalendarEvent::keepDetailsText()
{
    QMutexLocker locker(&m_lock);
    m_detailsText = XmlNodeUtils::toXmlString(m_details, false);
    m_detailsTextKept = true;
}

void CalendarEvent::dropDetailsText()
{
    QMutexLocker locker(&m_lock);
    // Assigning a fresh string releases this event's hold on the text. From now on details()
    // builds it from the tree again.
    m_detailsText = QString();
    m_detailsTextKept = false;
}

void CalendarEvent::setDetails(const QString& xml)
{
    QMutexLocker locker(&m_lock);
    if (xml.isEmpty()) {
        return;
    }
    // The UTF-8 bytes need a variable of their own, so that the pointer handed to the parser stays
    // valid while it reads.
    const QByteArray text = xml.toUtf8();
    const XMLNode parsed = XMLNode::parseString(text.constData());
    if (parsed.isEmpty()) {
        // The kept text goes together with the tree, or details() would still return the text of
        // the message held before.
        m_details = XMLNode();
        m_detailsText = QString();
        m_detailsTextKept = false;
        return;
    }
    // The tree was parsed for the event alone: no copy of it is needed.
    fromXMLTree(parsed, true);
}

bool CalendarEvent::setPartstat(const Kestrune::Mail::Address& address, Partstat partstat)
{
    QMutexLocker locker(&m_lock);
    return m_attendees.setPartstat(address, partstat);
}

bool CalendarEvent::hasAttendee(const Kestrune::Mail::Address& address) const
{
    QMutexLocker locker(&m_lock);
    for (const Attendee& attendee : m_attendees) {
        if (attendee.getAddress() == address) {
            return true;
        }
    }
    return false;
}

void CalendarEvent::addAttendee(const Kestrune::Mail::Address& address, Partstat partstat)
{
    QMutexLocker locker(&m_lock);
    // The search and the change run under one lock. A caller doing the same with attendees() and
    // setAttendees() could overwrite what another thread changed between the two calls.
    for (Attendee& attendee : m_attendees) {
        if (attendee.getAddress() == address) {
            attendee.setPartstat(partstat);
            return;
        }
    }
    // Someone not yet in the list joins as a required participant with the given status.
    m_attendees.append(Attendee(address, ReqParticipant, partstat, true));
}

QDateTime CalendarEvent::alarmDateTime() const
{
    QMutexLocker locker(&m_lock);
    // A negative trigger means that there is no reminder, while 0 is a reminder at the start
    // itself. The trigger counts seconds before the start: 900 with a start at 10:00 gives 09:45.
    if (m_alarm.trigger() < 0) {
        return QDateTime();
    }
    return m_dateStart.addSecs(-qint64(m_alarm.trigger()));
}

QDate CalendarEvent::until() const
{
    QMutexLocker locker(&m_lock);
    if (!m_recurrent) {
        return QDate();
    }
    // Works on a copy, because the start date set below is needed for this calculation only and
    // must not reach the event's own rule.
    RecurrencyRule rule = m_rule;
    // All-day events and those without a start are left without a zone on purpose: there is no
    // time of day that could move the last day across midnight.
    const QTimeZone zone = m_allDay || !m_dateStart.isValid() ? QTimeZone() : timeZone();
    if (!zone.isValid()) {
        if (m_dateStart.isValid()) {
            // The rule gets the event's current start date to count from. Without a valid start it
            // keeps the one it already holds.
            rule.setDateStart(m_dateStart.date());
        }
        return rule.getUntil();
    }
    // The rule counts the days of the event's own zone; the last day is the one on which the
    // application's zone shows the last start (a day earlier or later than the zone's own).
    const QDateTime ownStart = dateStartInOwnZone();
    rule.setDateStart(ownStart.date());
    const QDate last = rule.getUntil();
    // A rule that yields no last day has nothing to convert, so the invalid date is passed on.
    if (!last.isValid()) {
        return last;
    }
    // The last day is joined with the start's wall clock and only then converted, so the zone's
    // offset on that day applies. A New York series at 19:30 that begins in July and ends on 10
    // January gives "20250110T193000" for 2025; with the application in UTC this is 00:30 on 11
    // January, so the result is 11 January. The July offset would have given 23:30 on the 10th.
    const QString lastStart = last.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T')
        + ownStart.time().toString(QStringLiteral("HHmmss"));
    const QDateTime shown = AppUtils::Date::ConvertFromXIMSSDate(lastStart, zone);
    // When the conversion fails, the last day in the event's own zone is still returned.
    return shown.isValid() ? shown.date() : last;
}

bool CalendarEvent::isShared() const
{
    QMutexLocker locker(&m_lock);
    return m_calendarName.startsWith(QLatin1Char('~'));
}

int CalendarEvent::iid() const
{
    QMutexLocker locker(&m_lock);
    return m_iid;
}

void CalendarEvent::setIid(int value)
{
    QMutexLocker locker(&m_lock);
    m_iid = value;
}

int CalendarEvent::uid() const
{
    QMutexLocker locker(&m_lock);
    return m_uid;
}

void CalendarEvent::setUid(int value)
{
    QMutexLocker locker(&m_lock);
    m_uid = value;
}

int CalendarEvent::origUid() const
{
    QMutexLocker locker(&m_lock);
    return m_origUid;
}

void CalendarEvent::setOrigUid(int value)
{
    QMutexLocker locker(&m_lock);
    m_origUid = value;
}

int CalendarEvent::size() const
{
    QMutexLocker locker(&m_lock);
    return m_size;
}

void CalendarEvent::setSize(int value)
{
    QMutexLocker locker(&m_lock);
    // The size belongs to this one object: copying and assignment leave it out, so it has to be
    // set again on a copy.
    m_size = value;
}

Method CalendarEvent::method() const
{
    QMutexLocker locker(&m_lock);
    return m_method;
}

void CalendarEvent::setMethod(Method value)
{
    QMutexLocker locker(&m_lock);
    m_method = value;
}

QString CalendarEvent::eventUid() const
{
    QMutexLocker locker(&m_lock);
    return m_eventUid;
}

void CalendarEvent::setEventUid(const QString& value)
{
    QMutexLocker locker(&m_lock);
    m_eventUid = value;
}

BusyStatus::Type CalendarEvent::busyStatus() const
{
    QMutexLocker locker(&m_lock);
    return m_busyStatus;
}

void CalendarEvent::setBusyStatus(BusyStatus::Type value)
{
    QMutexLocker locker(&m_lock);
    m_busyStatus = value;
}

Kestrune::Mail::Address CalendarEvent::organizer() const
{
    QMutexLocker locker(&m_lock);
    return m_organizer;
}

void CalendarEvent::setOrganizer(const Kestrune::Mail::Address& value)
{
    QMutexLocker locker(&m_lock);
    m_organizer = value;
}

bool CalendarEvent::isOrganizer() const
{
    QMutexLocker locker(&m_lock);
    return m_organizerFlag;
}

void CalendarEvent::setOrganizerFlag(bool value)
{
    QMutexLocker locker(&m_lock);
    // The flag is stored apart from the organizer's address, and setting either one does not
    // update the other.
    m_organizerFlag = value;
}

AttendeeCollection CalendarEvent::attendees() const
{
    QMutexLocker locker(&m_lock);
    return m_attendees;
}

void CalendarEvent::setAttendees(const AttendeeCollection& value)
{
    QMutexLocker locker(&m_lock);
    // Replaces the whole list. For a single attendee, setPartstat() and addAttendee() avoid the
    // gap between reading the list and writing it back.
    m_attendees = value;
}

QString CalendarEvent::location() const
{
    QMutexLocker locker(&m_lock);
    return m_location;
}

void CalendarEvent::setLocation(const QString& value)
{
    QMutexLocker locker(&m_lock);
    m_location = value;
}

Priority CalendarEvent::priority() const
{
    QMutexLocker locker(&m_lock);
    return m_priority;
}

void CalendarEvent::setPriority(Priority value)
{
    QMutexLocker locker(&m_lock);
    m_priority = value;
}

int CalendarEvent::sequence() const
{
    QMutexLocker locker(&m_lock);
    // Gives -1 until a sequence has been set.
    return m_sequence;
}

void CalendarEvent::setSequence(int value)
{
    QMutexLocker locker(&m_lock);
    m_sequence = value;
}

QString CalendarEvent::category() const
{
    QMutexLocker locker(&m_lock);
    return m_category;
}

void CalendarEvent::setCategory(const QString& value)
{
    QMutexLocker locker(&m_lock);
    m_category = value;
}

QString CalendarEvent::summary() const
{
    QMutexLocker locker(&m_lock);
    return m_summary;
}

void CalendarEvent::setSummary(const QString& value)
{
    QMutexLocker locker(&m_lock);
    m_summary = value;
}

QString CalendarEvent::description() const
{
    QMutexLocker locker(&m_lock);
    return m_description;
}

void CalendarEvent::setDescription(const QString& value)
{
    QMutexLocker locker(&m_lock);
    m_description = value;
}

bool CalendarEvent::isPrivate() const
{
    QMutexLocker locker(&m_lock);
    return m_private;
}

void CalendarEvent::setPrivate(bool value)
{
    QMutexLocker locker(&m_lock);
    m_private = value;
}

bool CalendarEvent::isRecurrent() const
{
    QMutexLocker locker(&m_lock);
    return m_recurrent;
}

void CalendarEvent::setRecurrent(bool value)
{
    QMutexLocker locker(&m_lock);
    // until() goes by this flag and not by the rule, so a rule set without it still gives a null
    // date.
    m_recurrent = value;
}

RecurrencyRule CalendarEvent::recurrenceRule() const
{
    QMutexLocker locker(&m_lock);
    return m_rule;
}

void CalendarEvent::setRecurrenceRule(const RecurrencyRule& value)
{
    QMutexLocker locker(&m_lock);
    m_rule = value;
}

Alarm CalendarEvent::alarm() const
{
    QMutexLocker locker(&m_lock);
    return m_alarm;
}

void CalendarEvent::setAlarm(const Alarm& value)
{
    QMutexLocker locker(&m_lock);
    m_alarm = value;
}

QDateTime CalendarEvent::recurrenceId() const
{
    QMutexLocker locker(&m_lock);
    return m_recurrenceId;
}

void CalendarEvent::setRecurrenceId(const QDateTime& value)
{
    QMutexLocker locker(&m_lock);
    // Only the moment is replaced; its zone id stays until setTimeZoneId() changes it together
    // with those of the start and the end.
    m_recurrenceId = value;
}

QString CalendarEvent::calendarName() const
{
    QMutexLocker locker(&m_lock);
    return m_calendarName;
}

void CalendarEvent::setCalendarName(const QString& value)
{
    QMutexLocker locker(&m_lock);
    m_calendarName = value;
}

QVector<QDate> CalendarEvent::removedExceptions() const
{
    QMutexLocker locker(&m_lock);
    return m_removedExceptions;
}

void CalendarEvent::setRemovedExceptions(const QVector<QDate>& value)
{
    QMutexLocker locker(&m_lock);
    m_removedExceptions = value;
}

QString CalendarEvent::comment() const
{
    QMutexLocker locker(&m_lock);
    return m_comment;
}

void CalendarEvent::setComment(const QString& value)
{
    QMutexLocker locker(&m_lock);
    m_comment = value;
}

QString CalendarEvent::dateStamp() const
{
    QMutexLocker locker(&m_lock);
    // The stamp is held as text exactly as it was given, unlike the created and modified times,
    // which are moments.
    return m_dateStamp;
}

void CalendarEvent::setDateStamp(const QString& value)
{
    QMutexLocker locker(&m_lock);
    m_dateStamp = value;
}

QDateTime CalendarEvent::dateCreated() const
{
    QMutexLocker locker(&m_lock);
    return m_dateCreated;
}

void CalendarEvent::setDateCreated(const QDateTime& value)
{
    QMutexLocker locker(&m_lock);
    m_dateCreated = value;
}

QDateTime CalendarEvent::dateModified() const
{
    QMutexLocker locker(&m_lock);
    return m_dateModified;
}

void CalendarEvent::setDateModified(const QDateTime& value)
{
    QMutexLocker locker(&m_lock);
    m_dateModified = value;
}

Kestrune::Mail::MimeCollection CalendarEvent::mimes() const
{
    QMutexLocker locker(&m_lock);
    return m_mimes;
}

void CalendarEvent::setMimes(const Kestrune::Mail::MimeCollection& value)
{
    QMutexLocker locker(&m_lock);
    m_mimes = value;
}

XMLNode CalendarEvent::detailsNode() const
{
    QMutexLocker locker(&m_lock);
    return m_details;
}

void CalendarEvent::setDetailsNode(const XMLNode& value)
{
    QMutexLocker locker(&m_lock);
    // Unlike setDetails(), this does not refill the fields from the new tree. The kept text is
    // dropped because it was made from the previous one.
    m_details = value;
    m_detailsText = QString();
    m_detailsTextKept = false;
}

QString CalendarEvent::localTime() const
{
    QMutexLocker locker(&m_lock);
    return m_localTime;
}

void CalendarEvent::setLocalTime(const QString& value)
{
    QMutexLocker locker(&m_lock);
    // A plain stored value, as is the local start: setDateStart() updates neither, so whoever
    // moves the event has to set them too.
    m_localTime = value;
}

int CalendarEvent::localStart() const
{
    QMutexLocker locker(&m_lock);
    return m_localStart;
}

void CalendarEvent::setLocalStart(int value)
{
    QMutexLocker locker(&m_lock);
    m_localStart = value;
}
} // namespace Kestrune::Calendars
