#pragma once

// The cache of the account's mail rules in its mail database: one row per rule
// ("MailRules"), per condition ("MailRuleConditions") and per action ("MailRuleActions"),
// the entries pointing at their rule's "IID" with cascading foreign keys, and the journal
// of rule changes waiting for the server ("MailRules_OfflineChanges", no foreign key, so
// a deleted rule leaves its journal rows). Row ids are bound as 64-bit integers.

#include "Database/DbProvider.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Mail/Rules/MailRule.h"
#include "Types/Agent/ObjectState.h"

#include <QSqlDatabase>
#include <QVector>

class MailRulesDbProvider : public DbProvider<MailRule>
{
public:
    explicit MailRulesDbProvider(const QSqlDatabase& database);

    bool updateObjectState(qint64 id, Kestrune::Environment::ObjectState state) const;
    /// Moves the rows in state 5 or 4 to @p state.
    bool updateAllObjectState(Kestrune::Environment::ObjectState state) const;
    bool removeBy(const QString& name) const;
    bool removeBy(Kestrune::Environment::ObjectState state) const;
    /// Gives the rule of that name the row id @p id; its entries follow (cascade).
    bool updateIdBy(qint64 id, const QString& name) const;
};

/// The condition rows. Besides the columns of the server's form, "Text" keeps the
/// compared value, so that a cached rule sent again carries its conditions whole.
class MailRuleConditionsDbProvider : public DbProvider<MailRuleCondition>
{
public:
    explicit MailRuleConditionsDbProvider(const QSqlDatabase& database);

    QVector<QSharedPointer<MailRuleCondition>> conditionsBy(qint64 mailRuleId) const;
};

class MailRuleActionsDbProvider : public DbProvider<MailRuleAction>
{
public:
    explicit MailRuleActionsDbProvider(const QSqlDatabase& database);

    QVector<QSharedPointer<MailRuleAction>> actionsBy(qint64 mailRuleId) const;
};

class MailRulesOfflineChangesDbProvider : public OfflineChangesDbProvider
{
public:
    explicit MailRulesOfflineChangesDbProvider(const QSqlDatabase& database);

    /// Deletes the journal rows of these rules; nothing for an empty list.
    bool removeBy(const QVector<qint64>& ids) const;
};
