/*
 * Gives the calendar views their items with shown days, sort times and edit rights, and makes the
 * events of occurrences late. An item either holds a ready event or holds a shared prototype plus
 * its times; makeOccurrence() takes it from the second state to the first.
 * GenerateReccurentItems() expands a master into items of both kinds, their shown days already
 * filled in. workOutShownDays() passes both states through the same shownStartDate() and
 * shownEndDate() rules, so a row keeps its days when its event is finally made.
 */
#include "Calendar/CalendarEventItem.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarsManager.h"
#include "Calendar/EventRecurrencyHelpers.h"
#include "Types/Agent/ObjectState.h"
#include "Utils/DateUtils.h"

#include <LibAssertion/Assert.h>

#include <QDebug>

using Kestrune::Calendars::CalendarEvent;

namespace {

const int RegisteredItemType = qRegisterMetaType<CalendarEventItem*>("CalendarEventItem *");

CalendarsManager* managerOf(Kestrune::Environment::XIMSSAgent* agent)
{
    return agent ? agent->getPlugin<CalendarsManager>() : nullptr;
}

} // namespace

CalendarEventItem::CalendarEventItem(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<CalendarEvent> event)
    : m_event(std::move(event))
    , m_agent(agent)
{
    // Using the constant here keeps the compiler from warning about it; the registration itself
    // runs when the library's static objects are initialised.
    Q_UNUSED(RegisteredItemType)
}

CalendarEventItem::CalendarEventItem(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<CalendarEvent> parent,
    QSharedPointer<const CalendarEvent> prototype, const Kestrune::Calendars::OccurrenceTimes& times,
    const QTimeZone& zone)
    : m_prototype(std::move(prototype))
    , m_occurrence(times)
    , m_occurrenceZone(zone)
    , m_parent(std::move(parent))
    , m_agent(agent)
{
    // The expansion has worked the days out already, so they are taken over and the first sort
    // costs no zone conversion. An invalid time sorts as 0, the same value workOutShownDays()
    // gives it.
    m_shown.first = times.firstDay;
    m_shown.last = times.lastDay;
    m_shown.start = times.valid ? times.start : 0;
    m_shown.allDay = m_prototype && m_prototype->isAllDay();
    m_shownKnown = true;
}

// Needs a prototype, which event() checks before calling. It is const but writes mutable members
// without a lock, so one item must not be read from two threads at once. Dropping the prototype
// afterwards makes eventFields() answer from the event alone and releases this item's share of the
// copy.
void CalendarEventItem::makeOccurrence() const
{
    m_event = Kestrune::Calendars::MakeOccurrence(*m_prototype, m_occurrence, m_occurrenceZone);
    m_prototype.reset();
}

QSharedPointer<CalendarEvent> CalendarEventItem::fetchEvent() const
{
    // For an occurrence the stale mark is looked up on the master, as that is what the server
    // stores. The caller still gets the item's own event, not the master.
    const QSharedPointer<CalendarEvent> stored = m_parent ? m_parent : event();
    if (stored && stored->getObjectState() == Kestrune::Environment::osNeedSyncServer) {
        if (CalendarsManager* manager = managerOf(m_agent)) {
            manager->fetchHeadersFor(stored);
        }
    }
    return event();
}

bool CalendarEventItem::isOrganizer() const
{
    LIB_ASSERT(hasEvent(), "_event");
    return hasEvent() && eventFields()->isOrganizer();
}

bool CalendarEventItem::accessEdit() const
{
    // Reading through eventFields() keeps a check of rights from making the occurrence's event.
    const CalendarEvent* event = eventFields();
    if (!event) {
        return false;
    }
    if (event->isOrganizer()) {
        return true;
    }
    CalendarsManager* manager = managerOf(m_agent);
    const auto calendar = manager ? manager->getMailbox(event->calendarName()) : nullptr;
    if (!calendar || !calendar->isShared()) {
        return false;
    }
    const QString fullName = calendar->fullName();
    const int slash = fullName.indexOf(QLatin1Char('/'));
    // The owner is the text between the first character and the first slash: in "~anna/Calendar"
    // the slash is at 5, so mid(1, 4) gives "anna". Without a slash the length is -1 and the whole
    // rest is taken.
    const QString owner = fullName.mid(1, slash < 0 ? -1 : slash - 1);
    if (owner != event->organizer().getPeer()) {
        return false;
    }
    return calendar->sharedRights().testFlag(Kestrune::Environment::ACLType::Write);
}

