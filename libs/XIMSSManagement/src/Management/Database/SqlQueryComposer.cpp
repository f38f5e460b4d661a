/*
 * Builds the SQL text for one table and the lists of bind values that go with it. Both sides walk
 * the same column list in its declared order and filter it by the same tests, so the n-th "?" of a
 * statement meets the n-th value. Nothing else ties the two together: a caller has to pair a
 * statement with the value list made for it, on unchanged columns. The select variants put
 * together a suffix and end in one shared builder, while updates and deletes by key share one key
 * condition. Nothing is executed here.
 */
#include "SqlQueryComposer.h"

#include "DbProviderBase.h"
#include "LibAssertion/Assert.h"
#include "Logging/LoggerRegistry.h"

#include <QRegularExpression>

namespace {

// Serves both the SET list (separator ",") and the WHERE condition (separator " AND "): names a
// and b give "a = ?,b = ?" or "a = ? AND b = ?". An empty list gives an empty text, which the
// callers of keyCondition() read as "no key".
QString joinAssignments(const QStringList& names, const QString& separator)
{
    QStringList assignments;
    assignments.reserve(names.size());
    for (const QString& name : names) {
        assignments << name + QLatin1String(" = ?");
    }
    return assignments.join(separator);
}

} // namespace

SqlQueryComposer::SqlQueryComposer(const QString& tableName)
    : _tableName(tableName)
{
}

QString SqlQueryComposer::escapedTableName() const
{
    // A name may come from outside (a user name): a quote inside it is doubled, so it can
    // never end the identifier.
    QString name = _tableName;
    // A table called a"b becomes "a""b", which SQLite reads back as the single identifier a"b.
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Keeps the order of _values, as fillValues() does for the values. That shared order is what lines
// up names with parameters, so neither side may sort or drop columns on its own.
QStringList SqlQueryComposer::escapedNames(const std::function<bool(const DbProviderData&)>& take) const
{
    QStringList names;
    names.reserve(_values.size());
    for (const DbProviderData& column : _values) {
        if (take(column)) {
            names << column.escapedName();
        }
    }
    return names;
}

QStringList SqlQueryComposer::fields() const
{
    return escapedNames([this](const DbProviderData& column) { return !isIgnored(column); });
}

QStringList SqlQueryComposer::primaryKeys() const
{
    // These names are unquoted, unlike those from escapedNames(), so they suit comparison with
    // column.name() rather than direct use in SQL.
    QStringList keys;
    for (const DbProviderData& column : _values) {
        if (column.isPrimaryKey()) {
            keys << column.name();
        }
    }
    return keys;
}

bool SqlQueryComposer::hasIncrementColumns() const
{
    for (const DbProviderData& column : _values) {
        if (column.isAutoIncrement()) {
            return true;
        }
    }
    return false;
}

QString SqlQueryComposer::escapedColumnName(const QString& name)
{
    // The length test keeps a name made of a single quote mark from counting as wrapped, since
    // that one character is both its start and its end.
    const auto wrappedIn
        = [&name](QChar mark) { return name.size() >= 2 && name.startsWith(mark) && name.endsWith(mark); };
    if (wrappedIn(QLatin1Char('"')) || wrappedIn(QLatin1Char('\''))) {
        return name;
    }
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString SqlQueryComposer::generatePositionalValues(int count, const QChar& separator)
{
    if (count <= 0) {
        return QString();
    }
    QString text;
    // Room for the marks and their separators: a count of 3 gives "?,?,?", five characters within
    // the six reserved.
    text.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += separator;
        }
        text += QLatin1Char('?');
    }
    return text;
}

