#pragma once

#include "Mail/Rules/MailRuleInfo.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

class QXmlStreamReader;
class QXmlStreamWriter;

/// One condition of a mail rule: the condition kind as the server names it ("Subject",
/// "From", ...), an operator (0 for none) and the compared value, a text or, for the date
/// conditions of the auto-reply, a date-time (whose date alone is written).
class MailRuleCondition
{
public:
    static constexpr qint64 InvalidId = -1;
    /// The pattern of condition dates in the rule's XML and JSON forms.
    static const QString DateTimeFormat;

    MailRuleCondition() = default;
    MailRuleCondition(const QString& name, ConditionOperator op, const QString& text);
    MailRuleCondition(const QString& name, ConditionOperator op);
    MailRuleCondition(const QString& name, ConditionOperator op, const QDateTime& dateTime);

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    qint64 mailRuleId() const { return m_mailRuleId; }
    void setMailRuleId(qint64 id) { m_mailRuleId = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    ConditionOperator conditionOperator() const { return m_operator; }
    void setConditionOperator(ConditionOperator op) { m_operator = op; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime& dateTime) { m_dateTime = dateTime; }

    MailRuleConditionInfo info() const;
    ConditionOperatorInfo conditionOperatorInfo() const;

    /// No name, no operator, and no text or no valid date-time.
    bool isEmpty() const;
    void reset();
    /// Name, operator, date-time and text; ids do not count.
    bool equal(const MailRuleCondition& other) const;
    bool operator==(const MailRuleCondition& other) const { return equal(other); }
    bool operator!=(const MailRuleCondition& other) const { return !equal(other); }

    /// The log text.
    QString toQString() const;
    /// Writes one "condition" element.
    void toXml(QXmlStreamWriter& writer) const;
    /// Reads the "condition" element the reader stands on; anything else is left alone.
    void fromXml(QXmlStreamReader& reader);

    static QJsonObject toQJsonObject(const MailRuleCondition& condition);
    QJsonObject toQJsonObject() const { return toQJsonObject(*this); }
    /// False for an empty object, which leaves the condition as it was.
    static bool fromQJsonObject(const QJsonObject& object, MailRuleCondition& condition);
    bool fromQJsonObject(const QJsonObject& object) { return fromQJsonObject(object, *this); }

private:
    qint64 m_id = InvalidId;
    qint64 m_mailRuleId = -1;
    QString m_name;
    ConditionOperator m_operator = ConditionOperator::None;
    QString m_text;
    QDateTime m_dateTime;
};
