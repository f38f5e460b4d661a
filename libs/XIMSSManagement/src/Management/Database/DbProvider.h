#pragma once

#include "DbProviderBase.h"
#include "DbProviderData.h"
#include "ErrorInfo.h"
#include "NativeSelect.h"
#include "NativeWrite.h"

#include <QFlags>
#include <QSharedPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>

namespace DbProviderDetail {

template <typename>
struct IsQFlags : std::false_type
{
};
template <typename E>
struct IsQFlags<QFlags<E>> : std::true_type
{
};

/// The column value of a property: enumerations and flag sets as int, long as a
/// 64-bit integer, everything else with its own QVariant type.
template <typename V>
QVariant toVariant(const V& value)
{
    if constexpr (std::is_same_v<V, QVariant>) {
        return value;
    } else if constexpr (std::is_enum_v<V> || IsQFlags<V>::value) {
        return QVariant(static_cast<int>(value));
    } else if constexpr (std::is_same_v<V, unsigned long>) {
        return QVariant(static_cast<qulonglong>(value));
    } else if constexpr (std::is_same_v<V, long>) {
        return QVariant(static_cast<qlonglong>(value));
    } else {
        return QVariant::fromValue(value);
    }
}

/// The property value of a column value: taken as it is when it holds V, else
/// converted; V's default value when that fails (as for SQL NULL).
template <typename V>
V fromVariant(const QVariant& value)
{
    if constexpr (std::is_same_v<V, QVariant>) {
        return value;
    } else if constexpr (std::is_enum_v<V>) {
        return static_cast<V>(value.toLongLong());
    } else if constexpr (IsQFlags<V>::value) {
        return V(QFlag(value.toInt()));
    } else {
        return value.value<V>();
    }
}

/// The property value of column @p column of @p select's current row: what
/// fromVariant(select.value(column)) gives, without the variant where the column holds
/// text for a string or an integer for an integral or enumeration property.
template <typename V>
V fromColumn(const NativeSelect& select, int column)
{
    using Storage = NativeSelect::Storage;
    if constexpr (std::is_same_v<V, QString>) {
        const Storage storage = select.storage(column);
        if (storage == Storage::Text || storage == Storage::Null) {
            return select.text(column);
        }
    } else if constexpr (std::is_same_v<V, bool>) {
        if (select.storage(column) == Storage::Integer) {
            return select.integer(column) != 0;
        }
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        if (select.storage(column) == Storage::Integer) {
            return static_cast<V>(select.integer(column));
        }
    }
    return fromVariant<V>(select.value(column));
}

} // namespace DbProviderDetail

/// One SQLite table holding entities of type T (default-constructible), always
/// handled as QSharedPointer<T>. A concrete table derives from it and declares its
/// columns in its constructor:
///
///     class NoteDbProvider : public DbProvider<Note>
///     {
///     public:
///         explicit NoteDbProvider(const QSqlDatabase& db) : DbProvider<Note>("Notes", db)
///         {
///             using C = DbProviderData;
///             mapFieldM(C("ID", C::PrimaryKey | C::AutoIncrement | C::NotNull), &Note::setId, &Note::id);
///             mapFieldM(C("Text", C::NotNull), &Note::setText, &Note::text);
///             mapFieldM("Size", &Note::setSize, &Note::size, true, 0); // NOT NULL DEFAULT 0
///             _indexes.append({ DbIndexInfo("Text") });
///         }
///     };
///
/// The column functions always act on the provider's current object: a write
/// makes the written entity current and reads its columns, a read makes a fresh T
/// current per row and fills it. Declaration order is the column order everywhere.
///
/// Results: null pointer / empty vector / -1 / false on failure or no row; tell the
/// two apart with isError(). A provider is used on one thread at a time, the one
/// that may use its connection. Write batches run in one savepoint: all rows or
/// none. A subclass that overrides one selectCount overload should bring the others
/// back with `using DbProvider<T>::selectCount;`.
template <typename T>
class DbProvider : public DbProviderBase
{
public:
    using Pointer = QSharedPointer<T>;
    using Vector = QVector<QSharedPointer<T>>;

    DbProvider(const QString& tableName, const QSqlDatabase& database)
        : DbProviderBase(tableName, database)
        , _object(QSharedPointer<T>::create())
    {
    }

    bool prepare() override
    {
        _object = QSharedPointer<T>::create();
        return DbProviderBase::prepare();
    }

