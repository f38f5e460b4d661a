/*
 * Looks up, replaces, removes and compares mail rules in a hash of shared pointers, where the key
 * is the rule's name at the moment of storing. Adding and updating reject null and empty rules
 * with a warning, and the loops over the hash skip null entries. Since copies of the collection
 * share the rule objects, editing a held rule shows in every copy, while swapping an entry's
 * pointer changes this collection only.
 */
#include "Mail/Rules/MailRules.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>

MailRules::Rule MailRules::rule(const QString& name) const
{
    if (name.isEmpty()) {
        LibAssertion::warnInputArgument("name", "' is empty!");
        return {};
    }
    return at(name);
}

MailRules::Rule MailRules::take(const QString& name)
{
    if (name.isEmpty()) {
        LibAssertion::warnInputArgument("name", "' is empty!");
        return {};
    }
    return m_rules.take(name);
}

bool MailRules::setPriority(const QString& name, MailRule::Priority priority)
{
    // The local pointer is a copy, but it refers to the held object, so the new priority is also
    // seen through other copies of the collection.
    const Rule held = m_rules.value(name);
    if (!held) {
        qCritical().noquote() << "Current mail rule " << name << " not exists!";
        return false;
    }
    held->setPriority(priority);
    return true;
}

bool MailRules::tryUpdate(const Rule& rule)
{
    if (!rule || rule->isEmpty()) {
        LibAssertion::warnInputArgument("MailRule", "' is null!");
        return false;
    }
    if (rule->name().isEmpty()) {
        qWarning() << "Current rule name is empty!";
        return false;
    }
    auto it = m_rules.find(rule->name());
    if (it == m_rules.end()) {
        return false;
    }
    // Only the pointer is swapped: the previous object stays unchanged for whoever still holds it.
    it.value() = rule;
    return true;
}

void MailRules::add(const Rule& rule)
{
    if (!rule || rule->isEmpty()) {
        LibAssertion::warnInputArgument("MailRule", "' is null!");
        return;
    }
    if (m_rules.contains(rule->name())) {
        qWarning() << "Current rule already exists!";
        return;
    }
    m_rules.insert(rule->name(), rule);
}

void MailRules::update(const Rule& rule)
{
    if (!rule || rule->isEmpty()) {
        LibAssertion::warnInputArgument("rule", "' is null!");
        return;
    }
    if (!tryUpdate(rule)) {
        m_rules.insert(rule->name(), rule);
    }
}

int MailRules::removeBy(const Rule& rule)
{
    // Matching goes by name, so a different object with the same name is removed too.
    return rule ? removeBy(rule->name()) : 0;
}

int MailRules::removeBy(const QString& name)
{
    return m_rules.remove(name);
}

int MailRules::removeBy(Kestrune::Environment::ObjectState state)
{
    int removed = 0;
    for (auto it = m_rules.begin(); it != m_rules.end();) {
        if (it.value() && it.value()->objectState() == state) {
            // erase() returns the next entry, so the iterator advances only in the other branch;
            // advancing here as well would skip an entry.
            it = m_rules.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

QList<MailRules::Rule> MailRules::rulesWith(Kestrune::Environment::ObjectState state) const
{
    QList<Rule> found;
    for (auto it = m_rules.cbegin(); it != m_rules.cend(); ++it) {
        if (it.value() && it.value()->objectState() == state) {
            found.append(it.value());
        }
    }
    return found;
}

bool MailRules::equal(const MailRules& other) const
{
    if (m_rules.isEmpty() && other.m_rules.isEmpty()) {
        return true;
    }
    if (m_rules.size() != other.m_rules.size()) {
        return false;
    }
    for (auto it = m_rules.cbegin(); it != m_rules.cend(); ++it) {
        const auto found = other.m_rules.constFind(it.key());
        // Addresses are compared, not contents: two separate rule objects with identical fields
        // make the collections unequal. With equal sizes and unique keys, checking one direction
        // is enough.
        if (found == other.m_rules.cend() || found.value().data() != it.value().data()) {
            return false;
        }
    }
    return true;
}

QString MailRules::toQString() const
{
    QString text;
    for (const Rule& rule : m_rules) {
        if (rule) {
            text += rule->toQString() + QLatin1Char('\n');
        }
    }
    return text;
}