namespace {

// A template so that the same null rules fill both the QList and the QVector overload of
// prepareValues(). An empty skip function takes every column.
template <typename Values>
void fillValues(
    const QList<DbProviderData>& columns, Values& values, const std::function<bool(const DbProviderData&)>& skip)
{
    // An upper bound, since skipped columns add nothing.
    values.reserve(columns.size());
    for (const DbProviderData& column : columns) {
        if (skip && skip(column)) {
            continue;
        }
        // The order of the tests matters. A value that is set wins; a null is kept where the
        // column allows it, even if the column has a default; the default comes into play just for
        // a NOT NULL column. So a null in a nullable column with default 5 binds NULL, and in a
        // NOT NULL column with default 5 it binds 5.
        QVariant value = column.value();
        if (!value.isNull()) {
            values.append(std::move(value));
        } else if (!column.isNotNull()) {
            values.append(QVariant());
        } else if (column.hasDefaultValue()) {
            values.append(column.defaultValue());
        } else {
            values.append(QVariant(QLatin1String("")));
        }
    }
}

} // namespace

QList<QVariant> SqlQueryComposer::prepareValues(const std::function<bool(const DbProviderData&)>& skip) const
{
    QList<QVariant> values;
    fillValues(_values, values, skip);
    return values;
}

void SqlQueryComposer::prepareValues(
    QVector<QVariant>& values, const std::function<bool(const DbProviderData&)>& skip) const
{
    values.clear();
    fillValues(_values, values, skip);
}

bool SqlQueryComposer::isNotInsertColumn(const DbProviderData& column) const
{
    // An AUTOINCREMENT column is left out of the INSERT so that SQLite assigns its number;
    // returningInsertQuery() can read it back afterwards.
    return isIgnored(column) || column.isAutoIncrement();
}

bool SqlQueryComposer::isNotUpdateColumn(const DbProviderData& column) const
{
    return isIgnored(column) || column.isPrimaryKey();
}

QList<QVariant> SqlQueryComposer::prepareUpdateValues() const
{
    // The key values come last because the WHERE clause follows the SET list. With key id and
    // columns name and age, the statement is SET name = ?,age = ? WHERE id = ?, and the list is
    // name, age, id.
    QList<QVariant> values = prepareValues([this](const DbProviderData& column) { return isNotUpdateColumn(column); });
    for (const DbProviderData& column : _values) {
        if (column.isPrimaryKey()) {
            // The raw value is taken, without the null rules of prepareValues(): a null key stays
            // null, and "key = NULL" matches no row in SQL, so such an update changes nothing.
            values.append(column.value());
        }
    }
    return values;
}

QString SqlQueryComposer::like(const QString& subject, const QString& pattern, const QString& escape) const
{
    LIB_ASSERT(!subject.isEmpty(), "Subject is empty!");
    if (subject.isEmpty()) {
        return QString();
    }
    LIB_ASSERT(!pattern.isEmpty(), "Pattern is empty!");
    if (pattern.isEmpty()) {
        return QString();
    }
    // The two LIKE wildcards and the slash itself. The slash has to be among them, or one typed by
    // the user would escape the character after it.
    static const QRegularExpression specials(QStringLiteral("([%_/])"));
    // Without an escape character the slash still serves as one, so that the
    // condition stays a plain containment test whatever the pattern holds.
    const QString escapeCharacter = escape.isEmpty() ? QStringLiteral("/") : escape;
    QString prepared = pattern;
    // With an empty escape argument, the pattern 50%_a becomes 50/%/_a, and the condition looks
    // for exactly that text anywhere in the subject.
    prepared.replace(specials, QStringLiteral("/\\1"));
    // Doubles apostrophes because the pattern stands inside an SQL string literal: it's becomes
    // it''s and cannot end the literal early.
    prepared.replace(QLatin1Char('\''), QLatin1String("''"));
    QString escapeLiteral = escapeCharacter;
    escapeLiteral.replace(QLatin1Char('\''), QLatin1String("''"));
    // SQLite's function form takes the pattern first and the subject second. One arg() call fills
    // all three places at once, so a "%2" that comes from the pattern is not itself replaced. The
    // subject is inserted as SQL, not as a literal; upper case does no harm to a column name, as
    // SQLite ignores case in names.
    return QStringLiteral("like('%%1%', %2, '%3')").arg(prepared, subject.toUpper(), escapeLiteral);
}

