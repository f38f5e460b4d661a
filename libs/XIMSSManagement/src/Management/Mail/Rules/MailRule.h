#pragma once

#include "Mail/Rules/MailRuleAction.h"
#include "Mail/Rules/MailRuleCondition.h"
#include "Types/Agent/ObjectState.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtGlobal>

#include <array>

class QXmlStreamWriter;

/// One server mail rule of the account: its name (unique within the account), priority,
/// comment, and the ordered lists of its conditions and actions, held as shared pointers
/// (a copy of a rule shares them with its source). The object state says how far the rule
/// is in step with the server; it never counts in emptiness or equality.
///
/// Records never throw: a bad argument or input is reported as a Qt warning and the record
/// stays as it was (or keeps what was read up to the failure).
class MailRule
{
    Q_GADGET

public:
    enum class Priority : int {
        None = -1,
        Inactive = 0,
        _1 = 1,
        _2 = 2,
        _3 = 3,
        _4 = 4,
        _5 = 5,
        _6 = 6,
        _7 = 7,
        _8 = 8,
        _9 = 9,
        Highest = 10,
    };
    Q_ENUM(Priority)

    using Condition = QSharedPointer<MailRuleCondition>;
    using Action = QSharedPointer<MailRuleAction>;

    static constexpr qint64 InvalidId = -1;
    /// The priorities a user can choose, ascending (None is not among them).
    static const std::array<Priority, 11> allPriorities;

    explicit MailRule(const QString& name = QString(), Priority priority = Priority::None);
    virtual ~MailRule();

    MailRule(const MailRule&) = default;
    MailRule& operator=(const MailRule&) = default;

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }
    Priority priority() const { return m_priority; }
    void setPriority(Priority priority) { m_priority = priority; }
    Kestrune::Environment::ObjectState objectState() const { return m_objectState; }
    void setObjectState(Kestrune::Environment::ObjectState state) { m_objectState = state; }

    QList<Condition> conditions() const { return m_conditions; }
    void setConditions(const QList<Condition>& conditions) { m_conditions = conditions; }
    QList<Action> actions() const { return m_actions; }
    void setActions(const QList<Action>& actions) { m_actions = actions; }
    /// Appends; a null pointer is refused with a warning.
    void addCondition(const Condition& condition);
    void addAction(const Action& action);
    /// Gives every condition (action) the owning rule id, in place: holders of the same
    /// entries see it too.
    void setConditionsMailRuleId(qint64 id);
    void setActionsMailRuleId(qint64 id);

    /// No id, name, comment, priority, condition or action.
    bool isEmpty() const;
    /// Back to the empty state; the object state stays.
    void reset();

    /// Name, comment, priority, and the very same condition and action objects in order.
    bool equal(const MailRule& other) const;
    bool operator==(const MailRule& other) const { return equal(other); }
    bool operator!=(const MailRule& other) const { return !equal(other); }
    /// As equal() without the name.
    static bool equalWithoutName(const MailRule& a, const MailRule& b);

    /// The trimmed name is not empty and holds neither a backslash nor a double quote.
    static bool isNameValid(QString name);
    /// The name of the auto-reply rule, "#Vacation" (with case).
    static bool isAnsweringMachine(const QString& name);
    static bool isAnsweringMachine(const MailRule& rule) { return isAnsweringMachine(rule.name()); }
    bool isAnsweringMachine() const { return isAnsweringMachine(m_name); }
    static const QString AnsweringMachineName;

    /// The registered name of the value ("None", "_5", "Highest"); empty for other values.
    static QString toQString(Priority priority);
    /// A priority from a decimal number (no range test); None with a warning otherwise.
    static Priority fromQString(const QString& text);

    // Forms: the log text, the XIMSS XML element and the journal's JSON.

    QString toQString() const;
    /// The rule element under @p rootName with the request id @p id; empty on bad arguments.
    QString toXml(const QString& rootName, const QString& id) const;
    /// As above with the root name and id of the first start element of @p startElement.
    QString toXml(const QString& startElement) const;
    /// Fills the rule from the XML text of a "rule" element (reset first; an empty text
    /// leaves it as it was). A missing or bad name or priority stops the reading, keeping
    /// what was read.
    void fromXml(const QString& source);

    static QJsonObject toJsonObject(const MailRule& rule);
    QJsonObject toJsonObject() const { return toJsonObject(*this); }
    static QString toJson(const MailRule& rule);
    QString toJson() const { return toJson(*this); }
    /// Resets and fills; false for an empty object.
    static bool fromJsonObject(const QJsonObject& object, MailRule& rule);
    bool fromJsonObject(const QJsonObject& object) { return fromJsonObject(object, *this); }
    /// False (rule untouched) for text that is not JSON, else as fromJsonObject().
    static bool fromJson(const QString& text, MailRule& rule);
    bool fromJson(const QString& text) { return fromJson(text, *this); }

private:
    QString toXmlHelper(const QString& rootName, const QString& id) const;

    qint64 m_id = InvalidId;
    QString m_name;
    QString m_comment;
    Priority m_priority = Priority::None;
    QList<Condition> m_conditions;
    QList<Action> m_actions;
    Kestrune::Environment::ObjectState m_objectState = Kestrune::Environment::osNone;
};

Q_DECLARE_METATYPE(QSharedPointer<MailRule>)
