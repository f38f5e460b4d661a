#pragma once

// An event or one occurrence of a recurring event as the calendar views handle it.

#include "Calendar/CalendarEvent.h"
#include "Calendar/EventRecurrencyHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>
#include <QTimeZone>
#include <QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A calendar event with its account and, for an occurrence of a recurring event, the
/// recurring master it was made from. Items travel between models as plain pointers
/// (registered as "CalendarEventItem *"); whoever creates one deletes it.
///
/// An occurrence made by GenerateReccurentItems() keeps only its times and the copy of the
/// master that all occurrences of one expansion share; its own event is made from them the
/// first time event() is asked for (a month of views sorts and filters thousands of rows
/// and shows a few). The lists sort and filter through shownFirstDay(), startMsecs(),
/// isAllDay() and eventFields(), which never make it.
class CalendarEventItem
{
public:
    CalendarEventItem(
        Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    /// An occurrence of @p parent with the times @p times of a set of zone @p zone (see
    /// Kestrune::Calendars::ExpandOccurrenceTimes(), asked for the application's zone: the
    /// item's shown days are those of @p times); its event is made from @p prototype (see
    /// Kestrune::Calendars::OccurrencePrototype()) when first asked for.
    CalendarEventItem(Kestrune::Environment::XIMSSAgent* agent,
        QSharedPointer<Kestrune::Calendars::CalendarEvent> parent,
        QSharedPointer<const Kestrune::Calendars::CalendarEvent> prototype,
        const Kestrune::Calendars::OccurrenceTimes& times, const QTimeZone& zone);

    /// The item's event, made now for an occurrence not asked for before; the same object
    /// from then on.
    QSharedPointer<Kestrune::Calendars::CalendarEvent> event() const
    {
        if (!m_event && m_prototype) {
            makeOccurrence();
        }
        return m_event;
    }
    /// Whether the item has an event (made or still to be made).
    bool hasEvent() const { return m_event || m_prototype; }
    /// The fields the item's event shares with every occurrence of its series (all but the
    /// times: summary, calendar name, iid, flags...): the event itself once made, else the
    /// prototype. Null without an event.
    const Kestrune::Calendars::CalendarEvent* eventFields() const
    {
        return m_event ? m_event.data() : m_prototype.data();
    }
    void setEvent(QSharedPointer<Kestrune::Calendars::CalendarEvent> event)
    {
        m_event = std::move(event);
        m_prototype.reset();
        m_shownKnown = false;
    }
    /// The recurring master of an occurrence; null otherwise.
    QSharedPointer<Kestrune::Calendars::CalendarEvent> parentEvent() const { return m_parent; }
    void setParentEvent(QSharedPointer<Kestrune::Calendars::CalendarEvent> event) { m_parent = std::move(event); }
    Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }

    /// The item's event; asks the calendars manager first to read the event (the master for
    /// an occurrence) again from the server when it is marked as stale.
    QSharedPointer<Kestrune::Calendars::CalendarEvent> fetchEvent() const;
    bool isOrganizer() const;
    /// Whether the user may change the event: as its organiser, or through the Write right
    /// on the calendar its organiser shares.
    bool accessEdit() const;
    /// The calendar days the event touches, counted in the application's zone.
    qint64 durationInDays() const;
    /// shownStartDate() and shownEndDate() of the item's event, kept from the first time they
    /// are asked for (the views ask for every row and every day) until forgetShownDays() or
    /// setEvent(): whoever changes the event's times in place says so.
    QDate shownFirstDay() const { return hasEvent() ? shownDays().first : QDate(); }
    QDate shownLastDay() const { return hasEvent() ? shownDays().last : QDate(); }
    /// The event's start as milliseconds since the epoch, kept like the shown days (the views
    /// sort by it).
    qint64 startMsecs() const { return hasEvent() ? shownDays().start : 0; }
    /// Whether the event is an all-day event, kept like the shown days.
    bool isAllDay() const { return hasEvent() && shownDays().allDay; }
    void forgetShownDays() { m_shownKnown = false; }
    /// Works the shown days and the start out now in the application's zone @p zone (from
    /// Kestrune::Calendars::ShownZone(), taken once for many items).
    void workOutShownDays(const QTimeZone& zone) const;
    qint64 duretionInMsec() const;

    /// 0 when @p last is before @p first, else the days from @p first to @p last plus one.
    static qint64 DurationInDays(const QDate& first, const QDate& last);
    static qint64 DurationInDays(const QDateTime& first, const QDateTime& last);

    /// The day on which the views show @p dt: an all-day date as it is, a time in the
    /// application's zone.
    static QDate shownDate(const QDateTime& dt, bool allDay);
    /// The first and the last day on which the views show @p event.
    static QDate shownStartDate(const Kestrune::Calendars::CalendarEvent& event);
    static QDate shownEndDate(const Kestrune::Calendars::CalendarEvent& event);
    /// The same in the application's zone @p zone.
    static QDate shownStartDate(const Kestrune::Calendars::CalendarEvent& event, const QTimeZone& zone);
    static QDate shownEndDate(const Kestrune::Calendars::CalendarEvent& event, const QTimeZone& zone);
    /// The same for an event from @p start to @p end (CalendarEvent::dateEnd()).
    static QDate shownStartDate(const QDateTime& start, bool allDay, const QTimeZone& zone);
    static QDate shownEndDate(const QDateTime& start, const QDateTime& end, bool allDay, const QTimeZone& zone);
    /// @p dt as the QML views take it: its wall-clock time in the application's zone (an
    /// all-day date at 00:00) as a local time. AppUtils::Date::ConvertFromQmlDate turns it back.
    static QDateTime toQmlDate(const QDateTime& dt, bool allDay);

private:
    /// The shown days, once worked out.
    struct ShownDays
    {
        QDate first;
        QDate last;
        qint64 start = 0;
        bool allDay = false;
    };
    // Inline: the views' sorts ask for them for every comparison.
    const ShownDays& shownDays() const
    {
        if (!m_shownKnown) {
            workOutShownDays(Kestrune::Calendars::ShownZone());
        }
        return m_shown;
    }
    void makeOccurrence() const;

    mutable QSharedPointer<Kestrune::Calendars::CalendarEvent> m_event;
    /// For an occurrence whose event is not made yet: what it is made from.
    mutable QSharedPointer<const Kestrune::Calendars::CalendarEvent> m_prototype;
    Kestrune::Calendars::OccurrenceTimes m_occurrence;
    QTimeZone m_occurrenceZone;
    mutable ShownDays m_shown;
    mutable bool m_shownKnown = false;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> m_parent;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
};

Q_DECLARE_METATYPE(CalendarEventItem*)

namespace Kestrune::Calendars {

/// One new item per occurrence of the recurring @p event whose days meet @p from to @p to:
/// the occurrence as its event, @p event as its parent. The caller owns the items.
QVector<CalendarEventItem*> GenerateReccurentItems(
    QSharedPointer<CalendarEvent> event, Kestrune::Environment::XIMSSAgent* agent, const QDate& from, const QDate& to);
/// The same with the application's zone @p zone taken once by the caller; the items' shown
/// days are worked out already.
QVector<CalendarEventItem*> GenerateReccurentItems(QSharedPointer<CalendarEvent> event,
    Kestrune::Environment::XIMSSAgent* agent, const QDate& from, const QDate& to, const QTimeZone& zone);

} // namespace Kestrune::Calendars
