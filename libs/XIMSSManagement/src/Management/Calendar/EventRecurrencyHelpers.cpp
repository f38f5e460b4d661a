#include "Calendar/EventRecurrencyHelpers.h"

#include "Calendar/RecurrenceIterator.h"
#include "Utils/DateUtils.h"

#include <QDebug>

#include <algorithm>
#include <limits>

namespace Kestrune::Calendars {

namespace {

bool meets(const QDate& first, const QDate& last, const QDate& from, const QDate& to)
{
    return first <= to && last >= from;
}

constexpr qint64 MsPerDay = 86400000;
constexpr qint64 EpochJulianDay = 2440588; // 1970-01-01

/// The stretch of time between two offset changes of a zone, in milliseconds since the
/// epoch, learnt from the last wall-clock time worked out the slow way.
struct OffsetStretch
{
    QByteArray zone;
    qint64 from = 0;
    qint64 until = 0;
    int offsetSecs = 0;
};

OffsetStretch& keptStretch()
{
    thread_local OffsetStretch kept;
    return kept;
}

/// The offset of @p zone at @p utc when the kept stretch holds it.
bool keptOffsetAt(qint64 utc, const QTimeZone& zone, int* offsetSecs)
{
    const OffsetStretch& kept = keptStretch();
    if (kept.zone.isEmpty() || utc < kept.from || utc >= kept.until || kept.zone != zone.id()) {
        return false;
    }
    *offsetSecs = kept.offsetSecs;
    return true;
}

/// The moment (@p utc, with the zone's offset then) of the wall-clock time @p day @p time
/// in @p zone, the same as QDateTime(day, time, zone); a wall-clock time the zone skips is
/// taken with the offset before the change, as iCalendar does (02:30 on the day Berlin
/// skips 02:00 to 03:00 is 03:30). False when there is no moment at all. A zone keeps one
/// offset between its changes, so the moment is the wall-clock time less that offset when
/// it lies well inside the stretch the last moment found (a day clear of either end, so
/// that a repeated or skipped hour is always left to Qt); otherwise it is worked out in
/// full and its stretch kept.
bool wallClockIn(const QDate& day, const QTime& time, const QTimeZone& zone, qint64* utc, int* offsetSecs)
{
    OffsetStretch& kept = keptStretch();
    const qint64 wall = (day.toJulianDay() - EpochJulianDay) * MsPerDay + time.msecsSinceStartOfDay();
    if (keptOffsetAt(wall - qint64(kept.offsetSecs) * 1000, zone, offsetSecs)) {
        *utc = wall - qint64(*offsetSecs) * 1000;
        return true;
    }
    const QDateTime moment(day, time, zone);
    if (!moment.isValid()) {
        if (!day.isValid() || !time.isValid() || !zone.isValid()) {
            return false;
        }
        // In the hour a change skips: the offset a day before holds until the change.
        const int before = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wall - MsPerDay, Qt::UTC));
        const QDateTime shifted = QDateTime::fromMSecsSinceEpoch(wall - qint64(before) * 1000, zone);
        kept.zone.clear();
        *utc = shifted.toMSecsSinceEpoch();
        *offsetSecs = shifted.offsetFromUtc();
        return shifted.isValid();
    }
    const qint64 at = moment.toMSecsSinceEpoch();
    const QTimeZone::OffsetData before = zone.previousTransition(moment.addMSecs(1));
    const QTimeZone::OffsetData after = zone.nextTransition(moment);
    kept.zone = zone.id();
    kept.offsetSecs = moment.offsetFromUtc();
    kept.from
        = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() + MsPerDay : std::numeric_limits<qint64>::min();
    kept.until
        = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() - MsPerDay : std::numeric_limits<qint64>::max();
    if (at < kept.from || at >= kept.until) {
        // Within a day of a change: the next moment asks Qt again.
        kept.zone.clear();
    }
    *utc = at;
    *offsetSecs = moment.offsetFromUtc();
    return true;
}

