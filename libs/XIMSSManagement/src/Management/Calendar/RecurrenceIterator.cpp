/*
 * Expands a recurrence rule into dates, one period (day, week, month or year) at a time. next()
 * hands out the pending days and calls fillPeriod() when they run out; that builds the candidates
 * of period m_period, sorts them and cuts them to the start and until dates. skipTo() only raises
 * m_period, so later periods are reached without building those between. Once m_ended is set, the
 * walk stays ended.
 */
#include "Calendar/RecurrenceIterator.h"

#include <algorithm>

namespace Kestrune::Calendars {

namespace {

// A rule that gives no day in this many periods in a row gives none at all (31 February,
// say); it ends rather than walking to the end of the calendar.
constexpr int MaxEmptyPeriods = 4000;
constexpr int LastYear = 9999;

int daysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

// Position of a Qt day (Monday 1 … Sunday 7) in a week that begins on @p weekStart.
int offsetInWeek(int qtDay, int weekStart)
{
    return (qtDay - weekStart + 7) % 7;
}

// Appends the matching weekdays between first and last, both included. For Tuesdays in March 2024,
// which begins on a Friday, the offset is (2 - 5 + 7) % 7 = 4, so the first match is 5 March and
// week 2 is 12 March. Counting from Sunday the 31st, the last match is 26 March and week -2 is 19
// March. A week number beyond the range, such as 5 here, adds nothing.
void addWeekdays(QVector<QDate>& days, const QDate& first, const QDate& last, const ByDay& byDay)
{
    const int qtDay = WeekDayToQt(byDay.weekDay());
    if (qtDay == 0) {
        return;
    }
    const QDate firstMatch = first.addDays(offsetInWeek(qtDay, first.dayOfWeek()));
    if (byDay.week() == 0) {
        for (QDate day = firstMatch; day <= last; day = day.addDays(7)) {
            days.append(day);
        }
    } else if (byDay.week() > 0) {
        const QDate day = firstMatch.addDays(7 * qint64(byDay.week() - 1));
        if (day <= last) {
            days.append(day);
        }
    } else {
        const QDate lastMatch = last.addDays(-offsetInWeek(last.dayOfWeek(), qtDay));
        const QDate day = lastMatch.addDays(-7 * qint64(-byDay.week() - 1));
        if (day >= first) {
            days.append(day);
        }
    }
}

} // namespace

RecurrenceIterator::RecurrenceIterator(const RecurrencyRule& rule)
    : m_rule(rule)
    , m_start(rule.getDateStart())
    , m_until(rule.storedUntil())
    , m_interval(std::max(1, rule.getInterval()))
    , m_count(std::max(0, rule.getCount()))
    , m_byMonth(rule.getByMonth())
    , m_byMonthDay(rule.getByMonthDay())
{
    for (const ByDay& byDay : rule.getByDay()) {
        // Entries without a weekday are dropped, so a list holding nothing else counts as empty
        // and the start's own day applies.
        if (byDay.weekDay() != NoDay) {
            m_byDay.append(byDay);
        }
    }
    m_ended = !m_start.isValid();
    if (m_ended) {
        return;
    }
    const int weekStart = std::max(1, WeekDayToQt(rule.getStartWeekDay()));
    // The base fixes which weeks an interval above 1 selects. A start on Wednesday 3 January 2024
    // with weeks beginning on Sunday gives an offset of (3 - 7 + 7) % 7 = 3 and the base 31
    // December 2023.
    m_weekBase = m_start.addDays(-offsetInWeek(m_start.dayOfWeek(), weekStart));
    for (const ByDay& byDay : m_byDay) {
        const int qtDay = WeekDayToQt(byDay.weekDay());
        if (!m_byDayDays.contains(qtDay)) {
            m_byDayDays.append(qtDay);
        }
    }
    if (m_byDayDays.isEmpty()) {
        m_byDayDays.append(m_start.dayOfWeek());
    }
    std::sort(m_byDayDays.begin(), m_byDayDays.end(),
        [weekStart](int a, int b) { return offsetInWeek(a, weekStart) < offsetInWeek(b, weekStart); });
}

QDate RecurrenceIterator::next()
{
    while (!m_ended) {
        if (m_pendingIndex < m_pending.size()) {
            // Checked before a day is handed out, so exactly m_count days are given even if the
            // period holds more.
            if (m_count > 0 && m_given >= m_count) {
                m_ended = true;
                break;
            }
            ++m_given;
            return m_pending.at(m_pendingIndex++);
        }
        // Counts the periods tried for one day and starts again at the next refill. The limit has
        // to leave room for sparse rules: a daily rule restricted to 29 February passes 1460 empty
        // periods between 2024 and 2028.
        int empty = 0;
        while (!m_ended && m_pendingIndex >= m_pending.size()) {
            if (!fillPeriod() || ++empty > MaxEmptyPeriods) {
                m_ended = true;
            }
        }
    }
    return QDate();
}

void RecurrenceIterator::skipTo(const QDate& date)
{
    // A counted rule is not moved, because m_given must go up for each earlier day.
    if (m_ended || m_count > 0 || !date.isValid() || date <= m_start) {
        return;
    }
    qint64 period = 0;
    switch (m_rule.getFrequency()) {
    case RecurrencyRule::DAILY:
        period = m_start.daysTo(date) / m_interval;
        break;
    case RecurrencyRule::WEEKLY:
        period = m_weekBase.daysTo(date) / (7 * qint64(m_interval));
        break;
    case RecurrencyRule::MONTHLY:
        // The division rounds down, so no period that could hold the date is jumped over. With a
        // start in January 2024, an interval of 3 and a date in August, 7 / 3 gives period 2,
        // which is July.
        period = ((date.year() - m_start.year()) * 12 + date.month() - m_start.month()) / m_interval;
        break;
    case RecurrencyRule::YEARLY:
        period = (date.year() - m_start.year()) / m_interval;
        break;
    }
    // The walk only goes forward; days still pending from an earlier period are dropped with the
    // move.
    if (period > m_period) {
        m_period = period;
        m_pending.clear();
        m_pendingIndex = 0;
    }
}

// Returns false when the recurrence is over, and true with nothing pending when just this period
// is empty. m_period is the index of the next period to build and goes up on every call.
bool RecurrenceIterator::fillPeriod()
{
    m_pending.clear();
    m_pendingIndex = 0;
    const qint64 step = m_period * m_interval;
    ++m_period;
    QDate periodStart;
    switch (m_rule.getFrequency()) {
    case RecurrencyRule::DAILY:
        periodStart = m_start.addDays(step);
        if (passesFilters(periodStart)) {
            m_pending.append(periodStart);
        }
        break;
    case RecurrencyRule::WEEKLY:
        periodStart = m_weekBase.addDays(7 * step);
        for (int qtDay : m_byDayDays) {
            const QDate day = periodStart.addDays(offsetInWeek(qtDay, m_weekBase.dayOfWeek()));
            if (passesFilters(day)) {
                m_pending.append(day);
            }
        }
        break;
    case RecurrencyRule::MONTHLY: {
        // Counted from the first of the month, so that the until check below compares the
        // beginning of the period. With the start's day, a start on the 20th and an until date of
        // 10 March would lose 5 March.
        periodStart = QDate(m_start.year(), m_start.month(), 1).addMonths(int(step));
        if (m_byMonth.isEmpty() || m_byMonth.contains(periodStart.month())) {
            addMonthDays(m_pending, periodStart.year(), periodStart.month());
        }
        break;
    }
    case RecurrencyRule::YEARLY:
        // Tested in 64 bits before the year is narrowed to int.
        if (m_start.year() + step > LastYear) {
            return false;
        }
        periodStart = QDate(int(m_start.year() + step), 1, 1);
        addYearDays(m_pending, periodStart.year());
        break;
    default:
        return false;
    }
    // Periods begin in ascending order, so once one begins after the until date no later one can
    // give a day.
    if (!periodStart.isValid() || periodStart.year() > LastYear || (m_until.isValid() && periodStart > m_until)) {
        m_pending.clear();
        return false;
    }
    // Candidates can come unordered and twice: "every Monday" together with "first Monday" gives
    // the first Monday two times, and it must count once.
    std::sort(m_pending.begin(), m_pending.end());
    m_pending.erase(std::unique(m_pending.begin(), m_pending.end()), m_pending.end());
    // The first period can reach back before the start. With a start on Wednesday and the days
    // Monday and Wednesday, that Monday is removed here, before next() could count it. The until
    // date itself is kept.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                        [this](const QDate& day) { return day < m_start || (m_until.isValid() && day > m_until); }),
        m_pending.end());
    return true;
}