QString SqlQueryComposer::multipleLike(const QStringList& subjects, const QString& pattern, const QString& escape) const
{
    // Returns early so that an empty search text yields no condition at all, without reaching the
    // assertions in like().
    if (subjects.isEmpty() || pattern.isEmpty()) {
        return QString();
    }
    QStringList parts;
    parts.reserve(subjects.size());
    for (const QString& subject : subjects) {
        parts << like(subject, pattern, escape);
    }
    // The parentheses keep the ORs together when the caller joins the result to other conditions
    // with AND.
    return QStringLiteral(" (%1) ").arg(parts.join(QLatin1String(" OR ")));
}

QString SqlQueryComposer::selectFirstFinishing()
{
    // Descending rowid: "first" here means the rows with the highest rowid. The "?" is the number
    // of rows and is bound after any value of the WHERE clause.
    return QStringLiteral(" ORDER BY rowid DESC LIMIT ?;");
}

QString SqlQueryComposer::selectLastFinishing()
{
    // The opposite order, so "last" starts from the lowest rowid.
    return QStringLiteral(" ORDER BY rowid ASC LIMIT ?;");
}

// Guards the builders that need a table name and, with needsColumns, at least one declared column.
// deleteAllQuery() passes false because its statement names no column.
bool SqlQueryComposer::checkTable(bool needsColumns) const
{
    if (_tableName.isEmpty() || (needsColumns && _values.isEmpty())) {
        KLOG_CRITICAL(DbProviderBase::databaseLogger(), "Database table name is empty. Returning empty SQL query.");
        return false;
    }
    return true;
}

// Adds logging to the plain keyCondition(), for builders in which a missing key is an error of the
// caller.
QString SqlQueryComposer::keyCondition(const char* missingKeys) const
{
    const QString condition = keyCondition();
    if (condition.isEmpty()) {
        KLOG_CRITICAL(DbProviderBase::databaseLogger(), "{}", missingKeys);
    }
    return condition;
}

// Takes key columns even when they are ignored fields, and prepareUpdateValues() does the same, so
// the key parameters and their values stay equal in number.
QString SqlQueryComposer::keyCondition() const
{
    QStringList keys;
    for (const DbProviderData& column : _values) {
        if (column.isPrimaryKey()) {
            keys << column.escapedName();
        }
    }
    return joinAssignments(keys, QStringLiteral(" AND "));
}

QString SqlQueryComposer::createTableQuery() const
{
    QStringList parts;
    const QStringList keys = escapedNames([](const DbProviderData& column) { return column.isPrimaryKey(); });
    if (keys.size() > 1) {
        // SQLite takes one PRIMARY KEY per table: a key of several columns is a table
        // constraint, and its columns are defined without the word.
        QList<DbProviderData> columns = _values;
        // Works on a copy, so the columns of this object keep their PRIMARY KEY flag for the later
        // key conditions.
        for (DbProviderData& column : columns) {
            column.setConstraints(column.constraints() & ~DbProviderData::Constraints(DbProviderData::PrimaryKey));
        }
        parts << DbProviderData::toCreateTableSql(columns, _tableName)
              << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QLatin1String(", ")));
    } else {
        parts << DbProviderData::toCreateTableSql(_values, _tableName);
    }
    // Table constraints come after the column definitions, as SQLite's grammar demands. The
    // foreign keys are held in a QSet, so the order of their clauses is not fixed and the text
    // should not be compared between runs.
    if (!_foreignKeys.isEmpty()) {
        QStringList clauses;
        for (const DbForeignKey& key : _foreignKeys) {
            clauses << key.toSqlView();
        }
        parts << clauses.join(QLatin1String(", "));
    }
    if (!_uniqueFields.isEmpty()) {
        // The unique fields enter as they were set, without quoting here;
        // insertOrUpdateQueryString() names the same list as its conflict target.
        parts << QStringLiteral("UNIQUE (%1)").arg(_uniqueFields.join(QLatin1Char(',')));
    }
    // IF NOT EXISTS leaves an existing table as it is, even when its columns differ from the
    // declaration.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);")
        .arg(escapedTableName(), parts.join(QLatin1String(", ")));
}