qint64 floorDiv(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/// The date of a wall-clock time counted in milliseconds from 1970-01-01 00:00.
QDate wallDate(qint64 wall)
{
    return QDate::fromJulianDay(EpochJulianDay + floorDiv(wall, MsPerDay));
}

/// The days the views show a timed occurrence on, worked out by Qt in @p shownZone.
void showInZone(OccurrenceTimes& times, const QTimeZone& zone, const QTimeZone& shownZone)
{
    const QDateTime start = OccurrenceDateTime(times.start, zone);
    const QDateTime end = OccurrenceDateTime(times.endReal, zone);
    const QDateTime shownEnd = InShownZone(end, shownZone);
    times.firstDay = InShownZone(start, shownZone).date();
    // An end at midnight closes the day before.
    times.lastDay
        = shownEnd.time() == QTime(0, 0) && times.endReal > times.start ? shownEnd.date().addDays(-1) : shownEnd.date();
}

} // namespace

QTimeZone ShownZone()
{
    return AppUtils::Date::ConvertToLocalTimeZone(QDateTime::currentDateTimeUtc()).timeZone();
}

QDateTime InShownZone(const QDateTime& dt, const QTimeZone& zone)
{
    // The conversion goes through the date helpers, which guard the zone back end.
    return dt.timeSpec() == Qt::TimeZone && dt.timeZone() == zone ? dt : AppUtils::Date::ConvertToLocalTimeZone(dt);
}

QVector<QSharedPointer<CalendarEvent>> ExpandOccurrences(
    const QSharedPointer<CalendarEvent>& master, const QDate& from, const QDate& to)
{
    return ExpandOccurrences(master, from, to, ShownZone());
}

QVector<QSharedPointer<CalendarEvent>> ExpandOccurrences(
    const QSharedPointer<CalendarEvent>& master, const QDate& from, const QDate& to, const QTimeZone& zone)
{
    OccurrenceSet set = ExpandOccurrenceTimes(master, from, to, zone);
    QVector<QSharedPointer<CalendarEvent>> result;
    result.reserve(set.times.size() + set.exceptions.size());
    if (!set.times.isEmpty()) {
        const QSharedPointer<CalendarEvent> prototype = OccurrencePrototype(*master);
        for (const OccurrenceTimes& times : qAsConst(set.times)) {
            result.append(MakeOccurrence(*prototype, times, set.zone));
        }
    }
    result += set.exceptions;
    return result;
}

QSharedPointer<CalendarEvent> OccurrencePrototype(const CalendarEvent& master)
{
    // The fields are implicitly shared: copies of it are cheap.
    auto prototype = QSharedPointer<CalendarEvent>::create(master);
    prototype->clearExceptions();
    prototype->setRemovedExceptions({});
    return prototype;
}

