/*
 * Holds one mail rule in memory and converts it to and from the server's XML and JSON, and to a
 * readable text. Conditions and actions are lists of shared pointers, so a copied rule shares its
 * entries, and comparing rules compares those pointers. The XML and JSON readers reset the rule
 * before filling it, and both toXml forms end in toXmlHelper. Bad input is logged or shows as an
 * empty or false result, not as an exception.
 */
#include "Mail/Rules/MailRule.h"

#include "Mail/Rules/MailRuleForms_p.h"

#include "LibAssertion/ArgumentWarning.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Priority::None is left out: it marks a rule without a priority, the state reset() leaves. The
// array's size is fixed at 11; with fewer values listed, the remaining slots would silently be
// zero.
const std::array<MailRule::Priority, 11> MailRule::allPriorities { Priority::Inactive, Priority::_1, Priority::_2,
    Priority::_3, Priority::_4, Priority::_5, Priority::_6, Priority::_7, Priority::_8, Priority::_9,
    Priority::Highest };

const QString MailRule::AnsweringMachineName = QStringLiteral("#Vacation");

namespace {

// Compares addresses in list order, not contents. Copies of a rule that still share their entries
// match, while entries parsed separately from the same XML do not, nor do the same entries in
// another order.
template <class Entry>
bool sameEntries(const QList<QSharedPointer<Entry>>& a, const QList<QSharedPointer<Entry>>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).data() != b.at(i).data()) {
            return false;
        }
    }
    return true;
}

} // namespace

MailRule::MailRule(const QString& name, Priority priority)
    : m_name(name)
    , m_priority(priority)
{
}

MailRule::~MailRule() = default;

void MailRule::addCondition(const Condition& condition)
{
    if (!condition) {
        LibAssertion::warnInputArgument("value", "' is null!");
        return;
    }
    m_conditions.append(condition);
}

void MailRule::addAction(const Action& action)
{
    if (!action) {
        LibAssertion::warnInputArgument("value", "' is null!");
        return;
    }
    m_actions.append(action);
}

// The id is written into the shared entries, so every rule that holds the same pointers sees it.
// The rule's own m_id is not changed here.
void MailRule::setConditionsMailRuleId(qint64 id)
{
    for (const Condition& condition : qAsConst(m_conditions)) {
        if (condition) {
            condition->setMailRuleId(id);
        }
    }
}

void MailRule::setActionsMailRuleId(qint64 id)
{
    for (const Action& action : qAsConst(m_actions)) {
        if (action) {
            action->setMailRuleId(id);
        }
    }
}

bool MailRule::isEmpty() const
{
    // Every field has to be at its reset value, so a rule with nothing but a name already counts
    // as filled.
    return m_id == InvalidId && m_name.isEmpty() && m_comment.isEmpty() && m_priority == Priority::None
        && m_conditions.isEmpty() && m_actions.isEmpty();
}

void MailRule::reset()
{
    m_id = InvalidId;
    m_name.clear();
    m_comment.clear();
    m_priority = Priority::None;
    m_conditions.clear();
    m_actions.clear();
}

bool MailRule::equal(const MailRule& other) const
{
    return m_name == other.m_name && equalWithoutName(*this, other);
}

bool MailRule::equalWithoutName(const MailRule& a, const MailRule& b)
{
    return a.m_comment == b.m_comment && a.m_priority == b.m_priority && sameEntries(a.m_actions, b.m_actions)
        && sameEntries(a.m_conditions, b.m_conditions);
}

bool MailRule::isNameValid(QString name)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\\"]"));
    // The parameter is a copy, so the caller's text keeps its outer spaces. A name of spaces alone
    // fails, and backslash and double quote are the two characters refused.
    name = name.trimmed();
    return !name.isEmpty() && !name.contains(forbidden);
}

bool MailRule::isAnsweringMachine(const QString& name)
{
    return name == AnsweringMachineName;
}

QString MailRule::toQString(Priority priority)
{
    const char* key = QMetaEnum::fromType<Priority>().valueToKey(static_cast<int>(priority));
    // valueToKey gives null for a number the enum does not define, and the result is then an empty
    // string.
    return key ? QString::fromLatin1(key) : QString();
}

// Reads a decimal number, not the key name that toQString(Priority) returns: "2" gives priority 2,
// and text that is not an int gives None.
MailRule::Priority MailRule::fromQString(const QString& text)
{
    if (text.isEmpty()) {
        LibAssertion::warnInputArgument("source", "' is empty!");
        return Priority::None;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        qWarning() << "Convert from '"
                   << "QString"
                   << "' to 'int' failed";
        return Priority::None;
    }
    return static_cast<Priority>(value);
}

