/*
 * Collects the value lists a server declares into string lists and a list of rule actions. fromXML
 * makes one pass over the stream and sorts elements by name: actions parse themselves from the
 * shared reader, and the others contribute only their "name" attribute. The lists keep document
 * order and duplicates. reset, isNull and toQString each go through the same five lists, so a new
 * list has to be added to all of them.
 */
#include "Types/Agent/XIMSSKnownValues.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace XIMSS {

void XIMSSKnownValues::fromXML(const QString& source)
{
    reset();
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("source"), "' is empty!");
        return;
    }
    QXmlStreamReader reader(source);
    while (!reader.atEnd()) {
        reader.readNext();
        // Checked on each step, so parsing stops at the first error with the lists filled so far.
        if (reader.hasError()) {
            qCritical() << "Read xml faield! Error text: " << reader.errorString();
            return;
        }
        if (!reader.isStartElement()) {
            continue;
        }
        const QStringRef element = reader.name();
        // Handled before the name check below, because an action is judged by its own isNull().
        // The action receives the reader itself and may move it, so the current element must not
        // be examined afterwards; hence the continue.
        if (element == QLatin1String("mailRuleAction")) {
            MailRuleActionInfo action;
            action.fromXML(reader);
            if (!action.isNull()) {
                m_mailRuleActions.append(action);
            }
            continue;
        }
        const QString name = reader.attributes().value(QLatin1String("name")).toString();
        if (name.isEmpty()) {
            continue;
        }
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
    m_mailRuleActions.clear();
}

bool XIMSSKnownValues::isNull() const
{
    return m_charsets.isEmpty() && m_timeZoneIds.isEmpty() && m_mailRuleAllowed.isEmpty()
        && m_mailRuleConditions.isEmpty() && m_mailRuleActions.isEmpty();
}

QString XIMSSKnownValues::toQString() const
{
    const QString separator = QStringLiteral(", ");
    // The last heading ends in its own line break and join() adds another, which leaves an empty
    // line before the first action.
    QStringList lines { QStringLiteral("Charsets: %1").arg(m_charsets.join(separator)),
        QStringLiteral("Time zone ids: %1").arg(m_timeZoneIds.join(separator)),
        QStringLiteral("Mail rule allowed: %1").arg(m_mailRuleAllowed.join(separator)),
        QStringLiteral("Mail rule conditions: %1").arg(m_mailRuleConditions.join(separator)),
        QStringLiteral("Mail rule actions: \n") };
    for (const MailRuleActionInfo& action : m_mailRuleActions) {
        lines.append(action.toQString());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace XIMSS
