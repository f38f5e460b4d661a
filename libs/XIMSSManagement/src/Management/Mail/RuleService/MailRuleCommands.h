#pragma once

// The five rule commands and the JSON of their journal parameters. Every send writes the
// parameters and reads them back into the command first, so that what is sent is exactly
// what a replay would send.

#include "Mail/RuleService/MailRuleCommand.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class Transaction;

/// "MailRuleAdd": stores its rule on the server; the parameter is the rule's JSON.
class MailRuleAdd : public MailRuleCommand
{
    Q_OBJECT

public:
    using MailRuleCommand::MailRuleCommand;

    QSharedPointer<MailRule> rule() const { return m_rule; }
    void setRule(QSharedPointer<MailRule> rule) { m_rule = std::move(rule); }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("MailRuleAdd"); }
    QString params() const override;

private:
    void onTransactionFinish(Transaction* transaction);

    QSharedPointer<MailRule> m_rule;
};

/// "MailRuleRemove": removes the rule of that name.
class MailRuleRemove : public MailRuleCommand
{
    Q_OBJECT

public:
    using MailRuleCommand::MailRuleCommand;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    /// The rule as it was when removed, and the names of the other rules that then had the
    /// same body: kept with the row, so that a replay can tell a rule another device renamed
    /// (MailRuleManager::renamedElsewhere()). Null for a row written before they were kept.
    QSharedPointer<MailRule> removedRule() const { return m_removed; }
    QStringList twins() const { return m_twins; }
    void setRemovedRule(QSharedPointer<MailRule> rule, QStringList twins)
    {
        m_removed = std::move(rule);
        m_twins = std::move(twins);
    }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("MailRuleRemove"); }
    QString params() const override;

private:
    void onTransactionFinish(Transaction* transaction);

    QString m_name;
    QSharedPointer<MailRule> m_removed;
    QStringList m_twins;
};

/// "MailRuleRename".
///
/// A rename of a rule whose earlier rename still waits in the journal replaces that row (one
/// waiting row per rule and command): it renames from the name the server last knew
/// (oldName) and keeps the names the rule had here in between (earlierNames), one of which the
/// server may hold when an earlier run's rename went through and its answer was lost.
class MailRuleRename : public MailRuleCommand
{
    Q_OBJECT

public:
    using MailRuleCommand::MailRuleCommand;

    QString oldName() const { return m_oldName; }
    void setOldName(const QString& name) { m_oldName = name; }
    QString newName() const { return m_newName; }
    void setNewName(const QString& name) { m_newName = name; }
    /// The names between oldName and newName, oldest first; empty for a single rename.
    QStringList earlierNames() const { return m_earlierNames; }
    void setEarlierNames(const QStringList& names) { m_earlierNames = names; }
    /// oldName and the earlier names, oldest first: every name the server may hold the rule by.
    QStringList namesBefore() const { return QStringList { m_oldName } + m_earlierNames; }
    /// For a command whose rule had several names: @p nameOnServer tells which of
    /// namesBefore() the server holds (empty when it cannot tell); the rename is sent from
    /// that name, oldName otherwise. Set before exec().
    void setNameOnServer(std::function<QString()> nameOnServer) { m_nameOnServer = std::move(nameOnServer); }
    /// The name the request was sent from (after exec(); oldName until then).
    QString sentFrom() const { return m_sentFrom.isEmpty() ? m_oldName : m_sentFrom; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("MailRuleRename"); }
    QString params() const override;

private:
    void onTransactionFinish(Transaction* transaction);

    QString m_oldName;
    QString m_newName;
    QStringList m_earlierNames;
    std::function<QString()> m_nameOnServer;
    QString m_sentFrom;
};

/// "MailRuleUpdate": replaces the rule of the old name by the new rule. The new rule is
/// stored first; the old name is removed only when it differs and the store succeeded, so
/// that a refused store never loses the rule the server had.
class MailRuleUpdate : public MailRuleCommand
{
    Q_OBJECT

public:
    using MailRuleCommand::MailRuleCommand;

    QString oldName() const { return m_oldName; }
    void setOldName(const QString& name) { m_oldName = name; }
    QSharedPointer<MailRule> newRule() const { return m_newRule; }
    void setNewRule(QSharedPointer<MailRule> rule) { m_newRule = std::move(rule); }
    /// The rule as it was when it was edited: kept with the row, so that a replay can tell
    /// a rule another device changed meanwhile (MailRuleManager::checkReplayedUpdate()). Null
    /// for a row written before it was kept.
    QSharedPointer<MailRule> baseRule() const { return m_base; }
    void setBaseRule(QSharedPointer<MailRule> rule) { m_base = std::move(rule); }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("MailRuleUpdate"); }
    QString params() const override;

private:
    void onSetTransactionFinish(Transaction* transaction);
    void onTransactionFinish(Transaction* transaction);

    QString m_oldName;
    QSharedPointer<MailRule> m_newRule;
    QSharedPointer<MailRule> m_base;
};

/// "MailRuleUpdatePriority".
class MailRuleUpdatePriority : public MailRuleCommand
{
    Q_OBJECT

public:
    using MailRuleCommand::MailRuleCommand;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    MailRule::Priority priority() const { return m_priority; }
    void setPriority(MailRule::Priority priority) { m_priority = priority; }

protected:
    void serverCommand() override;
    QString command() const override { return QStringLiteral("MailRuleUpdatePriority"); }
    QString params() const override;

private:
    void onTransactionFinish(Transaction* transaction);

    QString m_name;
    MailRule::Priority m_priority = MailRule::Priority::None;
};

/// The journal parameters of the rule commands: an object with sorted keys in Qt's indented
/// layout, or for the add the rule's own JSON.
class MailRuleCommandSerializator
{
public:
    QString serialize(const MailRuleAdd* command) const;
    QString serialize(const MailRuleRemove* command) const;
    QString serialize(const MailRuleRename* command) const;
    QString serialize(const MailRuleUpdate* command) const;
    QString serialize(const MailRuleUpdatePriority* command) const;

    bool deserialize(const QString& text, MailRuleAdd* command) const;
    bool deserialize(const QString& text, MailRuleRemove* command) const;
    bool deserialize(const QString& text, MailRuleRename* command) const;
    bool deserialize(const QString& text, MailRuleUpdate* command) const;
    bool deserialize(const QString& text, MailRuleUpdatePriority* command) const;
    /// The object of @p text; false for an empty text or one that is not JSON (logged).
    bool deserialize(const QString& text, QJsonObject& object) const;
};