QString SqlQueryComposer::createIndexQuery(const QVector<DbIndexInfo>& group) const
{
    if (group.isEmpty()) {
        return QString();
    }
    // The index name is built from the table and its columns: table users with columns a and b
    // gives "users_a_b". The table name is part of it because SQLite keeps index names unique
    // across the database. The same columns in the same order give the same name, so repeating the
    // statement does nothing.
    QStringList names { _tableName };
    QStringList columns;
    for (const DbIndexInfo& column : group) {
        names << column.columnName();
        columns << column.toSql();
    }
    QString joined = names.join(QLatin1Char('_'));
    joined.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString indexName = QLatin1Char('"') + joined + QLatin1Char('"');
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3);")
        .arg(indexName, escapedTableName(), columns.join(QLatin1Char(',')));
}

// The common end of the select builders. The suffix is appended unchanged and has to bring its own
// closing semicolon if one is wanted; just an empty suffix gets one here.
QString SqlQueryComposer::selectAllQuery(const QString& suffix) const
{
    if (!checkTable(true)) {
        return QString();
    }
    return QStringLiteral("SELECT %1 FROM %2%3")
        .arg(fields().join(QLatin1Char(',')), escapedTableName(), suffix.isEmpty() ? QStringLiteral(";") : suffix);
}

QString SqlQueryComposer::selectQuery() const
{
    // Tests the table before asking for the key, so that an undeclared table is not also logged as
    // one without a key.
    const QString condition = checkTable(true) ? keyCondition("No primary keys!") : QString();
    if (condition.isEmpty()) {
        return QString();
    }
    return selectAllQuery(QStringLiteral(" WHERE %1;").arg(condition));
}

QString SqlQueryComposer::selectSpecificQuery(const QString& column, const QString& finishing) const
{
    // The column's value is parameter 1; parameters in the finishing text follow it.
    // selectFirst("city") therefore binds the city and then the row limit.
    return selectAllQuery(QStringLiteral(" WHERE %1 = ?%2")
                              .arg(escapedColumnName(column), finishing.isEmpty() ? QStringLiteral(";") : finishing));
}

QString SqlQueryComposer::selectFirst(const QString& column) const
{
    return selectSpecificQuery(column, selectFirstFinishing());
}

QString SqlQueryComposer::selectLast(const QString& column) const
{
    return selectSpecificQuery(column, selectLastFinishing());
}

QString SqlQueryComposer::selectFirst() const
{
    return selectAllQuery(selectFirstFinishing());
}

QString SqlQueryComposer::selectLast() const
{
    return selectAllQuery(selectLastFinishing());
}

QString SqlQueryComposer::selectFilteredQuery(const QString& filter) const
{
    if (filter.trimmed().startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive)) {
        return selectAllQuery(filter);
    }
    // No space is needed before WHERE: the quoted table name ends at its closing quote.
    return selectAllQuery(QLatin1String("WHERE ") + filter);
}

QString SqlQueryComposer::selectLimitQuery(const QString& filter, const QString& orderBy) const
{
    QString suffix;
    if (!filter.isEmpty()) {
        suffix += QStringLiteral(" WHERE %1 ").arg(filter);
    }
    if (!orderBy.isEmpty()) {
        suffix += QStringLiteral(" ORDER BY %1 ").arg(orderBy);
    }
    // LIMIT and OFFSET are bound last, after the filter's parameters. Filter "age > ?" with
    // ordering "name" takes the age, the limit and the offset, in that order.
    suffix += QLatin1String(" LIMIT ? OFFSET ?;");
    return selectAllQuery(suffix);
}

