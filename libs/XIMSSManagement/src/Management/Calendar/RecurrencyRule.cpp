#include "Calendar/RecurrencyRule.h"

#include "Calendar/RecurrenceIterator.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QDateTime>

#include <array>

namespace Kestrune::Calendars {

namespace {

const std::array<const char*, 4> FreqTexts = { "DAILY", "WEEKLY", "MONTHLY", "YEARLY" };

/// The digits of @p text from @p from on, or -1 when one is not a digit.
int digits(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const ushort c = text.at(i).unicode();
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

/// The day of an UNTIL value, "yyyyMMdd" or "yyyyMMddTHHmmssZ"; null for any other form or
/// an impossible date or time. Read by hand: the format parser is slow, and a sync reads a
/// rule per recurring event.
QDate readUntil(const QString& text)
{
    if (text.size() != 8 && text.size() != 16) {
        return QDate();
    }
    const int year = digits(text, 0, 4);
    const QDate date = year < 0 ? QDate() : QDate(year, digits(text, 4, 2), digits(text, 6, 2));
    if (!date.isValid() || text.size() == 8) {
        return date;
    }
    if (text.at(8) != QLatin1Char('T') || text.at(15) != QLatin1Char('Z')
        || !QTime(digits(text, 9, 2), digits(text, 11, 2), digits(text, 13, 2)).isValid()) {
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
    // The count-th day the rule gives; walking it keeps the last date and the days the
    // expansion offers in agreement for every kind of rule.
    RecurrenceIterator days(*this);
    QDate last;
    for (QDate day = days.next(); day.isValid(); day = days.next()) {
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