void RecurrenceIterator::addMonthDays(QVector<QDate>& days, int year, int month) const
{
    const int length = daysInMonth(year, month);
    QVector<QDate> monthDays;
    for (int value : m_byMonthDay) {
        // In a 30-day month -1 gives 30 + (-1) + 1 = 30, while 31 and -31 fall outside 1 to 30 and
        // are skipped.
        const int day = value > 0 ? value : length + value + 1;
        if (value != 0 && day >= 1 && day <= length) {
            monthDays.append(QDate(year, month, day));
        }
    }
    if (!m_byDay.isEmpty()) {
        QVector<QDate> weekDays;
        for (const ByDay& byDay : m_byDay) {
            addWeekdays(weekDays, QDate(year, month, 1), QDate(year, month, length), byDay);
        }
        // The rule's list is tested, not monthDays: if the month has none of the listed days, the
        // result must stay empty instead of falling back to all the weekdays.
        if (m_byMonthDay.isEmpty()) {
            days += weekDays;
        } else {
            for (const QDate& day : monthDays) {
                if (weekDays.contains(day)) {
                    days.append(day);
                }
            }
        }
        return;
    }
    if (!m_byMonthDay.isEmpty()) {
        days += monthDays;
    } else if (m_start.day() <= length) {
        days.append(QDate(year, month, m_start.day()));
    }
}

