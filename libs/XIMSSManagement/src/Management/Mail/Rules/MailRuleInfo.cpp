/*
 * Holds the fixed tables of operators, condition kinds and action kinds that mail rules are built
 * from, and answers lookups in them. Each table is built once, on the first call of its all(), and
 * the lookups by name or code return a copy of the matching entry or a default-constructed one.
 * The names are the keys shared with the server; the display names are their translations. Names
 * the server reports can be compared with the tables to find kinds not listed here, and an action
 * entry read from XML is completed from its table.
 */
#include "Mail/Rules/MailRuleInfo.h"

#include "Types/Agent/XIMSSKnownValues.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaEnum>
#include <QXmlStreamReader>

namespace {

// Linear search with a caller-supplied key getter, shared by the three tables. The first match
// wins, so keys must be unique within a table. A miss yields a default-constructed entry, not an
// error, and callers have to test for it.
template <class Entry, class Key, class KeyOf>
Entry findBy(const QList<Entry>& table, const Key& key, KeyOf keyOf)
{
    for (const Entry& entry : table) {
        if (keyOf(entry) == key)
            return entry;
    }
    return Entry();
}

// Works for any entry type with a name() method and keeps the table's order.
template <class Entry>
QStringList namesOf(const QList<Entry>& table)
{
    QStringList names;
    names.reserve(table.size());
    for (const Entry& entry : table)
        names.append(entry.name());
    return names;
}

// The result follows the server's order, and the comparison is exact, with case: "subject" counts
// as missing although the table has "Subject". A name the server lists twice appears twice.
QStringList namesMissingFrom(const QStringList& serverNames, const QStringList& tableNames)
{
    QStringList missing;
    for (const QString& name : serverNames) {
        if (!tableNames.contains(name))
            missing.append(name);
    }
    return missing;
}

} // namespace

// ConditionOperatorInfo

ConditionOperatorInfo::ConditionOperatorInfo(const QString& name, ConditionOperator code, const QString& displayName)
    : m_name(name)
    , m_operator(code)
    , m_displayName(displayName)
{
}

QList<ConditionOperatorInfo> ConditionOperatorInfo::all()
{
    // The lambda runs on the first call only, so the titles are in the language active at that
    // moment; translators have to be installed before then. The untranslated first column is what
    // the XML form writes and matches.
    static const QList<ConditionOperatorInfo> table = [] {
        const auto title = [](const char* text) { return QCoreApplication::translate("ConditionOperatorInfo", text); };
        return QList<ConditionOperatorInfo> {
            { QStringLiteral("is"), ConditionOperator::Is, title("is") },
            { QStringLiteral("is not"), ConditionOperator::IsNot, title("is not") },
            { QStringLiteral("in"), ConditionOperator::In, title("in") },
            { QStringLiteral("not in"), ConditionOperator::NotIn, title("not in") },
            { QStringLiteral("less than"), ConditionOperator::LessThan, title("less than") },
            { QStringLiteral("greater than"), ConditionOperator::GreaterThan, title("greater than") },
        };
    }();
    return table;
}

ConditionOperatorInfo ConditionOperatorInfo::conditionOperatorInfoBy(const QString& name)
{
    if (name.isEmpty())
        return {};
    return findBy(all(), name, [](const ConditionOperatorInfo& entry) { return entry.name(); });
}

// Expects a single operator. The search compares for equality with one table code at a time, so a
// combination of flags would match nothing.
ConditionOperatorInfo ConditionOperatorInfo::conditionOperatorInfoBy(ConditionOperator code)
{
    if (code == ConditionOperator::None)
        return {};
    return findBy(all(), code, [](const ConditionOperatorInfo& entry) { return entry.conditionOperator(); });
}

// The sets build on one another: IsIsNot() gives two operators, IsIsNotInNotIn() adds two more,
// and this adds the two comparisons, six in all. An operator added to the base set therefore
// spreads to the others.
ConditionOperators ConditionOperatorInfo::allOperators()
{
    return IsIsNotInNotIn() | ConditionOperator::LessThan | ConditionOperator::GreaterThan;
}

ConditionOperators ConditionOperatorInfo::IsIsNotInNotIn()
{
    return IsIsNot() | ConditionOperator::In | ConditionOperator::NotIn;
}

