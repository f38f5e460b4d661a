/*
 * Builds the SQL text of one foreign key clause and lets such clauses be compared and hashed. The
 * shorter constructors delegate to the list one, so a single-column key is held as a list of one.
 * The toSqlView() without arguments assembles the clause and takes its tail from the Actions
 * overload, which in turn asks the Action overload for each phrase.
 */
#include "DbForeignKey.h"

#include <QHash>

#include <array>

DbForeignKey::DbForeignKey(
    const QStringList& keys, const QString& table, const QStringList& tableColumns, Actions actions)
    : _keys(keys)
    , _table(table)
    , _tableColumns(tableColumns)
    , _actions(actions)
{
}

DbForeignKey::DbForeignKey(const QString& key, const QString& table, const QString& tableColumn, Actions actions)
    : DbForeignKey(QStringList { key }, table, QStringList { tableColumn }, actions)
{
}

DbForeignKey::DbForeignKey(const QString& key, const QString& table, const QString& tableColumn)
    : DbForeignKey(key, table, tableColumn, Actions())
{
}

bool DbForeignKey::isEmpty() const
{
    return _keys.isEmpty() && _table.isEmpty() && _tableColumns.isEmpty() && _actions == Actions();
}

bool DbForeignKey::equal(const DbForeignKey& other) const
{
    return _keys == other._keys && _table == other._table && _tableColumns == other._tableColumns
        && _actions == other._actions;
}

QString DbForeignKey::toEscaped(const QString& name) const
{
    return QStringLiteral("%1").arg(name);
}

QString DbForeignKey::toSqlView(Action action) const
{
    switch (action) {
    case OnDeleteSetNull:
        return QStringLiteral("ON DELETE SET NULL");
    case OnDeleteSetDefault:
        return QStringLiteral("ON DELETE SET DEFAULT");
    case OnDeleteCascade:
        return QStringLiteral("ON DELETE CASCADE");
    case OnDeleteRestrict:
        return QStringLiteral("ON DELETE RESTRICT");
    case OnDeleteNoAction:
        return QStringLiteral("ON DELETE NO ACTION");
    case OnUpdateSetNull:
        return QStringLiteral("ON UPDATE SET NULL");
    case OnUpdateSetDefault:
        return QStringLiteral("ON UPDATE SET DEFAULT");
    case OnUpdateCascade:
        return QStringLiteral("ON UPDATE CASCADE");
    case OnUpdateRestrict:
        return QStringLiteral("ON UPDATE RESTRICT");
    case OnUpdateNoAction:
        return QStringLiteral("ON UPDATE NO ACTION");
    }
    // A combination of flags matches no case: OnDeleteSetNull with OnDeleteCascade is 1 + 4 = 5
    // and ends here.
    return QString();
}

QString DbForeignKey::toSqlView(Actions actions) const
{
    // This list, not the bit values, fixes the order of the phrases: OnDeleteCascade with
    // OnUpdateSetNull gives "ON UPDATE SET NULL ON DELETE CASCADE".
    static const std::array<Action, 10> order { OnDeleteSetNull, OnUpdateSetNull, OnDeleteSetDefault,
        OnUpdateSetDefault, OnDeleteCascade, OnUpdateCascade, OnDeleteRestrict, OnUpdateRestrict, OnDeleteNoAction,
        OnUpdateNoAction };
    QStringList phrases;
    for (const Action action : order) {
        if (actions.testFlag(action)) {
            phrases << toSqlView(action);
        }
    }
    return phrases.join(QLatin1Char(' '));
}

QString DbForeignKey::toSqlView() const
{
    QStringList keys;
    for (const QString& key : _keys) {
        keys << toEscaped(key);
    }
    QStringList columns;
    for (const QString& column : _tableColumns) {
        columns << toEscaped(column);
    }
    // The four texts go in with one arg() call, so a "%1" inside a name is not replaced again.
    // Without actions the clause ends in a space.
    return QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3) %4")
        .arg(keys.join(QLatin1String(", ")), toEscaped(_table), columns.join(QLatin1String(", ")), toSqlView(_actions));
}

uint qHash(const DbForeignKey& key, uint seed)
{
    // These are the same four fields that equal() compares, so equal keys get equal hashes, as
    // QHash needs; a field added to one belongs in both.
    const uint parts[] = { qHash(key.keys(), 0), qHash(key.table(), 0), qHash(key.tableColumns(), 0),
        static_cast<uint>(key.actions()) };
    uint h = seed;
    for (const uint part : parts) {
        // Shifting the running hash makes the position of a part count, not just its value.
        h ^= part + 0x9e3779b9u + (h << 6) + (h >> 2);
    }
    return h;
}
