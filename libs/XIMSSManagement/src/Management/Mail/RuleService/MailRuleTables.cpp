/*
 * Maps mail rules, their conditions and their actions to tables of the given database connection,
 * and adds the rule-specific statements that the generic provider base is asked to run. The rule
 * table is the parent: condition and action rows carry its IID in MailRuleId, so a rule's row must
 * exist before its entries are stored. Names of tables go into the SQL as text, whereas ids,
 * states and rule names are bound as values. The providers open no transaction here; a caller that
 * changes several tables has to group the steps itself.
 */
#include "Mail/RuleService/MailRuleTables.h"

#include "Database/DbForeignKey.h"

#include <QStringList>

using Kestrune::Environment::ObjectState;

namespace {

// Shared by conditions and actions. Where the database enforces foreign keys, deleting a rule
// deletes its entries, and a changed IID is carried into their MailRuleId.
DbForeignKey ownerKey()
{
    return DbForeignKey(QStringLiteral("MailRuleId"), QStringLiteral("MailRules"), QStringLiteral("IID"),
        DbForeignKey::Actions(DbForeignKey::OnDeleteCascade | DbForeignKey::OnUpdateCascade));
}

// Fills the lowest marker with the quoted table name. A %2 in the text survives for a further
// arg() call, as the journal's removeBy() needs.
QString statement(const char* text, const QString& table)
{
    return QString::fromLatin1(text).arg(QLatin1Char('"') + table + QLatin1Char('"'));
}

} // namespace

MailRulesDbProvider::MailRulesDbProvider(const QSqlDatabase& database)
    : DbProvider<MailRule>(QStringLiteral("MailRules"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &MailRule::setId, &MailRule::id);
    // Unique, so a second row of the same name is refused and the statements that select by name
    // touch at most one rule.
    mapFieldM(C(QStringLiteral("Name"), C::NotNull | C::Unique), &MailRule::setName, &MailRule::name);
    mapFieldM(C(QStringLiteral("Comment")), &MailRule::setComment, &MailRule::comment);
    mapFieldM(C(QStringLiteral("Priority"), C::NotNull, -1), &MailRule::setPriority, &MailRule::priority);
    mapFieldM(C(QStringLiteral("ObjectState"), C::NotNull, 0), &MailRule::setObjectState, &MailRule::objectState);
}

bool MailRulesDbProvider::updateObjectState(qint64 id, ObjectState state) const
{
    return execManipulationQuery(statement("UPDATE %1 SET \"ObjectState\" = ? WHERE \"IID\" = ?;", tableName()),
        { static_cast<int>(state), id });
}

bool MailRulesDbProvider::updateAllObjectState(ObjectState state) const
{
    // The first bound value is the new state, the other two select the rows. Rules in any state
    // but osSynced and osWaitServer keep theirs.
    return execManipulationQuery(
        statement("UPDATE %1 SET \"ObjectState\" = ? WHERE \"ObjectState\" = ? OR \"ObjectState\" = ?;", tableName()),
        { static_cast<int>(state), static_cast<int>(Kestrune::Environment::osSynced),
            static_cast<int>(Kestrune::Environment::osWaitServer) });
}

bool MailRulesDbProvider::removeBy(const QString& name) const
{
    return execManipulationQuery(statement("DELETE FROM %1 WHERE \"Name\" = ?;", tableName()), { name });
}

bool MailRulesDbProvider::removeBy(ObjectState state) const
{
    return execManipulationQuery(
        statement("DELETE FROM %1 WHERE \"ObjectState\" = ?;", tableName()), { static_cast<int>(state) });
}

bool MailRulesDbProvider::updateIdBy(qint64 id, const QString& name) const
{
    // Gives a stored rule another id, with its entries following through the cascade in
    // ownerKey(). The update fails if a different rule already has that id.
    return execManipulationQuery(statement("UPDATE %1 SET \"IID\" = ? WHERE \"Name\" = ?;", tableName()), { id, name });
}

MailRuleConditionsDbProvider::MailRuleConditionsDbProvider(const QSqlDatabase& database)
    : DbProvider<MailRuleCondition>(QStringLiteral("MailRuleConditions"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("Id"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &MailRuleCondition::setId,
        &MailRuleCondition::id);
    mapFieldM(C(QStringLiteral("Name")), &MailRuleCondition::setName, &MailRuleCondition::name);
    mapFieldM(C(QStringLiteral("Operator"), C::NotNull, 0), &MailRuleCondition::setConditionOperator,
        &MailRuleCondition::conditionOperator);
    mapFieldM(C(QStringLiteral("DateTime")), &MailRuleCondition::setDateTime, &MailRuleCondition::dateTime);
    mapFieldM(
        C(QStringLiteral("MailRuleId"), C::NotNull), &MailRuleCondition::setMailRuleId, &MailRuleCondition::mailRuleId);
    mapFieldM(C(QStringLiteral("Text")), &MailRuleCondition::setText, &MailRuleCondition::text);
    _composer.addForeignKey(ownerKey());
}

QVector<QSharedPointer<MailRuleCondition>> MailRuleConditionsDbProvider::conditionsBy(qint64 mailRuleId) const
{
    // The argument is the owning rule's IID, not a condition's own Id.
    return execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"MailRuleId\" = ?;")), { mailRuleId });
}

MailRuleActionsDbProvider::MailRuleActionsDbProvider(const QSqlDatabase& database)
    : DbProvider<MailRuleAction>(QStringLiteral("MailRuleActions"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("Id"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &MailRuleAction::setId,
        &MailRuleAction::id);
    mapFieldM(C(QStringLiteral("Name")), &MailRuleAction::setName, &MailRuleAction::name);
    mapFieldM(C(QStringLiteral("Text")), &MailRuleAction::setText, &MailRuleAction::text);
    mapFieldM(C(QStringLiteral("MailRuleId"), C::NotNull), &MailRuleAction::setMailRuleId, &MailRuleAction::mailRuleId);
    _composer.addForeignKey(ownerKey());
}

QVector<QSharedPointer<MailRuleAction>> MailRuleActionsDbProvider::actionsBy(qint64 mailRuleId) const
{
    return execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE \"MailRuleId\" = ?;")), { mailRuleId });
}

MailRulesOfflineChangesDbProvider::MailRulesOfflineChangesDbProvider(const QSqlDatabase& database)
    : OfflineChangesDbProvider(QStringLiteral("MailRules"), database, DbForeignKey())
{
}

bool MailRulesOfflineChangesDbProvider::removeBy(const QVector<qint64>& ids) const
{
    QStringList marks;
    QList<QVariant> values;
    // One placeholder per id, with the values in the same order: ids 4 and 9 give IN(?,?) bound to
    // 4, 9.
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    return execManipulationQuery(
        statement("DELETE FROM %1 WHERE \"IID\" IN(%2);", tableName()).arg(marks.join(QLatin1Char(','))), values);
}