    using DbProviderBase::remove;
    using DbProviderBase::selectCount;

    // Mapping rows ---------------------------------------------------------

    /// A new entity from @p record; with @p skipIgnored the ignored fields stay unread.
    QSharedPointer<T> fromRecord(const QSqlRecord& record, bool skipIgnored) const
    {
        _object = QSharedPointer<T>::create();
        for (const DbProviderData& column : _composer.columns()) {
            if (skipIgnored && _composer.isIgnored(column)) {
                continue;
            }
            column.setValue(record.value(column.name()));
        }
        return _object;
    }

    /// Maps every remaining row of an executed query, in query order. A row that
    /// cannot be read (the statement fails part-way) gives an empty vector and sets
    /// the last error: a list cut short must not pass for the whole result.
    Vector objectsFromQuery(QSqlQuery& query) const
    {
        Vector objects;
        if (query.size() > 0) {
            objects.reserve(query.size());
        }
        // Column positions are looked up once per query, not once per row.
        const QSqlRecord shape = query.record();
        QVector<QPair<const DbProviderData*, int>> positions;
        for (const DbProviderData& column : _composer.columns()) {
            if (!_composer.isIgnored(column)) {
                positions.append({ &column, shape.indexOf(column.name()) });
            }
        }
        while (query.next()) {
            _object = QSharedPointer<T>::create();
            for (const auto& [column, position] : qAsConst(positions)) {
                column->setValue(position >= 0 ? query.value(position) : QVariant());
            }
            objects.append(_object);
        }
        if (query.lastError().isValid()) {
            updateLastError(query);
            if (wasInterrupted()) {
                logStepFailure("Fetch row", query.lastQuery());
                return Vector();
            }
            KLOG_CRITICAL(databaseLogger(), "Fetch row failed! Query text: '{}'; Sql error info: {}", query.lastQuery(),
                DBErrorInfo(_lastError).toQString());
            return Vector();
        }
        return objects;
    }

    /// Runs @p select and maps its rows (at most @p limit; -1: all), as objectsFromQuery()
    /// does: a statement that fails, before or part-way, gives an empty vector and sets the
    /// last error.
    Vector objectsFromSelect(NativeSelect& select, const QString& sql, int limit) const
    {
        clearLastError();
        if (!select.exec()) {
            setLastError(select.error());
            logStepFailure(select.isPrepared() ? "Exec query" : "Prepare query", sql);
            logFailedStatement(sql);
            return Vector();
        }
        QVector<QPair<const DbProviderData*, int>> positions;
        Vector objects;
        bool first = true;
        while ((limit < 0 || objects.size() < limit) && select.next()) {
            if (first) {
                // The columns as the first row has them (see NativeSelect::indexOf).
                for (const DbProviderData& column : _composer.columns()) {
                    if (!_composer.isIgnored(column)) {
                        positions.append({ &column, select.indexOf(column.name()) });
                    }
                }
            }
            first = false;
            _object = QSharedPointer<T>::create();
            for (const auto& [column, position] : qAsConst(positions)) {
                if (position >= 0) {
                    column->setValueFrom(select, position);
                } else {
                    column->setValue(QVariant());
                }
            }
            objects.append(_object);
        }
        if (select.error().isValid()) {
            // The first step belongs to the execution, as with QSqlQuery; later ones to fetching.
            setLastError(select.error());
            logStepFailure(first ? "Exec query" : "Fetch row", sql);
            logFailedStatement(sql);
            return Vector();
        }
        return objects;
    }

    QSharedPointer<T> execSingleSelect(const QString& sql, const QList<QVariant>& params) const
    {
        NativeSelect select(_database, sql, params);
        if (select.isAvailable()) {
            const Vector objects = objectsFromSelect(select, sql, 1);
            return objects.isEmpty() ? QSharedPointer<T>() : objects.first();
        }
        QSqlQuery query(_database);
        query.setForwardOnly(true);
        if (!tryExecSqlQuery(query, sql, params)) {
            logFailedStatement(sql);
            return QSharedPointer<T>();
        }
        return query.next() ? fromRecord(query.record(), true) : QSharedPointer<T>();
    }

