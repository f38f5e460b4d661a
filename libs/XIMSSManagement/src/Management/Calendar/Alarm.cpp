/*
 * Converts a reminder between seconds, duration text and fixed choice. The text is the hinge: a
 * choice becomes seconds, and seconds become a choice, by way of the text, and the XML "trigger"
 * child holds the same form. Writing text keeps only the largest unit, so a round trip can shorten
 * a value.
 */
#include "Calendar/Alarm.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QObject>
#include <QRegularExpression>

#include <array>
#include <limits>

namespace Kestrune::Calendars {

namespace {

constexpr int Day = 86400;

// The position is the Trigger value, so order and length must match the enumeration; index 6, for
// example, is Hours1. A new choice has to be added in both places.
const std::array<QStringView, 22> ChoiceTexts = { u"DISABLED", u"PT0S", u"-PT5M", u"-PT10M", u"-PT15M", u"-PT30M",
    u"-PT60M", u"-PT2H", u"-PT3H", u"-PT4H", u"-PT5H", u"-PT6H", u"-PT7H", u"-PT8H", u"-PT12H", u"-PT24H", u"-P2D",
    u"-P3D", u"-P4D", u"-P7D", u"-P14D", u"-P21D" };

} // namespace

Alarm::Alarm(const QString& action, const QString& description, int trigger)
    : m_action(action)
    , m_description(description)
    , m_trigger(trigger)
{
}

Alarm::Alarm(int trigger)
    : Alarm(QStringLiteral("DISPLAY"), QStringLiteral("REMINDER"), trigger)
{
}

// Minutes15, for example, becomes "-PT15M" and then 900 seconds; Disabled becomes -1.
Alarm::Alarm(Trigger choice)
    : Alarm(toSecDuration(toQString(choice)))
{
}

// Rounds by way of the text: 5400 is written "-PT1H" and gives Hours1. 2700 is written "-PT45M",
// which is no fixed choice, and gives Disabled although the alarm is valid; use isValid to ask
// whether there is a reminder.
Alarm::Trigger Alarm::triggerEnum() const
{
    return fromQString(toQString(m_trigger));
}

void Alarm::fromXML(const XMLNode& element)
{
    if (element.isEmpty() || qstrcmp(element.getName(), "valarm") != 0) {
        return;
    }
    for (int i = 0; i < element.nChildNode(); ++i) {
        const XMLNode child = element.getChildNode(i);
        const char* name = child.getName();
        if (qstrcmp(name, "action") == 0) {
            m_action = XmlNodeUtils::text(child);
        } else if (qstrcmp(name, "description") == 0) {
            m_description = XmlNodeUtils::text(child);
        } else if (qstrcmp(name, "trigger") == 0) {
            m_trigger = toSecDuration(XmlNodeUtils::text(child));
        }
    }
}

void Alarm::applyToXML(XMLNode parent) const
{
    XMLNode alarm = parent.addChild("valarm");
    if (!m_action.isEmpty()) {
        alarm.addChild("action").addText(m_action.toUtf8().constData());
    }
    // Only -1 leaves the element out. Another negative value is written as "DISABLED" and reads
    // back as -1.
    if (m_trigger != -1) {
        alarm.addChild("trigger").addText(toQString(m_trigger).toUtf8().constData());
    }
    if (!m_description.isEmpty()) {
        alarm.addChild("description").addText(m_description.toUtf8().constData());
    }
}

QString Alarm::toQString(Trigger choice)
{
    if (choice < 0 || size_t(choice) >= ChoiceTexts.size()) {
        KLOG_CRITICAL(LoggerRegistry::instance()->defaultLogger(), "Trigger type not handled! (1)");
        return QStringLiteral("DISABLED");
    }
    return ChoiceTexts[size_t(choice)].toString();
}

int Alarm::toSecDuration(const QString& text)
{
    // Must come before the pattern, which cannot match this word: the result would be 0, a
    // reminder at the start, instead of none.
    if (text.compare(QLatin1String("DISABLED"), Qt::CaseInsensitive) == 0) {
        return -1;
    }
    // The pattern is not anchored and wants upper-case letters. It stops at the first unit, so
    // "-PT1H30M" gives 3600.
    static const QRegularExpression duration(QStringLiteral("-?PT?(\\d+)(S|M|H|D)"));
    const QRegularExpressionMatch match = duration.match(text);
    if (!match.hasMatch()) {
        KLOG_CRITICAL(LoggerRegistry::instance()->defaultLogger(), "Unknown duration format: '{}'", text);
        return 0;
    }
    bool ok = false;
    const int number = match.capturedRef(1).toInt(&ok);
    if (!ok) {
        KLOG_CRITICAL(LoggerRegistry::instance()->defaultLogger(), "Failed to convert alarm duration ({}) to ingeter!",
            match.captured(1));
        return 0;
    }
    const QChar unit = match.capturedRef(2).at(0);
    // Seconds fall through to factor 1. The product is formed in 64 bits so the range check can
    // see an excess: "-P30000D" is 2592000000, above the int limit, and gives 0.
    const qint64 factor = unit == u'M' ? 60 : unit == u'H' ? 3600 : unit == u'D' ? Day : 1;
    const qint64 seconds = qint64(number) * factor;
    if (seconds > std::numeric_limits<int>::max()) {
        KLOG_CRITICAL(LoggerRegistry::instance()->defaultLogger(), "Failed to convert alarm duration ({}) to ingeter!",
            match.captured(1));
        return 0;
    }
    return int(seconds);
}

QString Alarm::toQString(int seconds)
{
    if (seconds < 0) {
        return QStringLiteral("DISABLED");
    }
    // Each value is what remains below the next larger unit. 7325 splits into 0 days, 2 hours, 2
    // minutes and 5 seconds, and the first one above zero decides: "-PT2H".
    const int days = seconds / Day;
    const int hours = seconds % Day / 3600;
    const int minutes = seconds % 3600 / 60;
    const int rest = seconds % 60;
    // Exactly one day is the fixed choice "-PT24H"; a day and a remainder keeps the day form.
    if (seconds == Day) {
        // fromQString finds Hours24 by this text; "-P1D" is not in the table.
        return QStringLiteral("-PT24H");
    }
    if (days > 0) {
        return QStringLiteral("-P%1D").arg(days);
    }
    if (hours > 0) {
        return QStringLiteral("-PT%1H").arg(hours);
    }
    if (minutes > 0) {
        return QStringLiteral("-PT%1M").arg(minutes);
    }
    if (rest > 0) {
        return QStringLiteral("-PT%1S").arg(rest);
    }
    // Only 0 gets here; the form without a minus is the one the table holds for AtStart.
    return QStringLiteral("PT0S");
}

Alarm::Trigger Alarm::fromQString(const QString& text)
{
    if (text.isEmpty()) {
        return Disabled;
    }
    // The table spells one hour "-PT60M", but toQString writes 3600 as "-PT1H". Without this case
    // a one-hour alarm would show as Disabled.
    if (text == QLatin1String("-PT1H")) {
        return Hours1;
    }
    for (size_t i = 0; i < ChoiceTexts.size(); ++i) {
        if (text == ChoiceTexts[i]) {
            return Trigger(i);
        }
    }
    return Disabled;
}

// Rounds down to one unit like the duration text, so 5400 reads as one hour. The number passed to
// tr fills %n and selects the plural form.
QString Alarm::toLocaleString(int seconds)
{
    if (seconds < 0) {
        return QObject::tr("Disabled");
    }
    if (seconds / Day > 0) {
        return QObject::tr("%n day(s)", "", seconds / Day);
    }
    if (seconds / 3600 > 0) {
        return QObject::tr("%n hour(s)", "", seconds / 3600);
    }
    if (seconds / 60 > 0) {
        return QObject::tr("%n min", "", seconds / 60);
    }
    return QObject::tr("%n sec", "", seconds);
}

QString Alarm::toLocaleString(Trigger choice)
{
    return toLocaleString(toSecDuration(toQString(choice)));
}

const QVector<Alarm::Trigger>& Alarm::allTriggers()
{
    // Built once, at the first call, and shared by reference afterwards. The loop relies on the
    // enumeration having no gaps between Disabled and Days21.
    static const QVector<Trigger> triggers = [] {
        QVector<Trigger> all;
        for (int i = Disabled; i <= Days21; ++i) {
            all.append(Trigger(i));
        }
        return all;
    }();
    return triggers;
}

} // namespace Kestrune::Calendars