ConditionOperators ConditionOperatorInfo::IsIsNotLessThanGreaterThan()
{
    return IsIsNot() | ConditionOperator::LessThan | ConditionOperator::GreaterThan;
}

ConditionOperators ConditionOperatorInfo::IsIsNot()
{
    // Converting the first operand to the flag type makes the expression a union of flags, as the
    // return type needs.
    return ConditionOperators(ConditionOperator::Is) | ConditionOperator::IsNot;
}

bool ConditionOperatorInfo::isNull() const
{
    // All three fields are tested, which tells a failed lookup from an entry that merely lacks a
    // title.
    return m_name.isEmpty() && m_operator == ConditionOperator::None && m_displayName.isEmpty();
}

// MailRuleConditionInfo

MailRuleConditionInfo::MailRuleConditionInfo(
    const QString& name, const QString& displayName, ValueType valueType, ConditionOperators operators, bool hasText)
    : m_name(name)
    , m_displayName(displayName)
    , m_valueType(valueType)
    , m_operators(operators)
    , m_hasText(hasText)
{
}

MailRuleConditionInfo::MailRuleConditionInfo(
    const QString& name, const QString& displayName, ValueType valueType, ConditionOperators operators)
    : MailRuleConditionInfo(name, displayName, valueType, operators, true)
{
}

// The shorthand for an ordinary text condition: a string value, the four operators without
// comparisons, and an argument.
MailRuleConditionInfo::MailRuleConditionInfo(const QString& name, const QString& displayName)
    : MailRuleConditionInfo(name, displayName, String, ConditionOperatorInfo::IsIsNotInNotIn(), true)
{
}

QList<MailRuleConditionInfo> MailRuleConditionInfo::all()
{
    // Built once like the operator table, so the same rule about installed translators applies. It
    // ends up with 26 entries: 20 from the loop and six added singly.
    static const QList<MailRuleConditionInfo> table = [] {
        QList<MailRuleConditionInfo> list;
        // One literal serves as the server's key and as the source text of the translation.
        // Rewording it for display would break the lookup by name.
        const auto add = [&list](const char* name, ValueType type, ConditionOperators operators, bool hasText) {
            list.append(MailRuleConditionInfo(QString::fromLatin1(name),
                QCoreApplication::translate("MailRuleConditionInfo", name), type, operators, hasText));
        };
        const ConditionOperators text = ConditionOperatorInfo::IsIsNotInNotIn();
        const ConditionOperators ordered = ConditionOperatorInfo::IsIsNotLessThanGreaterThan();
        // These kinds share the same type and operators, so a new kind of that sort needs only its
        // name in this list.
        for (const char* name : { "Subject", "From", "Sender", "To", "Cc", "Reply-To", "Any To or Cc", "Each To or Cc",
                 "Return-Path", "'From' Name", "Message-ID", "Header Field", "Any Recipient", "Each Recipient",
                 "Source", "Security", "Submit Address", "Current Day", "Preference", "FreeBusy" })
            add(name, String, text, true);
        add("Message Size", String, ordered, true);
        add("Current Date", DateTime, ordered, true);
        add("Time Of Day", DateTime, ordered, true);
        add("Existing Mailbox", String, ConditionOperatorInfo::IsIsNot(), true);
        // The one condition without an argument: it takes the single operator "is" and has its
        // text flag off.
        add("Human Generated", String, ConditionOperator::Is, false);
        add("Calendar Method", String, ConditionOperatorInfo::allOperators(), true);
        return list;
    }();
    return table;
}

QStringList MailRuleConditionInfo::allNames()
{
    return namesOf(all());
}

MailRuleConditionInfo MailRuleConditionInfo::conditionInfoBy(const QString& name)
{
    if (name.isEmpty())
        return {};
    return findBy(all(), name, [](const MailRuleConditionInfo& entry) { return entry.name(); });
}

QStringList MailRuleConditionInfo::newMailRuleConditions(const XIMSS::XIMSSKnownValues& values)
{
    // Useful for spotting kinds a server offers that the table does not describe yet; an empty
    // result means that every reported name is known.
    return namesMissingFrom(values.mailRuleConditions(), allNames());
}