    /// Runs @p sql with @p params and hands each row to @p take, a callable given the row,
    /// whose value(int) reads a column: through the layer's direct read where the connection's
    /// driver serves the statement, through Qt's query otherwise. False on a failure of the
    /// execution or of a step (isError(), the statement logged); rows handed over before a
    /// failing step stay handed over.
    template <typename Take>
    bool forEachRow(const QString& sql, const QList<QVariant>& params, Take&& take) const
    {
        clearLastError();
        NativeSelect select(_database, sql, params);
        if (select.isAvailable()) {
            if (select.exec()) {
                while (select.next()) {
                    take(static_cast<const NativeSelect&>(select));
                }
            }
            if (select.error().type() != QSqlError::NoError) {
                setLastError(select.error());
                logFailedStatement(sql);
                return false;
            }
            return true;
        }
        QSqlQuery query(_database);
        query.setForwardOnly(true);
        if (!tryExecSqlQuery(query, sql, params)) {
            logFailedStatement(sql);
            return false;
        }
        while (query.next()) {
            take(static_cast<const QSqlQuery&>(query));
        }
        if (query.lastError().isValid()) {
            setLastError(query.lastError());
            logFailedStatement(sql);
            return false;
        }
        return true;
    }

    Vector execMultiSelect(const QString& sql, const QList<QVariant>& params) const
    {
        NativeSelect select(_database, sql, params);
        if (select.isAvailable()) {
            return objectsFromSelect(select, sql, -1);
        }
        QSqlQuery query(_database);
        query.setForwardOnly(true);
        if (!tryExecSqlQuery(query, sql, params)) {
            logFailedStatement(sql);
            return Vector();
        }
        Vector objects = objectsFromQuery(query);
        if (query.lastError().isValid()) {
            logFailedStatement(sql);
        }
        return objects;
    }

    // Selects --------------------------------------------------------------

    Vector select() const { return execMultiSelect(_composer.selectAllQuery(QString()), {}); }

    /// Rows whose column equals the value.
    Vector select(const QPair<QString, QVariant>& columnValue) const
    {
        return execMultiSelect(_composer.selectSpecificQuery(columnValue.first, QString()), { columnValue.second });
    }

    /// The row with these primary-key values, in key column order.
    QSharedPointer<T> select(const QList<QVariant>& keyValues) const
    {
        const int keyCount = _composer.primaryKeys().size();
        if (keyValues.size() != keyCount) {
            KLOG_CRITICAL(databaseLogger(),
                "Number of primary keys does not match the passed unique identifiers! Primary keys count: '{}' UID "
                "count: '{}'!",
                keyCount, keyValues.size());
            return QSharedPointer<T>();
        }
        return execSingleSelect(_composer.selectQuery(), keyValues);
    }

    /// The rows whose one primary-key column holds any of @p keys, in no particular order
    /// (keys without a row give nothing), read in slices within SQLite's limit of bound
    /// values; empty also on a failure (isError()) and for a table whose key is not one column.
    Vector selectByKeys(const QVector<qint64>& keys) const
    {
        const QStringList key = _composer.primaryKeys();
        if (key.size() != 1) {
            KLOG_CRITICAL(databaseLogger(), "A select by keys needs a table of one key column; it has {}.", key.size());
            return Vector();
        }
        constexpr int Slice = 500;
        Vector rows;
        for (int from = 0; from < keys.size(); from += Slice) {
            const int count = std::min(Slice, int(keys.size()) - from);
            QList<QVariant> values;
            for (int i = from; i < from + count; ++i) {
                values.append(keys.at(i));
            }
            rows += execMultiSelect(_composer.selectAllQuery(QStringLiteral(" WHERE %1 IN (?%2);")
                                                                 .arg(_composer.escapedColumnName(key.first()),
                                                                     QStringLiteral(",?").repeated(count - 1))),
                values);
            if (isError()) {
                return Vector();
            }
        }
        return rows;
    }

    /// The values of @p columns (plain column names) of the first row that @p condition (an
    /// expression over the column names, "?" for @p params) selects, read without the rest of
    /// the row; an empty list when no row matches; nullopt on a failure (isError()). On a
    /// statement kept prepared on the connection where the driver serves it.
    std::optional<QList<QVariant>> selectValues(
        const QStringList& columns, const QString& condition, const QList<QVariant>& params) const
    {
        clearLastError();
        QStringList names;
        for (const QString& column : columns) {
            names << _composer.escapedColumnName(column);
        }
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1;")
                                .arg(names.join(QLatin1Char(',')), _composer.escapedTableName(), condition);
        QList<QVariant> values;
        const bool read = forEachRow(sql, params, [&values, &columns](const auto& row) {
            for (int i = 0; i < columns.size(); ++i) {
                values.append(row.value(i));
            }
        });
        if (!read) {
            return std::nullopt;
        }
        return values;
    }

