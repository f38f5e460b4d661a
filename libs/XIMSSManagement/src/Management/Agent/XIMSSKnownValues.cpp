/*
 * Streams an XML text once and sorts the name attributes it meets into four lists by element tag.
 * Each read starts from empty lists, so a second document replaces the first instead of adding to
 * it.
 */
#include "Agent/XIMSSKnownValues.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace XIMSS {

void XIMSSKnownValues::fromXML(const QString& source)
{
    // Comes before the check for empty input, so an empty source also drops the values of an
    // earlier read.
    reset();
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("source"), "' is empty!");
        return;
    }
    QXmlStreamReader reader(source);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            qCritical() << "Read xml faield! Error text: " << reader.errorString();
            return;
        }
        if (!reader.isStartElement()) {
            continue;
        }
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        if (name.isEmpty()) {
            continue;
        }
        // Tags are compared with exact case, and a name that occurs twice is kept twice.
        const QStringRef element = reader.name();
        if (element == QLatin1String("charset")) {
            m_charsets.append(name);
        } else if (element == QLatin1String("tzid")) {
            m_timeZoneIds.append(name);
        } else if (element == QLatin1String("mailRuleAllowed")) {
            m_mailRuleAllowed.append(name);
        } else if (element == QLatin1String("mailRuleCondition")) {
            m_mailRuleConditions.append(name);
        }
    }
}

void XIMSSKnownValues::reset()
{
    m_charsets.clear();
    m_timeZoneIds.clear();
    m_mailRuleAllowed.clear();
    m_mailRuleConditions.clear();
}

// Also true after a readable document that held none of the four elements with a name.
bool XIMSSKnownValues::isNull() const
{
    return m_charsets.isEmpty() && m_timeZoneIds.isEmpty() && m_mailRuleAllowed.isEmpty()
        && m_mailRuleConditions.isEmpty();
}

} // namespace XIMSS