bool MailRuleConditionInfo::isNull() const
{
    return m_name.isEmpty() && !m_operators && m_valueType == Undefined && m_displayName.isEmpty();
}

bool MailRuleConditionInfo::equal(const MailRuleConditionInfo& other) const
{
    return m_name == other.m_name && m_operators == other.m_operators && m_valueType == other.m_valueType
        && m_displayName == other.m_displayName;
}

// MailRuleActionInfo

MailRuleActionInfo::MailRuleActionInfo(
    const QString& name, const QString& allowedSet, ValueType valueType, const QString& displayName)
    : m_name(name)
    , m_allowedSet(allowedSet)
    , m_valueType(valueType)
    , m_displayName(displayName)
{
}

MailRuleActionInfo::MailRuleActionInfo(const QString& name, const QString& allowedSet, ValueType valueType)
    : MailRuleActionInfo(name, allowedSet, valueType, QString())
{
}

MailRuleActionInfo::MailRuleActionInfo(const QString& name, const QString& allowedSet)
    : MailRuleActionInfo(name, allowedSet, ValueType::Empty, QString())
{
}

// The order of the entries is the order in which the name lists and the filtered lists below
// return them. Each entry's set is the lowest permission level that allows the action.
QList<MailRuleActionInfo> MailRuleActionInfo::all()
{
    static const QList<MailRuleActionInfo> table = [] {
        QList<MailRuleActionInfo> list;
        // The title defaults to the name. "FingerNotify" passes its own, so it is looked up as
        // "FingerNotify" but shown as the translation of "Finger Notify".
        const auto add = [&list](const char* name, ValueType type, const char* set, const char* title = nullptr) {
            list.append(MailRuleActionInfo(QString::fromLatin1(name), QString::fromLatin1(set), type,
                QCoreApplication::translate("MailRuleActionInfo", title ? title : name)));
        };
        const char* filter = "Filter Only";
        const char* allButExec = "All But Exec";
        const char* any = "Any";
        add("Store in", ValueType::Mailbox, filter);
        add("Mark", ValueType::Text, filter);
        add("Add Header", ValueType::Text, filter);
        add("Tag Subject", ValueType::Text, filter);
        add("Reject with", ValueType::Text, filter);
        add("Discard", ValueType::Empty, filter);
        add("Stop Processing", ValueType::Empty, filter);
        add("Remember 'From' in", ValueType::Text, filter);
        add("Accept Request", ValueType::Text, filter);
        add("Accept Reply", ValueType::Text, filter);
        add("Store Encrypted in", ValueType::Mailbox, filter);
        add("CopyAttachments", ValueType::Text, filter);
        for (const char* name : { "Redirect to", "Forward to", "Mirror to", "Reply with", "Reply to All with",
                 "React with", "SendIM", "SendPush" })
            add(name, ValueType::Text, allButExec);
        add("SendURL", ValueType::Text, any);
        add("Execute", ValueType::Text, any);
        add("FingerNotify", ValueType::Text, any, "Finger Notify");
        return list;
    }();
    return table;
}

QStringList MailRuleActionInfo::allNames()
{
    return namesOf(all());
}

MailRuleActionInfo MailRuleActionInfo::mailRuleActionInfoBy(const QString& name)
{
    if (name.isEmpty())
        return {};
    return findBy(all(), name, [](const MailRuleActionInfo& entry) { return entry.name(); });
}

// The order is essential: it runs from the narrowest permission to the widest, and
// allMailRuleActionInfosBy() treats a position in this list as a level. The spelling has to match
// the sets given in the action table.
QStringList MailRuleActionInfo::allAllowedSets()
{
    return { QStringLiteral("No"), QStringLiteral("Filter Only"), QStringLiteral("All But Exec"),
        QStringLiteral("Any") };
}