    /// Whether a row with @p key in the one primary-key column is stored, asked on a statement
    /// kept prepared on the connection and without reading the row; nullopt on a failure
    /// (isError()) and for a table whose key is not one column.
    std::optional<bool> containsKey(qint64 key) const
    {
        clearLastError();
        const QStringList keys = _composer.primaryKeys();
        if (keys.size() != 1) {
            KLOG_CRITICAL(
                databaseLogger(), "A look-up by key needs a table of one key column; it has {}.", keys.size());
            return std::nullopt;
        }
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1;")
                                .arg(_composer.escapedTableName(), _composer.escapedColumnName(keys.first()));
        bool found = false;
        if (!forEachRow(sql, { key }, [&found](const auto&) { found = true; })) {
            return std::nullopt;
        }
        return found;
    }

    /// The row with the largest rowid.
    QSharedPointer<T> selectFirst() const { return execSingleSelect(_composer.selectFirst(), { 1 }); }

    /// Whether @p entity satisfies @p condition (an expression over the column names,
    /// "?" for @p params). SQLite evaluates it over the entity's own values; the
    /// table is not read.
    bool checkObjectByCondition(const QSharedPointer<T>& entity, const QString& condition, QList<QVariant> params) const
    {
        if (_composer.columns().isEmpty() || tableName().isEmpty()) {
            KLOG_CRITICAL(databaseLogger(), "Database table name is empty.");
            return false;
        }
        if (entity.isNull()) {
            KLOG_CRITICAL(databaseLogger(), "Input argument '{}' is null!", "t");
            return false;
        }
        if (condition.isEmpty()) {
            return true;
        }
        _object = entity;
        QList<QVariant> values;
        for (const DbProviderData& column : _composer.columns()) {
            if (!_composer.isIgnored(column)) {
                values.append(column.value());
            }
        }
        values.append(params);
        return !execSingleSelect(_composer.checkCondition(condition), values).isNull();
    }

    // Writes ---------------------------------------------------------------

    bool insert(const QSharedPointer<T>& entity)
    {
        return insertOrReplace(QStringLiteral("INSERT"), &entity, &entity + 1);
    }
    bool insert(const Vector& entities)
    {
        return insertOrReplace(QStringLiteral("INSERT"), entities.cbegin(), entities.cend());
    }
    bool replace(const QSharedPointer<T>& entity)
    {
        return insertOrReplace(QStringLiteral("INSERT OR REPLACE"), &entity, &entity + 1);
    }
    bool replace(const Vector& entities)
    {
        return insertOrReplace(QStringLiteral("INSERT OR REPLACE"), entities.cbegin(), entities.cend());
    }
    bool insertOrUpdate(const QSharedPointer<T>& entity) { return insertOrUpdate(&entity, &entity + 1); }
    bool insertOrUpdate(const Vector& entities) { return insertOrUpdate(entities.cbegin(), entities.cend()); }

    /// Writes every entity of the range with @p verb ("INSERT", "INSERT OR REPLACE")
    /// in one savepoint; keys that SQLite assigns are read back into the entities.
    /// A failing row undoes the whole range and returns false.
    template <typename It>
    bool insertOrReplace(const QString& verb, It first, It last)
    {
        // Keys come back through the rowid SQLite reports (an AUTOINCREMENT column is the
        // rowid); a table with triggers may move the row (some store the key negated),
        // so there the row is looked up again.
        const QString readBackSql = _composer.returningInsertQuery();
        const bool lookUpKeys = !readBackSql.isEmpty() && hasTriggers();
        const bool takeRowid = !readBackSql.isEmpty() && !lookUpKeys;
        const QString lookUpSql = lookUpKeys ? _composer.returningInsertLookupQuery() : QString();
        QSqlQuery readBack(_database);
        readBack.setForwardOnly(true);
        bool readBackPrepared = false;
        const auto skip = [this](const DbProviderData& column) { return _composer.isNotInsertColumn(column); };
        return writeBatch(
            _composer.insertOrReplaceQueryString(verb), "Exec INSERT query failed!", first, last,
            [this, &skip] { return _composer.prepareValues(skip); },
            [&](QSqlQuery* query, const NativeWrite* native) {
                if (takeRowid) {
                    setIncrementColumns(native ? native->lastInsertId() : query->lastInsertId());
                } else if (lookUpKeys && native) {
                    // Straight on the handle as the insert was: a Qt query per row cost a good
                    // part of a long history's store.
                    NativeSelect keys(_database, lookUpSql, {});
                    if (!keys.exec()) {
                        setLastError(keys.error());
                        logFailedStatement(lookUpSql);
                    } else {
                        takeIncrementColumns(keys);
                    }
                } else if (lookUpKeys) {
                    const bool read = readBackPrepared
                        ? execPreparedQuery(readBack, readBackSql, {})
                        : (readBackPrepared = tryExecSqlQuery(readBack, readBackSql, {}));
                    if (!read) {
                        logFailedStatement(readBackSql);
                    } else {
                        takeIncrementColumns(readBack);
                    }
                    readBack.finish();
                }
            },
            true);
    }

