/*
 * Carries one action between its fields, the log text, the XML "action" element and JSON, and
 * finds its kind in the table behind MailRuleActionInfo. The name serves both as the "opCode"
 * attribute and as the key of that lookup. The two ids travel in the log text and in JSON but not
 * in the XML.
 */
#include "Mail/Rules/MailRuleAction.h"

#include "Mail/Rules/MailRuleForms_p.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

MailRuleAction::MailRuleAction(const QString& name, const QString& text)
    : m_name(name)
    , m_text(text)
{
}

MailRuleAction::MailRuleAction(const QString& name)
    : m_name(name)
{
}

MailRuleActionInfo MailRuleAction::info() const
{
    return MailRuleActionInfo::mailRuleActionInfoBy(m_name);
}

bool MailRuleAction::isEmpty() const
{
    return m_name.isEmpty() && m_text.isEmpty();
}

void MailRuleAction::reset()
{
    m_id = InvalidId;
    m_name.clear();
    m_text.clear();
}

bool MailRuleAction::equal(const MailRuleAction& other) const
{
    return m_name == other.m_name && m_text == other.m_text;
}

bool MailRuleAction::isTextVariable(const QString& text)
{
    // The length test matters because a lone "$" both starts and ends with "$"; "$$" is refused
    // too, while "$a$" passes.
    return text.size() >= 3 && text.startsWith(QLatin1Char('$')) && text.endsWith(QLatin1Char('$'));
}

QString MailRuleAction::toQString() const
{
    // One arg() call fills all four places in a single pass, so a "%1" inside the name or text is
    // printed as it stands.
    return QStringLiteral("Id:           %1\nName:         %2\nText:         %3\nMail rule ID: %4\n")
        .arg(QString::number(m_id), m_name, m_text, QString::number(m_mailRuleId));
}

void MailRuleAction::toXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("action"));
    writer.writeAttribute(QStringLiteral("opCode"), m_name);
    if (!m_text.isEmpty()) {
        writer.writeCharacters(m_text);
    }
    writer.writeEndElement();
}

void MailRuleAction::fromXml(QXmlStreamReader& reader)
{
    if (reader.name() != QLatin1String("action")) {
        return;
    }
    // Resetting before the name is checked means that a missing "opCode" leaves name and text
    // empty instead of keeping old values.
    reset();
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString name = MailRuleForms::requiredAttribute(attributes, QStringLiteral("opCode"));
    if (name.isEmpty()) {
        return;
    }
    m_name = name;
    // Reads up to the matching end tag; a child element raises an error in the reader. Attributes
    // were taken earlier because this call moves the reader past the start tag.
    m_text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
}

QJsonObject MailRuleAction::toQJsonObject(const MailRuleAction& action)
{
    return QJsonObject {
        { QStringLiteral("Id"), action.m_id },
        { QStringLiteral("MailRuleId"), action.m_mailRuleId },
        { QStringLiteral("Name"), action.m_name },
        { QStringLiteral("Text"), action.m_text },
    };
}

bool MailRuleAction::fromQJsonObject(const QJsonObject& object, MailRuleAction& action)
{
    if (object.isEmpty()) {
        return false;
    }
    action.m_id = MailRuleForms::idFrom(object, QStringLiteral("Id"));
    action.m_mailRuleId = MailRuleForms::idFrom(object, QStringLiteral("MailRuleId"));
    action.m_name = object.value(QStringLiteral("Name")).toString();
    action.m_text = object.value(QStringLiteral("Text")).toString();
    return true;
}