QString SqlQueryComposer::selectCountQuery() const
{
    // In SQLite count() without an argument counts rows, the same as count(*).
    return QStringLiteral("SELECT count() FROM %1;").arg(escapedTableName());
}

QString SqlQueryComposer::selectCountQuery(const QString& column) const
{
    return QStringLiteral("SELECT count() FROM %1 WHERE %2 = ?;").arg(escapedTableName(), escapedColumnName(column));
}

QString SqlQueryComposer::selectCountQueryWithFilter(const QString& filter) const
{
    return QStringLiteral("SELECT count() FROM %1%2")
        .arg(escapedTableName(), filter.isEmpty() ? QStringLiteral(";") : QStringLiteral(" WHERE %1;").arg(filter));
}

// Evaluates a condition on bound values without reading the table: SELECT ? AS "a",? AS "b" WHERE
// a > b returns one row when it holds and none otherwise. It needs one value for each column of
// fields(), AUTOINCREMENT ones included, followed by the condition's own parameters.
QString SqlQueryComposer::checkCondition(const QString& condition) const
{
    QStringList items;
    for (const QString& name : fields()) {
        items << QStringLiteral("? AS %1").arg(name);
    }
    return QStringLiteral("SELECT %1 WHERE %2;").arg(items.join(QLatin1Char(',')), condition);
}

// The verb is the text before INTO, such as INSERT or INSERT OR REPLACE. The values come from
// prepareValues() with isNotInsertColumn() as the skip test.
QString SqlQueryComposer::insertOrReplaceQueryString(const QString& verb) const
{
    if (!checkTable(true)) {
        return QString();
    }
    const QStringList columns
        = escapedNames([this](const DbProviderData& column) { return !isNotInsertColumn(column); });
    return QStringLiteral("%1 INTO %2 (%3) VALUES (%4);")
        .arg(verb, escapedTableName(), columns.join(QLatin1Char(',')),
            generatePositionalValues(columns.size(), QLatin1Char(',')));
}

QString SqlQueryComposer::returningInsertQuery() const
{
    const QStringList columns = escapedNames([](const DbProviderData& column) { return column.isAutoIncrement(); });
    if (columns.isEmpty()) {
        return QString();
    }
    // last_insert_rowid() belongs to the connection, so this has to run on the one that inserted
    // and before its next insert. After rowid 7 it looks for rows 7 and -7.
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = last_insert_rowid() OR rowid = -1*last_insert_rowid();")
        .arg(columns.join(QLatin1Char(',')), escapedTableName());
}

QString SqlQueryComposer::returningInsertLookupQuery() const
{
    const QStringList columns = escapedNames([](const DbProviderData& column) { return column.isAutoIncrement(); });
    if (columns.isEmpty()) {
        return QString();
    }
    // The text stops after "rowid = " so that both halves of the UNION ALL can complete it with
    // their own value.
    const QString select
        = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ").arg(columns.join(QLatin1Char(',')), escapedTableName());
    return select + QStringLiteral("last_insert_rowid() UNION ALL ") + select
        + QStringLiteral("-1*last_insert_rowid();");
}

// Needs two value lists in a row: those of the insert columns, then those of the update columns
// without the key. With an AUTOINCREMENT key id and columns name and age, that is name, age, name,
// age. prepareUpdateValues() does not fit the second part because it appends the key.
QString SqlQueryComposer::insertOrUpdateQueryString() const
{
    if (!checkTable(true)) {
        return QString();
    }
    const QStringList insertColumns
        = escapedNames([this](const DbProviderData& column) { return !isNotInsertColumn(column); });
    const QStringList updateColumns
        = escapedNames([this](const DbProviderData& column) { return !isNotUpdateColumn(column); });
    const QStringList returning = escapedNames([](const DbProviderData& column) { return column.isAutoIncrement(); });
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(escapedTableName(), insertColumns.join(QLatin1Char(',')),
                                   generatePositionalValues(insertColumns.size(), QLatin1Char(',')));
    // SQLite accepts the conflict target when a unique constraint or index covers exactly these
    // columns; createTableQuery() writes one from the same list.
    return QStringLiteral("%1 ON CONFLICT(%2) DO %3 %4;")
        .arg(insert, _uniqueFields.join(QLatin1Char(',')),
            QStringLiteral("UPDATE SET %1").arg(joinAssignments(updateColumns, QStringLiteral(","))),
            returning.isEmpty() ? QString() : QStringLiteral("RETURNING %1").arg(returning.join(QLatin1Char(','))));
}