    /// Inserts each entity of the range or, when it conflicts on the unique fields,
    /// updates that row; the row's key is read back into the entity. One savepoint.
    template <typename It>
    bool insertOrUpdate(It first, It last)
    {
        const auto skipInsert = [this](const DbProviderData& column) { return _composer.isNotInsertColumn(column); };
        const auto skipUpdate = [this](const DbProviderData& column) { return _composer.isNotUpdateColumn(column); };
        return writeBatch(
            _composer.insertOrUpdateQueryString(), "Exec INSERT OR UPDATE query failed!", first, last,
            [&] {
                QList<QVariant> params = _composer.prepareValues(skipInsert);
                params.append(_composer.prepareValues(skipUpdate));
                return params;
            },
            [this](QSqlQuery* query, const NativeWrite*) {
                if (query) { // always: this write never goes the direct way
                    takeIncrementColumns(*query);
                    query->finish();
                }
            },
            false);
    }

    /// Writes the entity's row, found by its primary key; a row that does not exist
    /// is not an error. A table without a primary key refuses.
    ///
    /// The columns that the table's indexes hold are written apart, only when one of them
    /// changes: SQLite rewrites an index's entry for every column it sets, changed or not, so
    /// a row written whole put a page of each index into the write-ahead log. Both statements
    /// run in one savepoint. A table with triggers is written in one. (What the schema holds
    /// is kept per connection: tableFacts().)
    bool update(const QSharedPointer<T>& entity)
    {
        _object = entity;
        const SchemaFacts::Table facts = tableFacts();
        const QSet<QString>& indexed = facts.indexedColumns;
        const auto isIndexed = [&indexed](const DbProviderData& column) { return indexed.contains(column.name()); };
        const QString indexedPart
            = indexed.isEmpty() || facts.hasTriggers ? QString() : _composer.prepareUpdateQuery(isIndexed, true);
        if (indexedPart.isEmpty()) {
            const QString sql = _composer.prepareUpdateQuery();
            if (sql.isEmpty()) {
                KLOG_CRITICAL(databaseLogger(), "Generate query text failed!");
                setLastErrorText(QStringLiteral("Generate query text failed!"));
                return false;
            }
            return execManipulationQuery(sql, _composer.prepareUpdateValues());
        }
        const auto isPlain = [&indexed](const DbProviderData& column) { return !indexed.contains(column.name()); };
        return writeApart(_composer.prepareUpdateQuery(isPlain, false), isPlain, false, indexedPart, isIndexed);
    }

protected:
    /// The update of a row in two statements, its plain columns (@p plainSql, for the columns
    /// @p isPlain takes; written only when they change when @p plainWhenChanged) and those of
    /// its indexes (@p indexedSql, for the columns @p isIndexed takes, written only when one
    /// of them changes), in one savepoint: SQLite rewrites an index entry for every column an
    /// UPDATE sets, so the indexed part changes the row only when it must. An empty text is a
    /// part with nothing to write. False on a failure, with both parts undone.
    bool writeApart(const QString& plainSql, const std::function<bool(const DbProviderData&)>& isPlain,
        bool plainWhenChanged, const QString& indexedSql, const std::function<bool(const DbProviderData&)>& isIndexed)
    {
        if (!beginWrite()) {
            return false;
        }
        if ((!plainSql.isEmpty()
                && !execManipulationQuery(plainSql, _composer.prepareUpdateValues(isPlain, plainWhenChanged)))
            || (!indexedSql.isEmpty()
                && !execManipulationQuery(indexedSql, _composer.prepareUpdateValues(isIndexed, true)))) {
            rollbackWrite();
            return false;
        }
        return commitWrite();
    }

public:
    /// Writes @p columns (names of columns update() writes) of the entity's row alone, found
    /// by its primary key, and only when one of them differs from the entity's value: for a
    /// change that touches nothing else of a row that holds the rest already (a state booked,
    /// a key the server gave), without the getters, bindings and index or trigger work of the
    /// whole row. A row that does not exist, or holds these values already, is not an error.
    bool updateColumns(const QSharedPointer<T>& entity, const QStringList& columns)
    {
        _object = entity;
        const auto take = [&columns](const DbProviderData& column) { return columns.contains(column.name()); };
        const QString sql = _composer.prepareUpdateQuery(take, true);
        if (sql.isEmpty()) {
            KLOG_CRITICAL(databaseLogger(), "Generate query text failed!");
            setLastErrorText(QStringLiteral("Generate query text failed!"));
            return false;
        }
        return execManipulationQuery(sql, _composer.prepareUpdateValues(take, true));
    }

