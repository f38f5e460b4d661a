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

/// The moment of the wall-clock time @p day @p time in @p zone, the same as
/// QDateTime(day, time, zone). A zone keeps one offset between its changes, so the moment
/// is the wall-clock time less that offset when it lies well inside the stretch the last
/// moment found (a day clear of either end, so that a repeated or skipped hour is always
/// left to Qt); otherwise it is worked out in full and its stretch kept.
QDateTime wallClockIn(const QDate& day, const QTime& time, const QTimeZone& zone)
{
    thread_local OffsetStretch kept;
    const qint64 wall = (day.toJulianDay() - EpochJulianDay) * MsPerDay + time.msecsSinceStartOfDay();
    const qint64 utc = wall - qint64(kept.offsetSecs) * 1000;
    if (kept.zone == zone.id() && utc >= kept.from && utc < kept.until) {
        return QDateTime::fromMSecsSinceEpoch(utc, zone);
    }
    const QDateTime moment(day, time, zone);
    if (!moment.isValid()) {
        return moment;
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
    return moment;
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
            result.append(MakeOccurrence(*prototype, times));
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

QSharedPointer<CalendarEvent> MakeOccurrence(const CalendarEvent& prototype, const OccurrenceTimes& times)
{
    auto occurrence = QSharedPointer<CalendarEvent>::create(prototype);
    occurrence->setDateStart(times.start);
    occurrence->setDateEndReal(times.endReal);
    occurrence->setRecurrenceId(times.start);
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
    // Timed events recur at their wall-clock time in the application's zone; all-day
    // events on their own days.
    const QDateTime localStart = allDay ? start : InShownZone(start, zone);
    const QDate firstDay = localStart.date();
    const QDate lastDay = allDay ? end.date() : InShownZone(end, zone).date();
    const qint64 spanDays = std::max<qint64>(0, firstDay.daysTo(lastDay));
    const qint64 durationSecs = start.secsTo(end);
    const qint64 realSpanDays = allDay ? start.date().daysTo(master->dateEndReal().date()) : 0;

    QVector<QDate> replacedDays;
    const QVector<QSharedPointer<CalendarEvent>> exceptions = master->exceptions();
    for (const auto& exception : exceptions) {
        const QDateTime id = exception->recurrenceId();
        if (id.isValid()) {
            replacedDays.append(allDay ? id.date() : InShownZone(id, zone).date());
        }
    }
    const QVector<QDate> removedDays = master->removedExceptions();

    RecurrencyRule rule = master->recurrenceRule();
    rule.setDateStart(firstDay);
    const QTimeZone startZone = localStart.timeZone();
    RecurrenceIterator days(rule);
    days.skipTo(from.addDays(-spanDays));
    for (QDate day = days.next(); day.isValid() && day <= to; day = days.next()) {
        if (!meets(day, day.addDays(spanDays), from, to) || replacedDays.contains(day) || removedDays.contains(day)) {
            continue;
        }
        if (allDay) {
            const QDateTime dayStart(day, QTime(0, 0), Qt::UTC);
            result.times.append({ dayStart, dayStart.addDays(realSpanDays) });
        } else {
            const QDateTime occurrenceStart = wallClockIn(day, localStart.time(), startZone);
            result.times.append({ occurrenceStart, occurrenceStart.addSecs(durationSecs) });
        }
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
