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
    Q_UNUSED(RegisteredItemType)
}

QSharedPointer<CalendarEvent> CalendarEventItem::fetchEvent() const
{
    const QSharedPointer<CalendarEvent>& stored = m_parent ? m_parent : m_event;
    if (stored && stored->getObjectState() == Kestrune::Environment::osNeedSyncServer) {
        if (CalendarsManager* manager = managerOf(m_agent)) {
            manager->fetchHeadersFor(stored);
        }
    }
    return m_event;
}

bool CalendarEventItem::isOrganizer() const
{
    LIB_ASSERT(m_event, "_event");
    return m_event && m_event->isOrganizer();
}

bool CalendarEventItem::accessEdit() const
{
    if (!m_event) {
        return false;
    }
    if (m_event->isOrganizer()) {
        return true;
    }
    CalendarsManager* manager = managerOf(m_agent);
    const auto calendar = manager ? manager->getMailbox(m_event->calendarName()) : nullptr;
    if (!calendar || !calendar->isShared()) {
        return false;
    }
    const QString fullName = calendar->fullName();
    const int slash = fullName.indexOf(QLatin1Char('/'));
    const QString owner = fullName.mid(1, slash < 0 ? -1 : slash - 1);
    if (owner != m_event->organizer().getPeer()) {
        return false;
    }
    return calendar->sharedRights().testFlag(Kestrune::Environment::ACLType::Write);
}

qint64 CalendarEventItem::durationInDays() const
{
    LIB_ASSERT(m_event, "_event");
    if (!m_event) {
        qWarning().noquote() << QStringLiteral("Internal private field '%1': nullptr!")
                                    .arg(QStringLiteral("QSharedPointer<Kestrune::Calendars::CalendarEvent>"));
        return 0;
    }
    return DurationInDays(shownFirstDay(), shownLastDay());
}

const CalendarEventItem::ShownDays& CalendarEventItem::shownDays() const
{
    if (!m_shownKnown) {
        workOutShownDays(Kestrune::Calendars::ShownZone());
    }
    return m_shown;
}

void CalendarEventItem::workOutShownDays(const QTimeZone& zone) const
{
    if (!m_event) {
        return;
    }
    m_shown.first = shownStartDate(*m_event, zone);
    m_shown.last = shownEndDate(*m_event, zone);
    m_shown.start = m_event->dateStart().toMSecsSinceEpoch();
    m_shownKnown = true;
}

QDate CalendarEventItem::shownFirstDay() const
{
    return m_event ? shownDays().first : QDate();
}

QDate CalendarEventItem::shownLastDay() const
{
    return m_event ? shownDays().last : QDate();
}

qint64 CalendarEventItem::startMsecs() const
{
    return m_event ? shownDays().start : 0;
}

qint64 CalendarEventItem::duretionInMsec() const
{
    LIB_ASSERT(m_event, "_event");
    if (!m_event) {
        qWarning().noquote() << QStringLiteral("Internal private field '%1': nullptr!")
                                    .arg(QStringLiteral("QSharedPointer<Kestrune::Calendars::CalendarEvent>"));
        return 0;
    }
    return m_event->dateStart().msecsTo(m_event->dateEnd());
}

qint64 CalendarEventItem::DurationInDays(const QDate& first, const QDate& last)
{
    if (!first.isValid() || !last.isValid() || last < first) {
        return 0;
    }
    return first.daysTo(last) + 1;
}

qint64 CalendarEventItem::DurationInDays(const QDateTime& first, const QDateTime& last)
{
    return DurationInDays(first.date(), last.date());
}

QDate CalendarEventItem::shownDate(const QDateTime& dt, bool allDay)
{
    if (!dt.isValid()) {
        return QDate();
    }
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
    const QDateTime start = event.dateStart();
    if (!start.isValid()) {
        return QDate();
    }
    return event.isAllDay() ? start.date() : Kestrune::Calendars::InShownZone(start, zone).date();
}

QDate CalendarEventItem::shownEndDate(const CalendarEvent& event, const QTimeZone& zone)
{
    const bool allDay = event.isAllDay();
    const QDateTime end = event.dateEnd();
    if (!end.isValid()) {
        return QDate();
    }
    if (allDay) {
        return end.date();
    }
    const QDateTime shown = Kestrune::Calendars::InShownZone(end, zone);
    // An end at midnight closes the day before: a meeting until 00:00 does not touch the
    // next day.
    if (shown.time() == QTime(0, 0) && end > event.dateStart()) {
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
    const QVector<QSharedPointer<CalendarEvent>> occurrences = ExpandOccurrences(event, from, to, zone);
    items.reserve(occurrences.size());
    for (const auto& occurrence : occurrences) {
        auto* item = new CalendarEventItem(agent, occurrence);
        item->setParentEvent(event);
        item->workOutShownDays(zone);
        items.append(item);
    }
    return items;
}

} // namespace Kestrune::Calendars