QString MailRule::toQString() const
{
    // The four values go in through one arg() call, so a "%1" inside a rule's name or comment is
    // kept as text and not replaced.
    QString text = QStringLiteral("Id:       %1\nName:     %2\nComment:  %3\nPriority: %4\n")
                       .arg(QString::number(m_id), m_name, m_comment, toQString(m_priority));
    if (!m_conditions.isEmpty()) {
        text += QStringLiteral("Conditions\n");
        for (const Condition& condition : m_conditions) {
            if (condition) {
                text += condition->toQString() + QLatin1Char('\n');
            }
        }
    }
    if (!m_actions.isEmpty()) {
        text += QStringLiteral("Actions\n");
        for (const Action& action : m_actions) {
            if (action) {
                text += action->toQString() + QLatin1Char('\n');
            }
        }
    }
    return text;
}

QString MailRule::toXml(const QString& rootName, const QString& id) const
{
    return toXmlHelper(rootName, id);
}

QString MailRule::toXmlHelper(const QString& rootName, const QString& id) const
{
    if (rootName.isEmpty()) {
        qWarning() << "Input agument '"
                   << "rootName"
                   << "' is empty!";
        return QString();
    }
    if (id.isEmpty()) {
        qWarning() << "Input agument '"
                   << "id"
                   << "' is empty!";
        return QString();
    }
    QString xml;
    QXmlStreamWriter writer(&xml);
    // Attributes must be written before any child element, as the writer closes the start tag at
    // the first child. It also escapes the name and the comment.
    writer.writeStartElement(rootName);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("mailIn"));
    writer.writeAttribute(QStringLiteral("name"), m_name);
    writer.writeAttribute(QStringLiteral("priority"), QString::number(static_cast<int>(m_priority)));
    if (!m_comment.isEmpty()) {
        writer.writeTextElement(QStringLiteral("comment"), m_comment);
    }
    for (const Condition& condition : m_conditions) {
        // A null or empty entry is skipped with a warning, and the rest of the rule is still
        // written.
        if (!condition || condition->isEmpty()) {
            qWarning() << "Current condition is null!";
            continue;
        }
        condition->toXml(writer);
    }
    for (const Action& action : m_actions) {
        if (!action || action->isEmpty()) {
            qWarning() << "Current action is null!";
            continue;
        }
        action->toXml(writer);
    }
    writer.writeEndElement();
    return xml;
}

QString MailRule::toXml(const QString& startElement) const
{
    if (startElement.isEmpty()) {
        qWarning() << "Input agument '"
                   << "startElement"
                   << "' is empty!";
        return QString();
    }
    QXmlStreamReader reader(startElement);
    // Only the start tag is needed: a ruleSet tag with id 7 gives the root name "ruleSet" and the
    // id "7", even if the element is never closed. What follows the tag is not read.
    if (!reader.readNextStartElement()) {
        qWarning() << "Read next start element failed!";
        return QString();
    }
    const QString rootName = reader.name().toString();
    if (rootName.isEmpty()) {
        qWarning() << "Read root name from '"
                   << "startElement"
                   << "' failed!";
        return QString();
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(QLatin1String("id"))) {
        qWarning() << "Attribute with name '"
                   << "id"
                   << "' not found!";
        return QString();
    }
    const QString id = attributes.value(QLatin1String("id")).toString();
    if (id.isEmpty()) {
        qWarning() << "Get attribute value with name '"
                   << "id"
                   << "' failed!";
        return QString();
    }
    return toXmlHelper(rootName, id);
}

