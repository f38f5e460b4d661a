#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

/// One FOREIGN KEY clause of a table. Table and column names in it are written
/// bare in SQL; they come from the code that declares the table.
class DbForeignKey
{
public:
    /// Bits 0-4 are ON DELETE actions, bits 5-9 ON UPDATE actions.
    enum Action {
        OnDeleteSetNull = 1,
        OnDeleteSetDefault = 2,
        OnDeleteCascade = 4,
        OnDeleteRestrict = 8,
        OnDeleteNoAction = 16,
        OnUpdateSetNull = 32,
        OnUpdateSetDefault = 64,
        OnUpdateCascade = 128,
        OnUpdateRestrict = 256,
        OnUpdateNoAction = 512,
    };
    Q_DECLARE_FLAGS(Actions, Action)

    DbForeignKey() = default;
    DbForeignKey(const QStringList& keys, const QString& table, const QStringList& tableColumns, Actions actions);
    DbForeignKey(const QString& key, const QString& table, const QString& tableColumn, Actions actions);
    DbForeignKey(const QString& key, const QString& table, const QString& tableColumn);

    QStringList keys() const { return _keys; }
    void setKeys(const QStringList& keys) { _keys = keys; }
    QString table() const { return _table; }
    void setTable(const QString& table) { _table = table; }
    QStringList tableColumns() const { return _tableColumns; }
    void setTableColumns(const QStringList& columns) { _tableColumns = columns; }
    Actions actions() const { return _actions; }
    void setActions(Actions actions) { _actions = actions; }

    /// True only when keys, table and columns are empty and no action is set.
    bool isEmpty() const;
    bool equal(const DbForeignKey& other) const;
    bool operator==(const DbForeignKey& other) const { return equal(other); }
    bool operator!=(const DbForeignKey& other) const { return !equal(other); }

    /// A name as written in the clause: unchanged.
    QString toEscaped(const QString& name) const;
    /// The phrase of exactly one action flag; an empty text for anything else.
    QString toSqlView(Action action) const;
    /// The phrases of all set flags, SET NULL to NO ACTION, ON DELETE before ON UPDATE.
    QString toSqlView(Actions actions) const;
    /// "FOREIGN KEY (keys) REFERENCES table (columns) actions" (not trimmed).
    QString toSqlView() const;

private:
    QStringList _keys;
    QString _table;
    QStringList _tableColumns;
    Actions _actions;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DbForeignKey::Actions)

uint qHash(const DbForeignKey& key, uint seed = 0);
