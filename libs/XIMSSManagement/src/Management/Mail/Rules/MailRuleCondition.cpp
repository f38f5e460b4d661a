/*
 * Carries one condition between its fields, the log text, the XML "condition" element and JSON.
 * The compared value sits in one of two fields, a text or a date-time, and a valid date-time takes
 * precedence when the log text or XML is written. XML names the operator in words through the
 * ConditionOperatorInfo table, whereas JSON stores its number. Dates pass through the English
 * helpers of MailRuleForms, which drop the time of day.
 */
#include "Mail/Rules/MailRuleCondition.h"

#include "Mail/Rules/MailRuleForms_p.h"

#include <QDebug>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// With the English month names of the helpers, 5 March 2024 becomes "05 Mar 2024". Writing and
// reading share this pattern, so changing it makes stored dates unreadable as dates.
const QString MailRuleCondition::DateTimeFormat = QStringLiteral("dd MMM yyyy");

MailRuleCondition::MailRuleCondition(const QString& name, ConditionOperator op, const QString& text)
    : m_name(name)
    , m_operator(op)
    , m_text(text)
{
}

MailRuleCondition::MailRuleCondition(const QString& name, ConditionOperator op)
    : m_name(name)
    , m_operator(op)
{
}

MailRuleCondition::MailRuleCondition(const QString& name, ConditionOperator op, const QDateTime& dateTime)
    : m_name(name)
    , m_operator(op)
    , m_dateTime(dateTime)
{
}

MailRuleConditionInfo MailRuleCondition::info() const
{
    return MailRuleConditionInfo::conditionInfoBy(m_name);
}

ConditionOperatorInfo MailRuleCondition::conditionOperatorInfo() const
{
    return ConditionOperatorInfo::conditionOperatorInfoBy(m_operator);
}

bool MailRuleCondition::isEmpty() const
{
    return m_name.isEmpty() && m_operator == ConditionOperator::None && (m_text.isEmpty() || !m_dateTime.isValid());
}

void MailRuleCondition::reset()
{
    m_id = InvalidId;
    m_mailRuleId = -1;
    m_name.clear();
    m_operator = ConditionOperator::None;
    m_text.clear();
    m_dateTime = QDateTime();
}

bool MailRuleCondition::equal(const MailRuleCondition& other) const
{
    // The time of day counts here although the written forms hold the date alone: a condition set
    // to 14:30 differs from the one read back, which stands at midnight.
    return m_name == other.m_name && m_operator == other.m_operator && m_dateTime == other.m_dateTime
        && m_text == other.m_text;
}

QString MailRuleCondition::toQString() const
{
    QString text = QStringLiteral("Id: %1\nType: %2\nOperator: %3\n")
                       .arg(QString::number(m_id), m_name, conditionOperatorInfo().name());
    if (m_dateTime.isValid()) {
        text += QStringLiteral("Date time: %1\n").arg(MailRuleForms::dateText(m_dateTime, DateTimeFormat));
    } else if (!m_text.isEmpty()) {
        text += QStringLiteral("Text: %1\n").arg(m_text);
    }
    // arg() applies to this last literal, not to the joined text, so a "%1" in the condition's own
    // text is not replaced.
    return text + QStringLiteral("Mail rule ID: %1\n").arg(m_mailRuleId);
}

void MailRuleCondition::toXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("condition"));
    writer.writeAttribute(QStringLiteral("opCode"), m_name);
    // The operator attribute is left out for None, which has no entry in the operator table and
    // thus no name to write.
    if (m_operator != ConditionOperator::None) {
        writer.writeAttribute(QStringLiteral("operator"), conditionOperatorInfo().name());
    }
    if (!m_dateTime.isNull() && m_dateTime.isValid()) {
        writer.writeCharacters(MailRuleForms::dateText(m_dateTime, DateTimeFormat));
    } else if (!m_text.isEmpty()) {
        writer.writeCharacters(m_text);
    }
    writer.writeEndElement();
}

void MailRuleCondition::fromXml(QXmlStreamReader& reader)
{
    if (reader.name() != QLatin1String("condition")) {
        return;
    }
    reset();
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString name = MailRuleForms::requiredAttribute(attributes, QStringLiteral("opCode"));
    if (name.isEmpty()) {
        return;
    }
    m_name = name;
    const QString op = MailRuleForms::requiredAttribute(attributes, QStringLiteral("operator"));
    if (op.isEmpty()) {
        return;
    }
    m_operator = ConditionOperatorInfo::conditionOperatorInfoBy(op).conditionOperator();
    const QString text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    // The text alone decides which field is filled; the condition's kind is not consulted. "05 Mar
    // 2024" becomes a date-time at midnight and leaves m_text empty, while "Archive" fails to
    // parse and is kept as text.
    const QDateTime date = MailRuleForms::dateFrom(text, DateTimeFormat);
    if (date.isValid()) {
        m_dateTime = date;
    } else {
        m_text = text;
    }
}

QJsonObject MailRuleCondition::toQJsonObject(const MailRuleCondition& condition)
{
    return QJsonObject {
        { QStringLiteral("Id"), condition.m_id },
        { QStringLiteral("MailRuleId"), condition.m_mailRuleId },
        { QStringLiteral("Name"), condition.m_name },
        { QStringLiteral("Operator"), static_cast<int>(condition.m_operator) },
        { QStringLiteral("Text"), condition.m_text },
        { QStringLiteral("DateTime"),
            condition.m_dateTime.isValid() ? MailRuleForms::dateText(condition.m_dateTime, DateTimeFormat)
                                           : QString() },
    };
}

bool MailRuleCondition::fromQJsonObject(const QJsonObject& object, MailRuleCondition& condition)
{
    if (object.isEmpty()) {
        return false;
    }
    // Each field is assigned, so no reset is needed first: a missing id becomes -1, a missing
    // operator 0, and a missing name or text an empty string.
    condition.m_id = MailRuleForms::idFrom(object, QStringLiteral("Id"));
    condition.m_mailRuleId = MailRuleForms::idFrom(object, QStringLiteral("MailRuleId"));
    condition.m_name = object.value(QStringLiteral("Name")).toString();
    condition.m_text = object.value(QStringLiteral("Text")).toString();
    condition.m_operator = static_cast<ConditionOperator>(object.value(QStringLiteral("Operator")).toInt(0));
    condition.m_dateTime = MailRuleForms::dateFrom(object.value(QStringLiteral("DateTime")).toString(), DateTimeFormat);
    return true;
}