// Returns the actions open to an account with the permission level given. "No" gives none, since
// no entry carries that set; "Filter Only" gives 12 actions, "All But Exec" those and 8 more, 20
// in all, and "Any" the full 23.
QList<MailRuleActionInfo> MailRuleActionInfo::allMailRuleActionInfosBy(const QString& set)
{
    const QStringList sets = allAllowedSets();
    const int position = sets.indexOf(set);
    // An unknown level grants nothing instead of falling back to a default.
    if (position < 0)
        return {};
    if (position == sets.size() - 1)
        return all();
    // Keeps the level itself and those before it: "All But Exec" stands at position 2, so three
    // names are taken, "No", "Filter Only" and "All But Exec".
    const QStringList permitted = sets.mid(0, position + 1);
    QList<MailRuleActionInfo> actions;
    for (const MailRuleActionInfo& entry : all()) {
        if (permitted.contains(entry.allowedSet()))
            actions.append(entry);
    }
    return actions;
}

QStringList MailRuleActionInfo::allMailRuleActionInfoNamesBy(const QString& set)
{
    return namesOf(allMailRuleActionInfosBy(set));
}

QStringList MailRuleActionInfo::newMailRuleActions(const XIMSS::XIMSSKnownValues& values)
{
    // The server's values come as entries, so they are reduced to names first; a differing allowed
    // set alone does not make an action new.
    return namesMissingFrom(namesOf(values.mailRuleActions()), allNames());
}

QString MailRuleActionInfo::toQString(ValueType type)
{
    // valueToKey() returns null for a number that is not registered, and fromLatin1() turns that
    // into an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<ValueType>().valueToKey(static_cast<int>(type)));
}

// The reverse of toQString(ValueType), matching the registered key with case. Unknown text gives
// Empty, the same result as empty text, so a caller cannot tell the two apart.
MailRuleActionInfo::ValueType MailRuleActionInfo::fromQString(const QString& text)
{
    if (text.isEmpty())
        return ValueType::Empty;
    bool ok = false;
    const int value = QMetaEnum::fromType<ValueType>().keyToValue(text.toLatin1().constData(), &ok);
    return ok ? static_cast<ValueType>(value) : ValueType::Empty;
}

// Takes the attributes of the start element the reader stands on and does not move the reader. An
// absent attribute leaves its field at the default set by the reset.
void MailRuleActionInfo::fromXML(QXmlStreamReader& reader)
{
    reset();
    const QXmlStreamAttributes attributes = reader.attributes();
    if (attributes.hasAttribute(QLatin1String("name")))
        m_name = attributes.value(QLatin1String("name")).toString();
    if (attributes.hasAttribute(QLatin1String("allowedSet")))
        m_allowedSet = attributes.value(QLatin1String("allowedSet")).toString();
    // Must come after the name is read, since the name is the key for the rest.
    updateByName();
}

// Fills in what the server does not send. The allowed set is deliberately left untouched by the
// table, so the server's own value stays in force even where the table lists another.
void MailRuleActionInfo::updateByName()
{
    const MailRuleActionInfo known = mailRuleActionInfoBy(m_name);
    // An action the table does not know is kept with its name and allowed set and merely logged;
    // its value type and display name stay as they were.
    if (known.isNull()) {
        qInfo().noquote()
            << QStringLiteral("New mail rule action with name '%1' and allowed set '%2'!").arg(m_name, m_allowedSet);
        return;
    }
    m_valueType = known.valueType();
    m_displayName = known.displayName();
}

QString MailRuleActionInfo::toQString() const
{
    return QStringList { QStringLiteral("Name:              %1").arg(m_name),
        QStringLiteral("Allowed set:       %1").arg(m_allowedSet),
        QStringLiteral("Action value type: %1").arg(toQString(m_valueType)),
        QStringLiteral("Display name:      %1").arg(m_displayName) }
        .join(QLatin1Char('\n'));
}

bool MailRuleActionInfo::isNull() const
{
    // The Empty type is not enough by itself, because real entries such as "Discard" have it too;
    // the texts have to be empty as well.
    return m_name.isEmpty() && m_allowedSet.isEmpty() && m_valueType == ValueType::Empty && m_displayName.isEmpty();
}

// Assigning a default-constructed object covers fields added later without a change here.
void MailRuleActionInfo::reset()
{
    *this = MailRuleActionInfo();
}

bool MailRuleActionInfo::equal(const MailRuleActionInfo& other) const
{
    // The allowed set and display name count, so an entry read from the server can differ from the
    // table's entry of the same name.
    return m_name == other.m_name && m_allowedSet == other.m_allowedSet && m_valueType == other.m_valueType
        && m_displayName == other.m_displayName;
}