void MailRule::fromXml(const QString& source)
{
    // This check comes before reset(), so an empty source leaves the rule as it was, while any
    // other text replaces it.
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument("source", "' is empty!");
        return;
    }
    reset();
    QXmlStreamReader reader(source);
    // Elements are matched by name and not by position, so a rule inside a wrapping element is
    // found too. A parse error also makes atEnd() true and so ends the loop.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        if (reader.name() == QLatin1String("rule")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (!attributes.hasAttribute(QLatin1String("name"))) {
                qWarning() << "Attribute with name '" << QStringLiteral("name") << "' not found!";
                return;
            }
            const QString name = attributes.value(QLatin1String("name")).toString();
            if (name.isEmpty()) {
                qWarning() << "Attribute '" << QStringLiteral("name") << "' value is empty!";
                return;
            }
            // The name is stored before the priority is checked, so a return below leaves the name
            // set and the priority at None.
            m_name = name;
            if (!attributes.hasAttribute(QLatin1String("priority"))) {
                qWarning() << "Attribute with name '" << QStringLiteral("priority") << "' not found!";
                return;
            }
            bool ok = false;
            const int priority = attributes.value(QLatin1String("priority")).toInt(&ok);
            if (!ok) {
                qWarning() << "Attribute '" << QStringLiteral("priority") << "' value is not 'int' type!";
                return;
            }
            m_priority = static_cast<Priority>(priority);
        } else if (reader.name() == QLatin1String("condition")) {
            // The entry reads itself from the same reader; one that is still empty afterwards is
            // dropped, and reading goes on.
            auto condition = Condition::create();
            condition->fromXml(reader);
            if (condition->isEmpty()) {
                qWarning() << "Read mail rule condition from xml failed!";
            } else {
                m_conditions.append(condition);
            }
        } else if (reader.name() == QLatin1String("action")) {
            auto action = Action::create();
            action->fromXml(reader);
            if (action->isEmpty()) {
                qWarning() << "Read mail action from xml failed!";
            } else {
                m_actions.append(action);
            }
        } else if (reader.name() == QLatin1String("comment")) {
            // Text inside nested elements is included, and the reader then stands at the comment's
            // end tag. A second comment element would replace the first.
            m_comment = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // What was read before the error stays in the rule, so a truncated text can leave it with part
    // of its entries.
    if (reader.hasError()) {
        qWarning().noquote() << QString("Read xml failed with error '" + reader.errorString() + "'!");
    }
}

QJsonObject MailRule::toJsonObject(const MailRule& rule)
{
    QJsonArray conditions;
    for (const Condition& condition : rule.m_conditions) {
        if (condition) {
            conditions.append(condition->toQJsonObject());
        }
    }
    QJsonArray actions;
    for (const Action& action : rule.m_actions) {
        if (action) {
            actions.append(action->toQJsonObject());
        }
    }
    return QJsonObject {
        { QStringLiteral("Id"), rule.m_id },
        { QStringLiteral("Name"), rule.m_name },
        { QStringLiteral("Comment"), rule.m_comment },
        { QStringLiteral("Priority"), static_cast<int>(rule.m_priority) },
        { QStringLiteral("Conditions"), conditions },
        { QStringLiteral("Actions"), actions },
    };
}

QString MailRule::toJson(const MailRule& rule)
{
    return QString::fromUtf8(QJsonDocument(toJsonObject(rule)).toJson(QJsonDocument::Indented));
}

bool MailRule::fromJsonObject(const QJsonObject& object, MailRule& rule)
{
    // The reset comes first, so a false result leaves the rule empty and not with its old
    // contents.
    rule.reset();
    if (object.isEmpty()) {
        return false;
    }
    rule.m_id = MailRuleForms::idFrom(object, QStringLiteral("Id"));
    rule.m_name = object.value(QStringLiteral("Name")).toString();
    rule.m_comment = object.value(QStringLiteral("Comment")).toString();
    // A missing or non-numeric priority becomes -1, which keeps it apart from 0, the priority of
    // an inactive rule.
    rule.m_priority = static_cast<Priority>(object.value(QStringLiteral("Priority")).toInt(-1));
    QList<Condition> conditions;
    for (const QJsonValue& value : object.value(QStringLiteral("Conditions")).toArray()) {
        // Each array element gives one entry, in order; a value that is not an object is read as
        // an empty object.
        auto condition = Condition::create();
        condition->fromQJsonObject(value.toObject());
        conditions.append(condition);
    }
    QList<Action> actions;
    for (const QJsonValue& value : object.value(QStringLiteral("Actions")).toArray()) {
        auto action = Action::create();
        action->fromQJsonObject(value.toObject());
        actions.append(action);
    }
    rule.m_conditions = conditions;
    rule.m_actions = actions;
    return true;
}

bool MailRule::fromJson(const QString& text, MailRule& rule)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // This returns before the rule is touched, so after a parse error it keeps its old contents.
    if (error.error != QJsonParseError::NoError) {
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Parse error at {}:{}", error.offset,
            error.errorString());
        return false;
    }
    // For a JSON array at the top level, object() is empty, so the rule is reset and the result is
    // false.
    return fromJsonObject(document.object(), rule);
}