    /// Deletes the entity's row, found by its primary key. A table without a primary
    /// key refuses.
    bool remove(const QSharedPointer<T>& entity)
    {
        _object = entity;
        const QString sql = _composer.deleteQuery();
        if (sql.isEmpty()) {
            setLastErrorText(QStringLiteral("Generate query text failed!"));
            return false;
        }
        QList<QVariant> keys;
        for (const DbProviderData& column : _composer.columns()) {
            if (column.isPrimaryKey()) {
                keys.append(column.value());
            }
        }
        return execManipulationQuery(sql, keys);
    }

protected:
    /// Declares a column bound to a getter and a setter of T (or of a base of T).
    template <typename C, typename SetArgument, typename GetResult>
    void mapFieldM(DbProviderData column, void (C::*setter)(SetArgument), GetResult (C::*getter)() const)
    {
        static_assert(std::is_base_of_v<C, T>, "The accessors must belong to the entity type");
        using Value = std::decay_t<SetArgument>;
        using Setter = void (C::*)(SetArgument);
        using Getter = GetResult (C::*)() const;
        // The getter, the setter and the column reader in one object: a table object is made
        // for nearly every use, and three functions of their own cost an allocation each.
        struct Member final : DbProviderData::Access
        {
            Member(const DbProvider* provider, Setter setter, Getter getter)
                : provider(provider)
                , setter(setter)
                , getter(getter)
            {
            }
            QVariant get() const override { return DbProviderDetail::toVariant((provider->_object.data()->*getter)()); }
            void set(const QVariant& value) const override
            {
                (provider->_object.data()->*setter)(DbProviderDetail::fromVariant<Value>(value));
            }
            void read(const NativeSelect& select, int position) const override
            {
                (provider->_object.data()->*setter)(DbProviderDetail::fromColumn<Value>(select, position));
            }
            const DbProvider* provider;
            Setter setter;
            Getter getter;
        };
        column.setAccess(std::make_shared<const Member>(this, setter, getter));
        _composer.addValue(std::move(column));
    }

    template <typename C, typename SetArgument, typename GetResult>
    void mapFieldM(const QString& name, void (C::*setter)(SetArgument), GetResult (C::*getter)() const,
        bool notNull = false, const QVariant& defaultValue = QVariant(), bool primaryKey = false,
        bool autoIncrement = false)
    {
        mapFieldM(
            DbProviderData(name, constraintsOf(notNull, primaryKey, autoIncrement), defaultValue), setter, getter);
    }

    /// Declares a column with hand-written functions; they reach the current entity
    /// through _object.
    void mapField(const QString& name, DbProviderData::SetValue setter, DbProviderData::GetValue getter,
        bool notNull = false, const QVariant& defaultValue = QVariant(), bool primaryKey = false,
        bool autoIncrement = false)
    {
        _composer.addValue(DbProviderData(name, std::move(setter), std::move(getter),
            constraintsOf(notNull, primaryKey, autoIncrement), defaultValue));
    }

