#include "Calendar/RecurrencyRule.h"

#include "Calendar/RecurrenceIterator.h"
#include "Types/Xml/XmlNodeUtils.h"
#include "Utils/StringUtils.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <optional>

namespace Kestrune::Calendars {

namespace {

const std::array<const char*, 4> FreqTexts = { "DAILY", "WEEKLY", "MONTHLY", "YEARLY" };

// The bounds of the walk for a last day that has no formula.
constexpr int MaxWalkedDays = 5000;
constexpr int MaxWalkedYears = 200;
// The walk ends with the calendar's last year, so does the formula.
constexpr int LastYear = 9999;

/// The last day of a counted rule without BYDAY, BYMONTH and BYMONTHDAY parts whose every period
/// gives one day (a monthly day up to the 28th, a yearly day other than 29 February): the start
/// plus (count - 1) intervals, or the last period's day in the calendar's last year. The same day
/// the walk gives, in constant time whatever the count. Nothing for other rules.
std::optional<QDate> countedLastDay(const RecurrencyRule& rule)
{
    if (!rule.getByDay().isEmpty() || !rule.getByMonth().isEmpty() || !rule.getByMonthDay().isEmpty()) {
        return std::nullopt;
    }
    const QDate start = rule.getDateStart();
    const qint64 interval = std::max(1, rule.getInterval());
    const qint64 steps = qint64(rule.getCount()) - 1;
    const QDate lastDay(LastYear, 12, 31);
    switch (rule.getFrequency()) {
    case RecurrencyRule::DAILY:
    case RecurrencyRule::WEEKLY: {
        // A weekly rule's period begins on the week start of the start's week; a period that
        // begins in the last year still gives its day.
        const qint64 unit = rule.getFrequency() == RecurrencyRule::DAILY ? 1 : 7;
        const int weekStart = std::max(1, WeekDayToQt(rule.getStartWeekDay()));
        const QDate base = unit == 1 ? start : start.addDays(-((start.dayOfWeek() - weekStart + 7) % 7));
        const qint64 daysLeft = base.daysTo(lastDay);
        if (daysLeft < 0) {
            return QDate(); // the first period is past the calendar's end already
        }
        return start.addDays(std::min(steps, daysLeft / (unit * interval)) * unit * interval);
    }
    case RecurrencyRule::MONTHLY: {
        if (start.day() > 28) {
            return std::nullopt;
        }
        const qint64 monthsLeft = qint64(LastYear - start.year()) * 12 + 12 - start.month();
        if (monthsLeft < 0) {
            return QDate();
        }
        return start.addMonths(int(std::min(steps, monthsLeft / interval) * interval));
    }
    case RecurrencyRule::YEARLY:
        if (start.month() == 2 && start.day() == 29) {
            return std::nullopt;
        }
        if (start.year() > LastYear) {
            return QDate();
        }
        return start.addYears(int(std::min(steps, qint64(LastYear - start.year()) / interval) * interval));
    }
    return std::nullopt;
}

/// The day of an UNTIL value, "yyyyMMdd" or "yyyyMMddTHHmmssZ"; null for any other form or
/// an impossible date or time. Read by hand: the format parser is slow, and a sync reads a
/// rule per recurring event.
QDate readUntil(const QString& text)
{
    if (text.size() != 8 && text.size() != 16) {
        return QDate();
    }
    const int year = StringUtils::digitsAt(text, 0, 4);
    const QDate date
        = year < 0 ? QDate() : QDate(year, StringUtils::digitsAt(text, 4, 2), StringUtils::digitsAt(text, 6, 2));
    if (!date.isValid() || text.size() == 8) {
        return date;
    }
    if (text.at(8) != QLatin1Char('T') || text.at(15) != QLatin1Char('Z')
        || !QTime(
            StringUtils::digitsAt(text, 9, 2), StringUtils::digitsAt(text, 11, 2), StringUtils::digitsAt(text, 13, 2))
                .isValid()) {
        return QDate();
    }
    return date;
}

} // namespace

ByDay ByDay::fromXML(const XMLNode& element)
{
    if (element.isEmpty() || qstrcmp(element.getName(), "BYDAY") != 0) {
        return ByDay();
    }
    const WeekDay day = WeekDayFromCode(XmlNodeUtils::text(element));
    if (day == NoDay) {
        return ByDay();
    }
    return ByDay(day, XmlNodeUtils::toInt(element.getAttribute("week")));
}

void ByDay::applyToXML(XMLNode parent) const
{
    XMLNode node = parent.addChild("BYDAY");
    if (m_week != 0) {
        node.addAttribute("week", QByteArray::number(m_week).constData());
    }
    const QString code = WeekDayCode(m_weekDay);
    if (!code.isEmpty()) {
        node.addText(code.toLatin1().constData());
    }
}

RecurrencyRule::RecurrencyRule(Freq frequency, WeekDay startWeekDay, int interval, int count, const QDate& until)
    : m_frequency(frequency)
    , m_startWeekDay(startWeekDay)
    , m_interval(interval)
    , m_count(count)
    , m_until(until)
{
}

void RecurrencyRule::addByDay(const ByDay& byDay)
{
    if (!m_byDay.contains(byDay)) {
        m_byDay.append(byDay);
    }
}

void RecurrencyRule::addByMonth(int month)
{
    if (!m_byMonth.contains(month)) {
        m_byMonth.append(month);
    }
}

void RecurrencyRule::addByMonthDay(int day)
{
    if (!m_byMonthDay.contains(day)) {
        m_byMonthDay.append(day);
    }
}

void RecurrencyRule::clear()
{
    *this = RecurrencyRule();
}

void RecurrencyRule::fromXML(const XMLNode& element)
{
    clear();
    if (element.isEmpty() || qstrcmp(element.getName(), "xrule") != 0) {
        return;
    }
    if (const char* freq = element.getAttribute("freq")) {
        for (size_t i = 0; i < FreqTexts.size(); ++i) {
            if (qstrcmp(freq, FreqTexts[i]) == 0) {
                m_frequency = Freq(i);
            }
        }
    }
    if (const char* wkst = element.getAttribute("wkst")) {
        const WeekDay day = WeekDayFromCode(QString::fromLatin1(wkst));
        if (day != NoDay) {
            m_startWeekDay = day;
        }
    }
    if (element.isAttributeSet("count")) {
        m_count = XmlNodeUtils::toInt(element.getAttribute("count"));
    }
    if (element.isAttributeSet("interval")) {
        m_interval = XmlNodeUtils::toInt(element.getAttribute("interval"));
    }
    const QDate untilDate = readUntil(XmlNodeUtils::attribute(element, "until"));
    if (untilDate.isValid()) {
        m_until = untilDate;
    }
    for (int i = 0; i < element.nChildNode(); ++i) {
        const XMLNode child = element.getChildNode(i);
        const char* name = child.getName();
        if (qstrcmp(name, "BYMONTH") == 0 || qstrcmp(name, "BYMONTHDAY") == 0) {
            const char* text = child.getText();
            if (text == nullptr) {
                continue;
            }
            (qstrcmp(name, "BYMONTH") == 0 ? m_byMonth : m_byMonthDay).append(XmlNodeUtils::toInt(text));
        } else if (qstrcmp(name, "BYDAY") == 0) {
            addByDay(ByDay::fromXML(child));
        }
    }
}

void RecurrencyRule::applyToXML(XMLNode parent) const
{
    XMLNode rule = parent.addChild("xrule");
    if (m_frequency >= DAILY && m_frequency <= YEARLY) {
        rule.addAttribute("freq", FreqTexts[size_t(m_frequency)]);
    }
    const QString wkst = WeekDayCode(m_startWeekDay);
    if (!wkst.isEmpty()) {
        rule.addAttribute("wkst", wkst.toLatin1().constData());
    }
    if (m_interval != 1) {
        rule.addAttribute("interval", QByteArray::number(m_interval).constData());
    }
    if (m_count != 0) {
        rule.addAttribute("count", QByteArray::number(m_count).constData());
    }
    if (m_until.isValid()) {
        rule.addAttribute("until", m_until.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
    }
    for (int month : m_byMonth) {
        rule.addChild("BYMONTH").addText(QByteArray::number(month).constData());
    }
    for (int day : m_byMonthDay) {
        rule.addChild("BYMONTHDAY").addText(QByteArray::number(day).constData());
    }
    for (const ByDay& byDay : m_byDay) {
        byDay.applyToXML(rule);
    }
}

QDate RecurrencyRule::getUntil() const
{
    if (m_until.isValid()) {
        return m_until;
    }
    if (m_count <= 0 || !m_dateStart.isValid()) {
        return QDate();
    }
    if (const std::optional<QDate> last = countedLastDay(*this)) {
        return *last;
    }
    // The count-th day the rule gives, walked so that the last date and the days the expansion
    // offers agree for every kind of rule. A walk past the bounds counts as open-ended: that
    // only widens the range the event is looked for in, the expansion still stops at the count.
    RecurrenceIterator days(*this);
    const QDate horizon = m_dateStart.addYears(MaxWalkedYears);
    QDate last;
    int given = 0;
    for (QDate day = days.next(); day.isValid(); day = days.next()) {
        if (++given > MaxWalkedDays || day > horizon) {
            return QDate();
        }
        last = day;
    }
    return last;
}

bool RecurrencyRule::operator==(const RecurrencyRule& other) const
{
    return m_dateStart == other.m_dateStart && m_frequency == other.m_frequency
        && m_startWeekDay == other.m_startWeekDay && m_interval == other.m_interval && m_count == other.m_count
        && m_until == other.m_until && m_byMonth == other.m_byMonth && m_byMonthDay == other.m_byMonthDay
        && m_byDay == other.m_byDay;
}

} // namespace Kestrune::Calendars
