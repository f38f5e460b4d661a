#pragma once

// Walks the days of a recurrence rule in ascending order, from the rule's start date:
// every day the rule gives, limited by its count and until date. The days are those an
// iCalendar recurrence of the same rule gives for a start on the rule's start date:
//
// - DAILY: every interval-th day from the start (BYMONTH, BYMONTHDAY and BYDAY filter).
// - WEEKLY: in every interval-th week (weeks begin on the week start, the first week holds
//   the start) the BYDAY days, or the start's day when there are none (BYMONTH filters).
// - MONTHLY: in every interval-th month the BYMONTHDAY days (negative count from the end;
//   days the month lacks are skipped), the BYDAY days (week n the n-th, -n the n-th from
//   the end, 0 every one; both lists given: the days in both), or else the start's day.
// - YEARLY: in every interval-th year, in the BYMONTH months (else the start's month), the
//   days as for MONTHLY; BYDAY without BYMONTH counts the weeks of the whole year.
//
// Days before the start are never given; the count counts given days. A rule with an
// interval below 1 is walked as interval 1.
//
// Plain value, no shared state; any thread may use its own iterator.

#include "Calendar/RecurrencyRule.h"

#include <QDate>
#include <QVector>

namespace Kestrune::Calendars {

class RecurrenceIterator
{
public:
    /// Walks @p rule from its start date; a rule without a start date gives nothing.
    explicit RecurrenceIterator(const RecurrencyRule& rule);

    /// The next day; a null date when the recurrence has ended.
    QDate next();
    /// Moves the walk forward so that the next day given is on or after @p date (or later
    /// still); with a count the days before are still counted.
    void skipTo(const QDate& date);

private:
    bool fillPeriod();
    void addMonthDays(QVector<QDate>& days, int year, int month) const;
    void addYearDays(QVector<QDate>& days, int year) const;
    bool passesFilters(const QDate& day) const;

    RecurrencyRule m_rule;
    QDate m_start;
    QDate m_until;
    int m_interval = 1;
    int m_count = 0;
    int m_given = 0;
    qint64 m_period = 0;
    QVector<QDate> m_pending;
    int m_pendingIndex = 0;
    bool m_ended = false;
    // Bases of the periods: the first day of the start's week for weekly rules.
    QDate m_weekBase;
    QVector<int> m_byDayDays; // Qt day numbers of the weekly days
    QVector<int> m_byMonth;
    QVector<int> m_byMonthDay;
    QVector<ByDay> m_byDay;
};

} // namespace Kestrune::Calendars
