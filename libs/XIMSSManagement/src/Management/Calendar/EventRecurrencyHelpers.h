#pragma once

// The occurrences of a recurring event in a period of days.

#include "Calendar/CalendarEvent.h"

#include <QDate>
#include <QSharedPointer>
#include <QTimeZone>
#include <QVector>

namespace Kestrune::Calendars {

/// The occurrences of the recurring @p master whose days (start day to end day) meet the
/// days @p from to @p to, both included: first the occurrences its rule gives, in date
/// order, then its exception instances that meet the period, in the master's order.
///
/// Each occurrence is a new copy of the master (without exceptions) that starts on its day
/// at the master's wall-clock time in its own zone (CalendarEvent::timeZone()), or in the
/// application's zone when it keeps none (a daylight-saving change keeps the time of day of
/// that zone; the occurrence's times are given in the application's zone), lasts as long as the master and has that
/// start as recurrence id; all-day occurrences keep the master's number of days. A day (of that zone) that an exception
/// instance stands for, or a removed day, gives no occurrence. The exception instances are the master's own objects;
/// they get the master's ids, calendar name and the state "in step". A master that does not recur, or has no valid
/// start or end, gives nothing (with a log line).
QVector<QSharedPointer<CalendarEvent>> ExpandOccurrences(
    const QSharedPointer<CalendarEvent>& master, const QDate& from, const QDate& to);
/// The same with the application's zone @p zone taken once by the caller (ShownZone()) for
/// a pass over many events: no settings read or zone lookup per event.
QVector<QSharedPointer<CalendarEvent>> ExpandOccurrences(
    const QSharedPointer<CalendarEvent>& master, const QDate& from, const QDate& to, const QTimeZone& zone);

/// One occurrence a rule gives, in milliseconds since the epoch: its start and its stored
/// end (exclusive for an all-day event, as CalendarEvent::dateEndReal()), with the first and
/// the last day the views show it on in the zone the expansion was asked for (as
/// CalendarEventItem::shownStartDate() and shownEndDate() give them). An occurrence whose
/// wall-clock start the zone does not have is not valid: its event gets invalid times.
struct OccurrenceTimes
{
    qint64 start = 0;
    qint64 endReal = 0;
    QDate firstDay;
    QDate lastDay;
    bool valid = false;
};

/// ExpandOccurrences() in two halves, without a date-time or a copy of the master per
/// occurrence: the times of the occurrences the rule gives, in date order, and the
/// exception instances that meet the period (prepared as ExpandOccurrences() prepares
/// them). An occurrence event is the master without exceptions with those times, also as
/// its recurrence id.
struct OccurrenceSet
{
    QVector<OccurrenceTimes> times;
    /// The zone the times are date-times of: the series' wall-clock zone for a timed series,
    /// invalid for an all-day one (its times are UTC midnights).
    QTimeZone zone;
    QVector<QSharedPointer<CalendarEvent>> exceptions;
};
OccurrenceSet ExpandOccurrenceTimes(
    const QSharedPointer<CalendarEvent>& master, const QDate& from, const QDate& to, const QTimeZone& zone);
/// @p msecs as a date-time in @p zone (an OccurrenceSet's zone; UTC when it is invalid).
QDateTime OccurrenceDateTime(qint64 msecs, const QTimeZone& zone);
/// The copy of @p master every occurrence is made from: without its exceptions and removed
/// days.
QSharedPointer<CalendarEvent> OccurrencePrototype(const CalendarEvent& master);
/// A new occurrence event: @p prototype with the times @p times of a set of zone @p zone.
QSharedPointer<CalendarEvent> MakeOccurrence(
    const CalendarEvent& prototype, const OccurrenceTimes& times, const QTimeZone& zone);

/// The application's zone, taken once for a pass over many events.
QTimeZone ShownZone();
/// @p dt in the application's zone @p zone (from ShownZone()): as it is when it is in that
/// zone already (the calendar core keeps its times there), else converted.
QDateTime InShownZone(const QDateTime& dt, const QTimeZone& zone);

} // namespace Kestrune::Calendars