qint64 CalendarEventItem::durationInDays() const
{
    LIB_ASSERT(hasEvent(), "_event");
    if (!hasEvent()) {
        qWarning().noquote() << QStringLiteral("Internal private field '%1': nullptr!")
                                    .arg(QStringLiteral("QSharedPointer<Kestrune::Calendars::CalendarEvent>"));
        return 0;
    }
    return DurationInDays(shownFirstDay(), shownLastDay());
}

// Fills the kept values whether or not they are known already. The prototype branch has to give
// the same days as the event branch, or a row would move once its event is made.
void CalendarEventItem::workOutShownDays(const QTimeZone& zone) const
{
    if (m_event) {
        m_shown.allDay = m_event->isAllDay();
        m_shown.first = shownStartDate(*m_event, zone);
        m_shown.last = shownEndDate(*m_event, zone);
        m_shown.start = m_event->dateStart().toMSecsSinceEpoch();
    } else if (m_prototype) {
        // As the made occurrence would give them (CalendarEvent::dateEnd() of its stored end).
        const bool allDay = m_prototype->isAllDay();
        const bool valid = m_occurrence.valid;
        const QDateTime start
            = valid ? Kestrune::Calendars::OccurrenceDateTime(m_occurrence.start, m_occurrenceZone) : QDateTime();
        QDateTime end
            = valid ? Kestrune::Calendars::OccurrenceDateTime(m_occurrence.endReal, m_occurrenceZone) : QDateTime();
        if (allDay && end.isValid()) {
            // The stored end of an all-day occurrence is the midnight after its last day: an end
            // on 4 March becomes 3 March 00:00. UTC serves as a neutral label here, since all-day
            // dates are shown without conversion.
            end = QDateTime(end.date().addDays(-1), QTime(0, 0), Qt::UTC);
        }
        m_shown.allDay = allDay;
        m_shown.first = shownStartDate(start, allDay, zone);
        m_shown.last = shownEndDate(start, end, allDay, zone);
        m_shown.start = valid ? m_occurrence.start : 0;
    } else {
        return;
    }
    m_shownKnown = true;
}

qint64 CalendarEventItem::duretionInMsec() const
{
    LIB_ASSERT(hasEvent(), "_event");
    if (!hasEvent()) {
        qWarning().noquote() << QStringLiteral("Internal private field '%1': nullptr!")
                                    .arg(QStringLiteral("QSharedPointer<Kestrune::Calendars::CalendarEvent>"));
        return 0;
    }
    // The length needs the real start and end, so this call makes the event of an occurrence that
    // has none yet.
    const auto event = this->event();
    return event->dateStart().msecsTo(event->dateEnd());
}

qint64 CalendarEventItem::DurationInDays(const QDate& first, const QDate& last)
{
    if (!first.isValid() || !last.isValid() || last < first) {
        return 0;
    }
    // Both ends count: 3 to 5 March is 2 days apart and gives 3, and a single day gives 1.
    return first.daysTo(last) + 1;
}

qint64 CalendarEventItem::DurationInDays(const QDateTime& first, const QDateTime& last)
{
    // Takes the dates as the two values carry them, with no conversion, so both should be in the
    // same zone.
    return DurationInDays(first.date(), last.date());
}

QDate CalendarEventItem::shownDate(const QDateTime& dt, bool allDay)
{
    if (!dt.isValid()) {
        return QDate();
    }
    // An all-day date must skip the conversion: midnight UTC seen from a zone west of it would
    // fall on the day before.
    return allDay ? dt.date() : AppUtils::Date::ConvertToLocalTimeZone(dt).date();
}