QString SqlQueryComposer::prepareUpdateQuery() const
{
    // Without a key the statement would change every row of the table.
    const QString condition
        = checkTable(true) ? keyCondition("Primary Keys list is empty. Refusing an UPDATE of every row.") : QString();
    if (condition.isEmpty()) {
        return QString();
    }
    const QStringList columns
        = escapedNames([this](const DbProviderData& column) { return !isNotUpdateColumn(column); });
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3;")
        .arg(escapedTableName(), joinAssignments(columns, QStringLiteral(",")), condition);
}

QString SqlQueryComposer::prepareUpdateQuery(
    const std::function<bool(const DbProviderData&)>& take, bool whenChanged) const
{
    // A table without a key is refused, and logged, by the whole row's update.
    const QString condition = checkTable(true) ? keyCondition() : QString();
    if (condition.isEmpty()) {
        return QString();
    }
    const QStringList columns = escapedNames(
        [this, &take](const DbProviderData& column) { return !isNotUpdateColumn(column) && take(column); });
    // An empty SET list is not valid SQL, so with nothing to write there is no statement.
    if (columns.isEmpty()) {
        return QString();
    }
    QString statement = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(escapedTableName(), joinAssignments(columns, QStringLiteral(",")), condition);
    if (whenChanged) {
        QStringList same;
        same.reserve(columns.size());
        for (const QString& column : columns) {
            same << column + QStringLiteral(" IS ?");
        }
        // For columns a and b this adds AND NOT (a IS ? AND b IS ?). With "=" instead of IS, a
        // NULL on either side could make the test NULL, and the row would be left unwritten
        // although it differs.
        statement += QStringLiteral(" AND NOT (%1)").arg(same.join(QStringLiteral(" AND ")));
    }
    return statement + QLatin1Char(';');
}

// Needs the same take function and whenChanged flag as the statement. For key id and accepted
// columns a and b, the list is a, b, id and, with whenChanged, a and b once more.
QList<QVariant> SqlQueryComposer::prepareUpdateValues(
    const std::function<bool(const DbProviderData&)>& take, bool whenChanged) const
{
    const QList<QVariant> written = prepareValues(
        [this, &take](const DbProviderData& column) { return isNotUpdateColumn(column) || !take(column); });
    QList<QVariant> values = written;
    for (const DbProviderData& column : _values) {
        if (column.isPrimaryKey()) {
            values.append(column.value());
        }
    }
    if (whenChanged) {
        values += written;
    }
    return values;
}

QString SqlQueryComposer::deleteQuery() const
{
    // Without a key the condition is empty and no statement is made, so a missing key cannot turn
    // into a delete of every row. The key values are bound in column order.
    const QString condition
        = checkTable(true) ? keyCondition("Primary Keys list is empty. Returning empty SQL query.") : QString();
    if (condition.isEmpty()) {
        return QString();
    }
    return QStringLiteral("DELETE FROM %1 WHERE %2;").arg(escapedTableName(), condition);
}

QString SqlQueryComposer::deleteSpecificQuery(const QString& column) const
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?;").arg(escapedTableName(), escapedColumnName(column));
}

QString SqlQueryComposer::deleteAllQuery() const
{
    if (!checkTable(false)) {
        return QString();
    }
    return QStringLiteral("DELETE FROM %1;").arg(escapedTableName());
}
