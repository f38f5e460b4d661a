/*
 * Converts the display settings of a calendar between the object and a "subValue" element whose
 * "subKey" children each carry a name in the "key" attribute and a value as text. Reading goes by
 * these keys, so the order of the children does not matter and unknown ones are skipped. The two
 * directions differ for the colour: it is read as text but written as derived from the index.
 */
#include "Calendar/CalendarItemSettings.h"

#include "Calendar/CalendarsManager.h"

namespace Kestrune::Calendars {

namespace {

// The element belongs to the given document but has no parent until the caller appends it.
QDomElement subKey(QDomDocument& document, const QString& key, const QString& text)
{
    QDomElement element = document.createElement(QStringLiteral("subKey"));
    element.setAttribute(QStringLiteral("key"), key);
    element.appendChild(document.createTextNode(text));
    return element;
}

/// Leading digits with an optional sign; 0 when there are none.
int leadingInt(const QString& text)
{
    int end = 0;
    if (end < text.size() && (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+'))) {
        ++end;
    }
    const int digitsStart = end;
    // Stopping after ten digits keeps the number well within qlonglong, so the conversion cannot
    // overflow.
    while (end < text.size() && text.at(end).isDigit() && end - digitsStart < 10) {
        ++end;
    }
    if (end == digitsStart) {
        return 0;
    }
    const qlonglong value = text.left(end).toLongLong();
    // Ten digits can still exceed an int: "9999999999" becomes 2147483647, while "12abc" simply
    // gives 12.
    return int(qBound<qlonglong>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

} // namespace

QDomElement CalendarItemSettings::applyToXML(QDomDocument& document) const
{
    QDomElement element = document.createElement(QStringLiteral("subValue"));
    element.appendChild(
        subKey(document, QStringLiteral("color"), CalendarsManager::GetCalendarStrColorForServer(m_index)));
    element.appendChild(subKey(document, QStringLiteral("index"), QString::number(m_index)));
    element.appendChild(subKey(document, QStringLiteral("name"), m_name));
    element.appendChild(
        subKey(document, QStringLiteral("selected"), m_selected ? QStringLiteral("true") : QStringLiteral("false")));
    if (!m_url.isEmpty()) {
        element.appendChild(subKey(document, QStringLiteral("url"), m_url));
    }
    return element;
}

void CalendarItemSettings::fromXML(const QDomElement& element)
{
    if (element.isNull()) {
        return;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != QLatin1String("subKey") || !child.hasAttribute(QStringLiteral("key"))) {
            continue;
        }
        const QString key = child.attribute(QStringLiteral("key"));
        const QString text = child.text();
        if (key == QLatin1String("color")) {
            m_color = text;
        } else if (key == QLatin1String("index")) {
            m_index = leadingInt(text);
        } else if (key == QLatin1String("name")) {
            m_name = text;
        } else if (key == QLatin1String("selected")) {
            // Only the exact text "true" selects the calendar; other text, even "TRUE", clears the
            // flag.
            m_selected = text == QLatin1String("true");
        } else if (key == QLatin1String("url")) {
            m_url = text;
        }
    }
}

} // namespace Kestrune::Calendars