    /// The current object: the entity the column functions act on.
    mutable QSharedPointer<T> _object;

private:
    /// The frame of a write batch: one savepoint and one prepared statement for all
    /// rows of the range. Each row becomes the current object, @p rowValues gives its
    /// values and @p afterRow takes the executed statement (the QSqlQuery, or the direct
    /// statement). With @p native the statement takes the insert columns in their order (an
    /// insert or replace): rows whose values the direct statement binds run on it, the
    /// others through the QSqlQuery. A failing row undoes the batch.
    template <typename It, typename RowValues, typename AfterRow>
    bool writeBatch(
        const QString& sql, const char* failure, It first, It last, RowValues rowValues, AfterRow afterRow, bool native)
    {
        if (sql.isEmpty()) {
            KLOG_CRITICAL(databaseLogger(), "Generate query text failed!");
            setLastErrorText(QStringLiteral("Generate query text failed!"));
            return false;
        }
        if (!beginWrite()) {
            return false;
        }
        NativeWrite direct(_database, native ? sql : QString());
        const bool directAvailable = native && direct.isAvailable();
        QVector<QVariant> directValues;
        const auto skipInsert = [this](const DbProviderData& column) { return _composer.isNotInsertColumn(column); };
        QSqlQuery query(_database);
        query.setForwardOnly(true);
        bool prepared = false;
        for (It it = first; it != last; ++it) {
            _object = *it;
            bool takeDirect = false;
            if (directAvailable) {
                // The values of an insert, kept in one vector from row to row.
                _composer.prepareValues(directValues, skipInsert);
                takeDirect = NativeWrite::canBind(directValues);
            }
            bool ok = false;
            if (takeDirect) {
                ok = execDirect(direct, sql, directValues);
            } else {
                const QList<QVariant> params = rowValues();
                ok = prepared ? execPreparedQuery(query, sql, params)
                              : (prepared = tryExecSqlQuery(query, sql, params));
            }
            if (!ok) {
                logFailedStatement(sql);
                KLOG_CRITICAL(databaseLogger(), "{} Query text: '{}'", failure, sql);
                query.finish();
                rollbackWrite();
                return false;
            }
            if (takeDirect) {
                afterRow(nullptr, &direct);
            } else {
                afterRow(&query, nullptr);
            }
        }
        query.finish();
        return commitWrite();
    }

    /// One run of @p statement, failures recorded and logged as execPreparedQuery() does.
    bool execDirect(NativeWrite& statement, const QString& sql, const QVector<QVariant>& params) const
    {
        clearLastError();
        if (statement.exec(params)) {
            return true;
        }
        setLastError(statement.error());
        logStepFailure(statement.wasPrepared() ? "Exec query" : "Prepare query", sql);
        return false;
    }

    static DbProviderData::Constraints constraintsOf(bool notNull, bool primaryKey, bool autoIncrement)
    {
        DbProviderData::Constraints constraints;
        constraints.setFlag(DbProviderData::NotNull, notNull);
        constraints.setFlag(DbProviderData::PrimaryKey, primaryKey);
        constraints.setFlag(DbProviderData::AutoIncrement, autoIncrement);
        return constraints;
    }

    void logFailedStatement(const QString& sql) const
    {
        if (wasInterrupted()) {
            return; // logged at debug level by logStepFailure()
        }
        KLOG_CRITICAL(databaseLogger(), "Exec sql failed! Query text: '{}'; Sql error info: {}", sql,
            DBErrorInfo(_lastError).toQString());
    }

    /// Hands the AUTOINCREMENT columns of the query's row, in column order, to the
    /// current entity.
    void takeIncrementColumns(QSqlQuery& query) const
    {
        if (!query.next()) {
            return;
        }
        int position = 0;
        for (const DbProviderData& column : _composer.columns()) {
            if (column.isAutoIncrement()) {
                column.setValue(query.value(position++));
            }
        }
    }

    void takeIncrementColumns(NativeSelect& select) const
    {
        if (!select.next()) {
            return;
        }
        int position = 0;
        for (const DbProviderData& column : _composer.columns()) {
            if (column.isAutoIncrement()) {
                column.setValue(select.value(position++));
            }
        }
    }

    void setIncrementColumns(const QVariant& rowid) const
    {
        for (const DbProviderData& column : _composer.columns()) {
            if (column.isAutoIncrement()) {
                column.setValue(rowid);
            }
        }
    }
};