QDateTime CalendarEventItem::toQmlDate(const QDateTime& dt, bool allDay)
{
    if (!dt.isValid()) {
        return QDateTime();
    }
    if (allDay) {
        return QDateTime(dt.date(), QTime(0, 0), Qt::LocalTime);
    }
    const QDateTime shown = AppUtils::Date::ConvertToLocalTimeZone(dt);
    // Keeps the clock reading and changes the zone label, so the result can be a different instant
    // from the one given and is fit for display, not for comparing with other event times.
    return QDateTime(shown.date(), shown.time(), Qt::LocalTime);
}

QDate CalendarEventItem::shownStartDate(const CalendarEvent& event)
{
    return shownStartDate(event, Kestrune::Calendars::ShownZone());
}

QDate CalendarEventItem::shownEndDate(const CalendarEvent& event)
{
    return shownEndDate(event, Kestrune::Calendars::ShownZone());
}

QDate CalendarEventItem::shownStartDate(const CalendarEvent& event, const QTimeZone& zone)
{
    return shownStartDate(event.dateStart(), event.isAllDay(), zone);
}

QDate CalendarEventItem::shownEndDate(const CalendarEvent& event, const QTimeZone& zone)
{
    return shownEndDate(event.dateStart(), event.dateEnd(), event.isAllDay(), zone);
}

QDate CalendarEventItem::shownStartDate(const QDateTime& start, bool allDay, const QTimeZone& zone)
{
    if (!start.isValid()) {
        return QDate();
    }
    return allDay ? start.date() : Kestrune::Calendars::InShownZone(start, zone).date();
}

QDate CalendarEventItem::shownEndDate(const QDateTime& start, const QDateTime& end, bool allDay, const QTimeZone& zone)
{
    if (!end.isValid()) {
        return QDate();
    }
    if (allDay) {
        return end.date();
    }
    const QDateTime shown = Kestrune::Calendars::InShownZone(end, zone);
    // An end at midnight closes the day before: a meeting until 00:00 does not touch the
    // next day.
    if (shown.time() == QTime(0, 0) && end > start) {
        // Requiring the end to be after the start spares an event of no length: one that starts
        // and ends at 00:00 on 5 March stays on the 5th. Otherwise its last day would be the 4th,
        // before its first, and DurationInDays() would give 0.
        return shown.date().addDays(-1);
    }
    return shown.date();
}

namespace Kestrune::Calendars {

QVector<CalendarEventItem*> GenerateReccurentItems(
    QSharedPointer<CalendarEvent> event, Kestrune::Environment::XIMSSAgent* agent, const QDate& from, const QDate& to)
{
    return GenerateReccurentItems(std::move(event), agent, from, to, ShownZone());
}

QVector<CalendarEventItem*> GenerateReccurentItems(QSharedPointer<CalendarEvent> event,
    Kestrune::Environment::XIMSSAgent* agent, const QDate& from, const QDate& to, const QTimeZone& zone)
{
    QVector<CalendarEventItem*> items;
    if (!event) {
        return items;
    }
    const OccurrenceSet occurrences = ExpandOccurrenceTimes(event, from, to, zone);
    items.reserve(occurrences.times.size() + occurrences.exceptions.size());
    if (!occurrences.times.isEmpty()) {
        // One copy of the master for all its occurrences; each makes its own event from it
        // only when asked for it.
        const QSharedPointer<const CalendarEvent> prototype = OccurrencePrototype(*event);
        for (const OccurrenceTimes& times : occurrences.times) {
            // The times belong to the set's own zone, so that zone goes with them for building the
            // date-times later.
            items.append(new CalendarEventItem(agent, event, prototype, times, occurrences.zone));
        }
    }
    for (const auto& exception : occurrences.exceptions) {
        // An exception has a complete event of its own and needs no prototype, but its days are
        // not known yet and are worked out here. Exceptions follow the regular occurrences, so the
        // list as a whole is not in date order.
        auto* item = new CalendarEventItem(agent, exception);
        item->setParentEvent(event);
        item->workOutShownDays(zone);
        items.append(item);
    }
    return items;
}

} // namespace Kestrune::Calendars