QDateTime OccurrenceDateTime(qint64 msecs, const QTimeZone& zone)
{
    return zone.isValid() ? QDateTime::fromMSecsSinceEpoch(msecs, zone)
                          : QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QSharedPointer<CalendarEvent> MakeOccurrence(
    const CalendarEvent& prototype, const OccurrenceTimes& times, const QTimeZone& zone)
{
    auto occurrence = QSharedPointer<CalendarEvent>::create(prototype);
    const QDateTime start = times.valid ? OccurrenceDateTime(times.start, zone) : QDateTime();
    occurrence->setDateStart(start);
    occurrence->setDateEndReal(times.valid ? OccurrenceDateTime(times.endReal, zone) : QDateTime());
    occurrence->setRecurrenceId(start);
    return occurrence;
}

OccurrenceSet ExpandOccurrenceTimes(
    const QSharedPointer<CalendarEvent>& master, const QDate& from, const QDate& to, const QTimeZone& zone)
{
    OccurrenceSet result;
    if (!master || !from.isValid() || !to.isValid() || from > to) {
        return result;
    }
    if (!master->isRecurrent()) {
        qWarning().noquote() << QStringLiteral("Event {iid: %1} isn't recurrent.").arg(master->iid());
        return result;
    }
    const QDateTime start = master->dateStart();
    const QDateTime end = master->dateEnd();
    if (!start.isValid()) {
        qDebug() << "Invalid start datetime for recurrent event:" << master->summary();
        return result;
    }
    if (!end.isValid()) {
        qDebug() << "Invalid end datetime for recurrent event:" << master->summary();
        return result;
    }

    const bool allDay = master->isAllDay();
    // A timed series recurs at its wall-clock time in its own zone (one started at 09:00 in
    // Tokyo stays at 09:00 in Tokyo), in the application's zone when it keeps none; all-day
    // events on their own days.
    const QTimeZone keptZone = allDay ? QTimeZone() : master->timeZone();
    const bool ownZone = keptZone.isValid() && keptZone != zone;
    const auto inStartZone = [&](const QDateTime& dt) {
        return ownZone ? AppUtils::Date::ConvertToTimeZone(dt, keptZone) : InShownZone(dt, zone);
    };
    const QDateTime localStart = allDay ? start : inStartZone(start);
    const QTimeZone startZone = localStart.timeZone();
    const QDate firstDay = localStart.date();
    const QDate lastDay = allDay ? end.date() : inStartZone(end).date();
    const qint64 spanDays = std::max<qint64>(0, firstDay.daysTo(lastDay));
    const qint64 durationSecs = start.secsTo(end);
    const qint64 realSpanDays = allDay ? start.date().daysTo(master->dateEndReal().date()) : 0;

    QVector<QDate> replacedDays;
    const QVector<QSharedPointer<CalendarEvent>> exceptions = master->exceptions();
    for (const auto& exception : exceptions) {
        const QDateTime id = exception->recurrenceId();
        if (id.isValid()) {
            replacedDays.append(allDay ? id.date() : inStartZone(id).date());
        }
    }
    const QVector<QDate> removedDays = master->removedExceptions();

    RecurrencyRule rule = master->recurrenceRule();
    rule.setDateStart(firstDay);
    // The shown days follow from the offsets when the series keeps the shown zone's wall clock.
    const bool startInShownZone = startZone == zone;
    if (!allDay) {
        // Occurrences are given in the application's zone, also those of a series in a zone of its own.
        result.zone = ownZone ? zone : startZone;
    }
    // In a zone of its own an occurrence's days may be shown a day earlier or later.
    const qint64 margin = ownZone ? 1 : 0;
    RecurrenceIterator days(rule);
    days.skipTo(from.addDays(-spanDays - margin));
    for (QDate day = days.next(); day.isValid() && day <= to.addDays(margin); day = days.next()) {
        if ((!ownZone && !meets(day, day.addDays(spanDays), from, to)) || replacedDays.contains(day)
            || removedDays.contains(day)) {
            continue;
        }
        OccurrenceTimes times;
        if (allDay) {
            // At 00:00 UTC of its days; the stored end is exclusive.
            times.valid = true;
            times.start = (day.toJulianDay() - EpochJulianDay) * MsPerDay;
            times.endReal = times.start + realSpanDays * MsPerDay;
            times.firstDay = day;
            times.lastDay = day.addDays(realSpanDays - 1);
        } else {
            int offsetSecs = 0;
            times.valid = wallClockIn(day, localStart.time(), startZone, &times.start, &offsetSecs);
            times.endReal = times.start + durationSecs * 1000;
            int endOffsetSecs = 0;
            if (!times.valid) {
                // No such wall-clock time: shown on no day.
            } else if (startInShownZone && keptOffsetAt(times.endReal, startZone, &endOffsetSecs)) {
                const qint64 wallEnd = times.endReal + qint64(endOffsetSecs) * 1000;
                times.firstDay = wallDate(times.start + qint64(offsetSecs) * 1000);
                times.lastDay = wallDate(wallEnd);
                // An end at midnight closes the day before.
                if (floorDiv(wallEnd, MsPerDay) * MsPerDay == wallEnd && times.endReal > times.start) {
                    times.lastDay = times.lastDay.addDays(-1);
                }
            } else {
                showInZone(times, startZone, zone);
            }
        }
        if (ownZone && (!times.valid || !meets(times.firstDay, std::max(times.firstDay, times.lastDay), from, to))) {
            continue;
        }
        result.times.append(times);
    }

    for (const auto& exception : exceptions) {
        const QDateTime exceptionStart = exception->dateStart();
        const QDateTime exceptionEnd = exception->dateEnd();
        const QDate first = exception->isAllDay() ? exceptionStart.date() : InShownZone(exceptionStart, zone).date();
        const QDate last = exception->isAllDay() ? exceptionEnd.date() : InShownZone(exceptionEnd, zone).date();
        if (!meets(first, last, from, to)) {
            continue;
        }
        exception->setObjectState(Kestrune::Environment::osSynced);
        exception->setIid(master->iid());
        exception->setUid(master->uid());
        exception->setOrigUid(master->origUid());
        exception->setCalendarName(master->calendarName());
        result.exceptions.append(exception);
    }
    return result;
}

} // namespace Kestrune::Calendars
