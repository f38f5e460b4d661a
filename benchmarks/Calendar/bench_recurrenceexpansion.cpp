// Expands 10,000 recurring events (daily, weekly with days, monthly by day and by weekday,
// yearly; intervals 1 to 4; some with a count or an end) over a six-week month grid and
// over a year, three ways in interleaved rounds:
//
// - "events": ExpandOccurrences(), the occurrence events the views get;
// - "days": the rule's walk alone (RecurrenceIterator), the dates those events stand on;
// - "libical": icalrecur_iterator over the same rules from the same starts, keeping the
//   occurrences in the period (the floor). A rule without a count jumps to the period's
//   first day with icalrecur_iterator_set_start, as a plain program would; a rule with a
//   count (which libical cannot jump) walks from its start.
//
// It prints the median and the best of each and the ratios to libical of the medians (the
// figures to compare; the goal for "events" is at most 1.5) and of the bests.
//
//     bench_recurrenceexpansion [events] [rounds]

#include "Calendar/EventRecurrencyHelpers.h"
#include "Calendar/RecurrenceIterator.h"

#include <libical/ical.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Kestrune::Calendars;

namespace {

struct Series
{
    QSharedPointer<CalendarEvent> master;
    std::string rrule;
    std::string start;
};

const char* const Zone = "Europe/Berlin";

Series makeSeries(int i)
{
    static const WeekDay days[] = { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
    const QDate startDay = QDate(2020, 1, 1).addDays((i * 37) % 1900);
    const QTime startTime(7 + i % 10, (i % 4) * 15);
    const int interval = 1 + i % 4;
    RecurrencyRule rule;
    std::string text;
    switch (i % 6) {
    case 0:
        rule = RecurrencyRule(RecurrencyRule::DAILY, Monday, interval, 0, QDate());
        text = "FREQ=DAILY";
        break;
    case 1:
    case 2: {
        rule = RecurrencyRule(RecurrencyRule::WEEKLY, Monday, interval, 0, QDate());
        const WeekDay first = WeekDay(startDay.dayOfWeek() % 7);
        const WeekDay second = days[(i / 6) % 7];
        rule.addByDay(ByDay(first, 0));
        rule.addByDay(ByDay(second, 0));
        text = "FREQ=WEEKLY;BYDAY=" + WeekDayCode(first).toStdString();
        if (second != first) {
            text += "," + WeekDayCode(second).toStdString();
        }
        break;
    }
    case 3:
        rule = RecurrencyRule(RecurrencyRule::MONTHLY, Monday, interval, 0, QDate());
        rule.addByMonthDay(startDay.day());
        text = "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(startDay.day());
        break;
    case 4: {
        rule = RecurrencyRule(RecurrencyRule::MONTHLY, Monday, interval, 0, QDate());
        const int week = std::min(4, (startDay.day() - 1) / 7 + 1);
        const WeekDay day = WeekDay(startDay.dayOfWeek() % 7);
        rule.addByDay(ByDay(day, week));
        text = "FREQ=MONTHLY;BYDAY=" + std::to_string(week) + WeekDayCode(day).toStdString();
        break;
    }
    default:
        rule = RecurrencyRule(RecurrencyRule::YEARLY, Monday, 1, 0, QDate());
        rule.addByMonth(startDay.month());
        rule.addByMonthDay(startDay.day());
        text = "FREQ=YEARLY;BYMONTH=" + std::to_string(startDay.month())
            + ";BYMONTHDAY=" + std::to_string(startDay.day());
        break;
    }
    if (interval > 1 && i % 6 != 5) {
        text += ";INTERVAL=" + std::to_string(interval);
    }
    if (i % 10 == 7) {
        rule.setCount(40);
        text += ";COUNT=40";
    }
    auto master = QSharedPointer<CalendarEvent>::create();
    master->setSummary(QStringLiteral("Series %1").arg(i));
    master->setDateStart(QDateTime(startDay, startTime, QTimeZone(Zone)));
    master->setDateEnd(master->dateStart().addSecs(3600));
    master->setRecurrenceRule(rule);
    master->setRecurrent(true);
    return { master, text,
        startDay.toString(QStringLiteral("yyyyMMdd")).toStdString() + "T"
            + startTime.toString(QStringLiteral("HHmmss")).toStdString() };
}

long expandEvents(const std::vector<Series>& all, const QDate& from, const QDate& to)
{
    long count = 0;
    for (const Series& series : all) {
        count += ExpandOccurrences(series.master, from, to).size();
    }
    return count;
}

long walkDays(const std::vector<Series>& all, const QDate& from, const QDate& to)
{
    long count = 0;
    for (const Series& series : all) {
        RecurrencyRule rule = series.master->recurrenceRule();
        rule.setDateStart(series.master->dateStart().date());
        RecurrenceIterator days(rule);
        days.skipTo(from);
        for (QDate day = days.next(); day.isValid() && day <= to; day = days.next()) {
            count += day >= from ? 1 : 0;
        }
    }
    return count;
}

long walkLibical(const std::vector<Series>& all, const QDate& from, const QDate& to)
{
    icaltimezone* zone = icaltimezone_get_builtin_timezone(Zone);
    const icaltimetype first = icaltime_from_day_of_year(from.dayOfYear(), from.year());
    const icaltimetype last = icaltime_from_day_of_year(to.dayOfYear(), to.year());
    long count = 0;
    for (const Series& series : all) {
        const icalrecurrencetype recurrence = icalrecurrencetype_from_string(series.rrule.c_str());
        icaltimetype start = icaltime_from_string(series.start.c_str());
        start = icaltime_set_timezone(&start, zone);
        icalrecur_iterator* iterator = icalrecur_iterator_new(recurrence, start);
        if (recurrence.count == 0 && icaltime_compare_date_only(start, first) < 0) {
            // The period's first day at the series' time of day; a rule whose end comes before
            // it refuses the jump and walks from its start (finding nothing in the period).
            icaltimetype jump = start;
            jump.year = first.year;
            jump.month = first.month;
            jump.day = first.day;
            icalrecur_iterator_set_start(iterator, jump);
        }
        for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(iterator)) {
            if (icaltime_compare_date_only(t, last) > 0) {
                break;
            }
            count += icaltime_compare_date_only(t, first) >= 0 ? 1 : 0;
        }
        icalrecur_iterator_free(iterator);
    }
    return count;
}

struct Timing
{
    std::vector<double> ms;
    long count = 0;
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double best() { return *std::min_element(ms.begin(), ms.end()); }
};

template <typename Walk>
void timeOnce(Timing& timing, Walk walk)
{
    QElapsedTimer timer;
    timer.start();
    timing.count = walk();
    timing.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
}

void report(const char* period, const QDate& from, const QDate& to, const std::vector<Series>& all, int rounds)
{
    Timing events;
    Timing days;
    Timing libical;
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, the order turning each round, so that drift hits every side alike.
        const int turn = round % 3;
        for (int k = 0; k < 3; ++k) {
            switch ((turn + k) % 3) {
            case 0:
                timeOnce(events, [&] { return expandEvents(all, from, to); });
                break;
            case 1:
                timeOnce(days, [&] { return walkDays(all, from, to); });
                break;
            default:
                timeOnce(libical, [&] { return walkLibical(all, from, to); });
                break;
            }
        }
    }
    const double floorMedian = libical.median();
    const double floorBest = libical.best();
    std::printf("\n%s %s .. %s: occurrences events %ld, days %ld, libical %ld\n", period,
        qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)), events.count, days.count,
        libical.count);
    std::printf("%-10s %12s %12s %12s %12s\n", "", "median ms", "best ms", "ratio med", "ratio best");
    std::printf("%-10s %12.1f %12.1f %12.2f %12.2f\n", "events", events.median(), events.best(),
        events.median() / floorMedian, events.best() / floorBest);
    std::printf("%-10s %12.1f %12.1f %12.2f %12.2f\n", "days", days.median(), days.best(), days.median() / floorMedian,
        days.best() / floorBest);
    std::printf("%-10s %12.1f %12.1f %12s %12s\n", "libical", floorMedian, floorBest, "(floor)", "(floor)");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("TZ", Zone);
    QCoreApplication app(argc, argv);
    const int count = std::max(1, argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000);
    const int rounds = std::max(1, argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5);
    std::vector<Series> all;
    all.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        all.push_back(makeSeries(i));
    }
    std::printf("%d recurring events, %d interleaved rounds; floor: libical's recurrence iterator over the same "
                "rules in the same rounds\n",
        count, rounds);
    report("month grid", QDate(2025, 3, 31), QDate(2025, 5, 11), all, rounds);
    report("year", QDate(2025, 1, 1), QDate(2025, 12, 31), all, rounds);
    std::printf("\n(the ratios to compare are those of the medians; the goal for events is at most 1.5)\n");
    return 0;
}
