#pragma once

// The recurrence rule of an event (an iCalendar RRULE) and its day entries. A plain value:
// an event holds its own copy, guarded by the event's lock.

#include "Calendar/CalendarValues.h"

#include <xmlParser/xmlParser.h>

#include <QDate>
#include <QVector>

namespace Kestrune::Calendars {

/// One BYDAY entry: a day of the week and which of them in the month or year (0 every
/// such day, n the n-th, -n the n-th from the end).
class ByDay
{
public:
    /// The empty entry: no day, week -1.
    ByDay() = default;
    ByDay(WeekDay weekDay, int week)
        : m_weekDay(weekDay)
        , m_week(week)
    {
    }

    WeekDay weekDay() const { return m_weekDay; }
    int week() const { return m_week; }
    bool isEmpty() const { return m_weekDay == NoDay && m_week == -1; }
    bool operator==(const ByDay& other) const { return m_weekDay == other.m_weekDay && m_week == other.m_week; }
    bool operator!=(const ByDay& other) const { return !(*this == other); }

    /// Reads a "BYDAY" element: its text must be exactly one of "SU" … "SA", its "week"
    /// attribute (0 when absent) the week. Anything else gives the empty entry.
    static ByDay fromXML(const XMLNode& element);
    /// Appends a "BYDAY" element; "week" only when the week is not 0.
    void applyToXML(XMLNode parent) const;

private:
    WeekDay m_weekDay = NoDay;
    int m_week = -1;
};

class RecurrencyRule
{
public:
    enum Freq { DAILY = 0, WEEKLY = 1, MONTHLY = 2, YEARLY = 3 };

    /// Daily, week start Monday, interval 1, no count, no until, no start date.
    RecurrencyRule() = default;
    RecurrencyRule(Freq frequency, WeekDay startWeekDay, int interval, int count, const QDate& until);

    Freq getFrequency() const { return m_frequency; }
    void setFrequency(Freq frequency) { m_frequency = frequency; }
    WeekDay getStartWeekDay() const { return m_startWeekDay; }
    int getInterval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }
    int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }
    /// The first day of the recurrence; the event sets it from its own start.
    QDate getDateStart() const { return m_dateStart; }
    void setDateStart(const QDate& date) { m_dateStart = date; }
    void setUntil(const QDate& until) { m_until = until; }

    QVector<ByDay> getByDay() const { return m_byDay; }
    QVector<int> getByMonth() const { return m_byMonth; }
    QVector<int> getByMonthDay() const { return m_byMonthDay; }
    /// Each appends the value unless an equal one is in the list already.
    void addByDay(const ByDay& byDay);
    void addByMonth(int month);
    void addByMonthDay(int day);

    /// Back to the default rule.
    void clear();
    /// Replaces the rule by an "xrule" element; another element leaves the rule cleared.
    void fromXML(const XMLNode& element);
    /// Appends the "xrule" element that describes the rule.
    void applyToXML(XMLNode parent) const;

    /// The last day of the recurrence: the until date when set; else, with a count above 0
    /// and a start date, the date of the count-th occurrence (the interval counts, so a
    /// fortnightly rule of 5 ends 8 weeks after its start); else a null date. Takes constant
    /// time for rules without BY parts; other rules are walked for at most some thousand days
    /// and two centuries, past which they count as open-ended (a null date).
    QDate getUntil() const;

    bool operator==(const RecurrencyRule& other) const;
    bool operator!=(const RecurrencyRule& other) const { return !(*this == other); }

    /// The stored until date alone (null when there is none).
    QDate storedUntil() const { return m_until; }

private:
    QDate m_dateStart;
    Freq m_frequency = DAILY;
    WeekDay m_startWeekDay = Monday;
    int m_interval = 1;
    int m_count = 0;
    QDate m_until;
    QVector<int> m_byMonth;
    QVector<int> m_byMonthDay;
    QVector<ByDay> m_byDay;
};

} // namespace Kestrune::Calendars