void RecurrenceIterator::addYearDays(QVector<QDate>& days, int year) const
{
    // The order of the cases matters. Month days without months are looked up in all twelve, where
    // addMonthDays() also applies the weekdays, so 13 with Friday gives each Friday the 13th. Only
    // weekdays on their own are numbered across the year: the 20th Monday of 2024 is 13 May.
    if (!m_byMonth.isEmpty()) {
        for (int month : m_byMonth) {
            if (month >= 1 && month <= 12) {
                addMonthDays(days, year, month);
            }
        }
    } else if (!m_byMonthDay.isEmpty()) {
        for (int month = 1; month <= 12; ++month) {
            addMonthDays(days, year, month);
        }
    } else if (!m_byDay.isEmpty()) {
        for (const ByDay& byDay : m_byDay) {
            addWeekdays(days, QDate(year, 1, 1), QDate(year, 12, 31), byDay);
        }
    } else {
        addMonthDays(days, year, m_start.month());
    }
}

bool RecurrenceIterator::passesFilters(const QDate& day) const
{
    if (!m_byMonth.isEmpty() && !m_byMonth.contains(day.month())) {
        return false;
    }
    if (m_rule.getFrequency() != RecurrencyRule::DAILY) {
        return true;
    }
    // A day matches by its number or by its count from the end: 31 January is also 31 - 31 - 1 =
    // -1.
    if (!m_byMonthDay.isEmpty() && !m_byMonthDay.contains(day.day())
        && !m_byMonthDay.contains(day.day() - day.daysInMonth() - 1)) {
        return false;
    }
    if (!m_byDay.isEmpty()) {
        // Only the weekday is compared; a week number in the entry has no effect on daily rules.
        return std::any_of(m_byDay.begin(), m_byDay.end(),
            [&day](const ByDay& byDay) { return WeekDayToQt(byDay.weekDay()) == day.dayOfWeek(); });
    }
    return true;
}

} // namespace Kestrune::Calendars
