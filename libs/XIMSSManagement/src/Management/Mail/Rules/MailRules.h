#pragma once

#include "Mail/Rules/MailRule.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

/// An account's mail rules keyed by name, at most one per name. Copies share the rule
/// objects; iteration follows the hash and carries no order. Operations that take a rule
/// treat a null pointer like an empty rule.
class MailRules
{
public:
    using Rule = QSharedPointer<MailRule>;

    void clear() { m_rules.clear(); }
    QHash<QString, Rule>& rules() { return m_rules; }
    const QHash<QString, Rule>& rules() const { return m_rules; }
    int size() const { return m_rules.size(); }
    bool isEmpty() const { return m_rules.isEmpty(); }
    QStringList mailRulesNames() const { return m_rules.keys(); }
    bool contains(const QString& name) const { return m_rules.contains(name); }
    /// The rule of that name, or null.
    Rule at(const QString& name) const { return m_rules.value(name); }
    /// As at(); an empty name is refused with a warning.
    Rule rule(const QString& name) const;
    /// Removes and returns the rule of that name (null when there is none).
    Rule take(const QString& name);
    /// Sets the priority of the held rule in place; false (critical) when there is none.
    bool setPriority(const QString& name, MailRule::Priority priority);
    /// Points the entry of the rule's name at @p rule; false when there is no such entry.
    bool tryUpdate(const Rule& rule);
    /// Stores the rule when its name is free; a taken name leaves the held rule (warning).
    void add(const Rule& rule);
    /// tryUpdate(), or else stores the rule under its name.
    void update(const Rule& rule);
    int removeBy(const Rule& rule);
    int removeBy(const QString& name);
    int removeBy(Kestrune::Environment::ObjectState state);
    QList<Rule> rulesWith(Kestrune::Environment::ObjectState state) const;

    /// The same names pointing at the very same rule objects.
    bool equal(const MailRules& other) const;
    bool operator==(const MailRules& other) const { return equal(other); }
    bool operator!=(const MailRules& other) const { return !equal(other); }

    QString toQString() const;

private:
    QHash<QString, Rule> m_rules;
};
