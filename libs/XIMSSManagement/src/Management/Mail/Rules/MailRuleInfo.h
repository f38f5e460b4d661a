#pragma once

// The catalogues of what a server mail rule may contain: the condition operators, the
// conditions and the actions. Each entry pairs the wire name of the rule XML with a
// translated title and says what value it takes; actions also say which permission set
// they belong to. The tables are fixed; the server's own lists are compared with them.

#include <QFlags>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

class QXmlStreamReader;

namespace XIMSS {
class XIMSSKnownValues;
}

/// The operator codes, one bit each; 0 is no operator.
enum class ConditionOperator : int {
    None = 0,
    Is = 1,
    IsNot = 2,
    In = 4,
    NotIn = 8,
    LessThan = 16,
    GreaterThan = 32,
};
Q_DECLARE_FLAGS(ConditionOperators, ConditionOperator)
Q_DECLARE_OPERATORS_FOR_FLAGS(ConditionOperators)

/// One condition operator: wire name, code and title.
class ConditionOperatorInfo
{
public:
    ConditionOperatorInfo() = default;
    ConditionOperatorInfo(const QString& name, ConditionOperator code, const QString& displayName);

    /// The six operators in code order.
    static QList<ConditionOperatorInfo> all();
    /// The entry of that wire name (with case), or the empty entry.
    static ConditionOperatorInfo conditionOperatorInfoBy(const QString& name);
    /// The entry of that single code, or the empty entry (also for 0 and combinations).
    static ConditionOperatorInfo conditionOperatorInfoBy(ConditionOperator code);

    static ConditionOperators allOperators();
    static ConditionOperators IsIsNotInNotIn();
    static ConditionOperators IsIsNotLessThanGreaterThan();
    static ConditionOperators IsIsNot();

    QString name() const { return m_name; }
    ConditionOperator conditionOperator() const { return m_operator; }
    QString displayName() const { return m_displayName; }
    bool isNull() const;

private:
    QString m_name;
    ConditionOperator m_operator = ConditionOperator::None;
    QString m_displayName;
};

/// One condition a rule may test.
class MailRuleConditionInfo
{
public:
    enum ValueType {
        Undefined = 0,
        String = 1,
        DateTime = 2,
    };

    MailRuleConditionInfo() = default;
    MailRuleConditionInfo(const QString& name, const QString& displayName, ValueType valueType,
        ConditionOperators operators, bool hasText);
    MailRuleConditionInfo(
        const QString& name, const QString& displayName, ValueType valueType, ConditionOperators operators);
    MailRuleConditionInfo(const QString& name, const QString& displayName);

    /// The 26 conditions in table order.
    static QList<MailRuleConditionInfo> all();
    static QStringList allNames();
    /// The entry of that wire name (with case), or the empty entry.
    static MailRuleConditionInfo conditionInfoBy(const QString& name);
    /// The server's condition names that the table lacks, in the server's order.
    static QStringList newMailRuleConditions(const XIMSS::XIMSSKnownValues& values);

    QString name() const { return m_name; }
    QString displayName() const { return m_displayName; }
    ValueType valueType() const { return m_valueType; }
    ConditionOperators supportedOperators() const { return m_operators; }
    /// Whether the condition takes a value that the user types.
    bool hasText() const { return m_hasText; }
    /// Name, operators, value type and title all empty (hasText is not looked at).
    bool isNull() const;
    /// Compares name, operators, value type and title (not hasText).
    bool equal(const MailRuleConditionInfo& other) const;
    bool operator==(const MailRuleConditionInfo& other) const { return equal(other); }
    bool operator!=(const MailRuleConditionInfo& other) const { return !equal(other); }

private:
    QString m_name;
    QString m_displayName;
    ValueType m_valueType = Undefined;
    ConditionOperators m_operators;
    bool m_hasText = true;
};

/// One action a rule may take, with the permission set it belongs to.
class MailRuleActionInfo
{
    Q_GADGET

public:
    enum class ValueType {
        Text = 0,
        Mailbox = 1,
        Empty = 2,
    };
    Q_ENUM(ValueType)

    MailRuleActionInfo() = default;
    MailRuleActionInfo(const QString& name, const QString& allowedSet, ValueType valueType, const QString& displayName);
    MailRuleActionInfo(const QString& name, const QString& allowedSet, ValueType valueType);
    MailRuleActionInfo(const QString& name, const QString& allowedSet);

    /// The 23 actions in table order.
    static QList<MailRuleActionInfo> all();
    static QStringList allNames();
    /// The entry of that wire name (with case), or the empty entry.
    static MailRuleActionInfo mailRuleActionInfoBy(const QString& name);
    /// "No", "Filter Only", "All But Exec", "Any": from the most restrictive up.
    static QStringList allAllowedSets();
    /// The table entries that @p set permits (its own and those of the sets before it).
    static QList<MailRuleActionInfo> allMailRuleActionInfosBy(const QString& set);
    static QStringList allMailRuleActionInfoNamesBy(const QString& set);
    /// The names of the server's actions that the table lacks, in the server's order.
    static QStringList newMailRuleActions(const XIMSS::XIMSSKnownValues& values);

    /// The enumeration key ("Text", "Mailbox", "Empty"); empty for any other value.
    static QString toQString(ValueType type);
    /// The value of a key text; Empty for an empty text or one that is no key.
    static ValueType fromQString(const QString& text);

    /// Fills the entry from the current "mailRuleAction" element of a known-values reply.
    void fromXML(QXmlStreamReader& reader);
    /// Takes the value type and title of the table entry of the same name.
    void updateByName();
    /// Four lines for the log: name, allowed set, value type, title.
    QString toQString() const;

    QString name() const { return m_name; }
    QString allowedSet() const { return m_allowedSet; }
    ValueType valueType() const { return m_valueType; }
    QString displayName() const { return m_displayName; }
    bool isNull() const;
    void reset();
    bool equal(const MailRuleActionInfo& other) const;
    bool operator==(const MailRuleActionInfo& other) const { return equal(other); }
    bool operator!=(const MailRuleActionInfo& other) const { return !equal(other); }

private:
    QString m_name;
    QString m_allowedSet;
    ValueType m_valueType = ValueType::Empty;
    QString m_displayName;
};

Q_DECLARE_METATYPE(MailRuleActionInfo)
