#pragma once

#include "DbForeignKey.h"
#include "DbIndexInfo.h"
#include "DbProviderData.h"

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

/// Writes the SQL statements of one table from its declaration, and the lists of
/// values that belong to them. Every value is a positional "?" parameter; the
/// filter, condition, ordering and suffix texts that builders accept are SQL
/// written by the program itself (names, operators and "?"), never data. The one
/// user text that may enter SQL, a LIKE search pattern, enters escaped (like()).
///
/// A builder that cannot make a meaningful statement returns an empty text and
/// logs on the "database" logger; callers must not run an empty statement.
class SqlQueryComposer
{
public:
    explicit SqlQueryComposer(const QString& tableName = QString());

    void setTableName(const QString& tableName) { _tableName = tableName; }
    QString tableName() const { return _tableName; }
    QString escapedTableName() const;

    void setValues(const QList<DbProviderData>& values) { _values = values; }
    QList<DbProviderData> values() const { return _values; }
    const QList<DbProviderData>& columns() const { return _values; }
    void addValue(const DbProviderData& value) { _values.append(value); }
    /// The same without copying the column's functions (QList copies what it appends): a
    /// table object is made for nearly every use, with a few dozen columns.
    void addValue(DbProviderData&& value)
    {
        _values.append(DbProviderData());
        _values.last() = std::move(value);
    }

    void setIgnoredFields(const QStringList& fields) { _ignoredFields = fields; }
    QStringList ignoredFields() const { return _ignoredFields; }
    void setUniqueFields(const QStringList& fields) { _uniqueFields = fields; }
    QStringList uniqueFields() const { return _uniqueFields; }
    void addForeignKey(const DbForeignKey& key) { _foreignKeys.insert(key); }
    QSet<DbForeignKey> foreignKeys() const { return _foreignKeys; }

    bool isIgnored(const DbProviderData& column) const { return _ignoredFields.contains(column.name()); }
    /// Quoted names of the non-ignored columns.
    QStringList fields() const;
    /// Bare names of the PRIMARY KEY columns, in column order.
    QStringList primaryKeys() const;
    bool hasIncrementColumns() const;
    /// A name already in double quotes or in apostrophes stays; any other is double-quoted.
    static QString escapedColumnName(const QString& name);
    /// @p count "?" joined by @p separator; empty for a count of 0 or less.
    static QString generatePositionalValues(int count, const QChar& separator);

    /// Values of the columns @p skip rejects not, with the null rules: a null value
    /// of a NOT NULL column becomes its default, or an empty text without one; a null
    /// value of a nullable column binds as NULL.
    QList<QVariant> prepareValues(const std::function<bool(const DbProviderData&)>& skip) const;
    /// The same values into @p values (emptied first), which keeps its storage from row to row.
    void prepareValues(QVector<QVariant>& values, const std::function<bool(const DbProviderData&)>& skip) const;
    /// The values for prepareUpdateQuery(): update columns, then the key columns.
    QList<QVariant> prepareUpdateValues() const;
    /// Skip test of the columns an INSERT writes (neither ignored nor AUTOINCREMENT).
    bool isNotInsertColumn(const DbProviderData& column) const;
    /// Skip test of the columns an UPDATE writes (neither ignored nor PRIMARY KEY).
    bool isNotUpdateColumn(const DbProviderData& column) const;

    /// A condition true when @p subject contains @p pattern (ASCII letters compared
    /// without case). The pattern is escaped so that each of its characters matches
    /// itself, and enters as a string literal.
    QString like(const QString& subject, const QString& pattern, const QString& escape) const;
    /// like() for each subject, joined by OR, as " (...) ".
    QString multipleLike(const QStringList& subjects, const QString& pattern, const QString& escape) const;

    static QString selectFirstFinishing();
    static QString selectLastFinishing();

    QString createTableQuery() const;
    QString createIndexQuery(const QVector<DbIndexInfo>& group) const;
    QString selectAllQuery(const QString& suffix) const;
    QString selectQuery() const;
    QString selectSpecificQuery(const QString& column, const QString& finishing) const;
    QString selectFirst(const QString& column) const;
    QString selectLast(const QString& column) const;
    QString selectFirst() const;
    QString selectLast() const;
    QString selectFilteredQuery(const QString& filter) const;
    QString selectLimitQuery(const QString& filter, const QString& orderBy) const;
    QString selectCountQuery() const;
    QString selectCountQuery(const QString& column) const;
    QString selectCountQueryWithFilter(const QString& filter) const;
    QString checkCondition(const QString& condition) const;
    QString insertOrReplaceQueryString(const QString& verb) const;
    QString returningInsertQuery() const;
    /// The same row as returningInsertQuery() gives, found by two key lookups (rowid, then its
    /// negation) instead of an OR, which SQLite runs through a temporary table made at every
    /// run. Empty without an auto-increment column.
    QString returningInsertLookupQuery() const;
    QString insertOrUpdateQueryString() const;
    /// "UPDATE t SET ... WHERE key = ?;". A table without a key gets an empty text:
    /// an update without a WHERE clause would change every row.
    QString prepareUpdateQuery() const;
    /// The same for the update columns @p take accepts alone, empty when it accepts none. With
    /// @p whenChanged the row is written only when one of them differs from its new value
    /// (compared with IS, so that NULL equals NULL): an unchanged value of an indexed column
    /// then leaves the index's pages alone, which SQLite rewrites for every column it sets.
    QString prepareUpdateQuery(const std::function<bool(const DbProviderData&)>& take, bool whenChanged) const;
    /// Its values: the columns' values, the key columns', then with @p whenChanged the
    /// columns' values again.
    QList<QVariant> prepareUpdateValues(const std::function<bool(const DbProviderData&)>& take, bool whenChanged) const;
    QString deleteQuery() const;
    QString deleteSpecificQuery(const QString& column) const;
    QString deleteAllQuery() const;

private:
    bool checkTable(bool needsColumns) const;
    QStringList escapedNames(const std::function<bool(const DbProviderData&)>& take) const;
    /// "key = ?" for each key column, joined by AND.
    QString keyCondition() const;
    /// The same; when there is no key column, logs @p missingKeys and gives an empty text.
    QString keyCondition(const char* missingKeys) const;

    QString _tableName;
    QList<DbProviderData> _values;
    QStringList _ignoredFields;
    QStringList _uniqueFields;
    QSet<DbForeignKey> _foreignKeys;
};
