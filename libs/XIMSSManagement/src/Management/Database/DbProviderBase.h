#pragma once

#include "DbIndexInfo.h"
#include "SchemaFacts.h"
#include "SqlQueryComposer.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

/// The part of a table object that does not depend on its entity type: the
/// connection, the declaration (composer and index groups), the statement
/// execution core, counts, removal by column value and the last error.
/// See DbProvider<T> for the whole contract.
///
/// Every statement binds its values as positional parameters; a failed statement
/// is logged on the "database" logger with its text and error, never its values.
/// No operation throws: failures show in the result, in lastError() and in the log.
class DbProviderBase
{
public:
    DbProviderBase(const QString& tableName, const QSqlDatabase& database);
    virtual ~DbProviderBase();

    DbProviderBase(const DbProviderBase&) = delete;
    DbProviderBase& operator=(const DbProviderBase&) = delete;

    /// Rows passing @p filter (SQL without WHERE, written by the program); -1 on failure.
    virtual qint64 selectCount(const QString& filter) const;
    virtual qint64 selectCount(const QString& filter, const QList<QVariant>& params) const;
    /// Creates the table (if missing) and its declared indexes (once). True when the
    /// table exists afterwards, whatever became of the indexes.
    virtual bool prepare();

    qint64 selectCount() const;
    /// Rows whose column equals the value; -1 on failure.
    qint64 selectCount(const QPair<QString, QVariant>& columnValue) const;
    /// Deletes the rows whose column equals the value.
    bool remove(const QPair<QString, QVariant>& columnValue);

    bool createIndexes();

    /// Prepares @p sql on @p query, binds @p params in order and executes it.
    bool tryExecSqlQuery(QSqlQuery& query, const QString& sql, const QList<QVariant>& params) const;
    bool execManipulationQuery(const QString& sql, const QList<QVariant>& params = QList<QVariant>()) const;
    /// The first row of a query, or an empty record (no row, or failure: see isError()).
    QSqlRecord execSelect(const QString& sql, const QList<QVariant>& params = QList<QVariant>()) const;
    /// The number in column @p position of the first row; -1 when there is none.
    qint64 execSelectCount(const QString& sql, const QList<QVariant>& params, int position) const;

    void clearLastError() const;
    void updateLastError(const QSqlQuery& query) const;
    bool isError() const;
    QSqlError lastError() const;

    QString tableName() const { return _composer.tableName(); }
    const SqlQueryComposer& composer() const { return _composer; }
    QSqlDatabase database() const { return _database; }

    /// The database layer's logger ("database"), for every part of the layer.
    static Kestrune::Logger databaseLogger();

protected:
    /// Binds @p params to an already prepared @p query and executes it;
    /// @p sql serves the log only.
    bool execPreparedQuery(QSqlQuery& query, const QString& sql, const QList<QVariant>& params) const;
    /// Whether the table has triggers (which may change a row after its insert); true when
    /// the schema cannot be read, so that callers take the careful way.
    bool hasTriggers() const { return tableFacts().hasTriggers; }
    /// The columns that the table's indexes hold, as the schema has them.
    QSet<QString> indexedColumns() const { return tableFacts().indexedColumns; }
    /// Both, as the connection keeps them for its current schema (SchemaFacts), read from the
    /// schema when it has none for this table or the schema changed since.
    SchemaFacts::Table tableFacts() const;
    /// Records a failure that has no statement error of its own (e.g. no statement text).
    void setLastErrorText(const QString& text) const;
    /// Records the failure of a statement run outside QSqlQuery.
    void setLastError(const QSqlError& error) const { _lastError = error; }
    /// Logs the last error as the failure of @p step ("Prepare", "Exec", "Fetch row") of @p sql.
    void logStepFailure(const char* step, const QString& sql) const;
    /// Whether the last error is a statement interrupted on the program's request (a read
    /// cancelled through the driver, as at shutdown or when a newer read replaces it): no
    /// fault, so it is logged at debug level, where every other failure is critical.
    bool wasInterrupted() const;

    // A write batch runs inside a savepoint: on its own connection it is a
    // transaction of its own; inside a caller's transaction it nests, so a failed
    // batch undoes only itself and a successful one commits with the caller.
    //
    // Every successful beginWrite() is ended by exactly one commitWrite() or
    // rollbackWrite(), innermost first. commitWrite() of a batch that is the whole
    // transaction returns true only once the rows are committed (visible to other
    // connections); when the commit fails (a busy database, a deferred constraint)
    // the whole transaction is rolled back, so the connection is never left inside
    // a transaction that nobody will end. Inside a caller's transaction a failure
    // undoes the batch and is returned; the caller's transaction stays the caller's.
    bool beginWrite() const;
    bool commitWrite() const;
    void rollbackWrite() const;

    QSqlDatabase _database;
    mutable QSqlError _lastError;
    SqlQueryComposer _composer;
    QList<QVector<DbIndexInfo>> _indexes;

private:
    bool execControl(const QString& statement) const;
    /// tableFacts() read from the schema; @p complete is false when a read failed.
    SchemaFacts::Table readTableFacts(bool* complete) const;
    /// Whether the connection is inside a transaction; unknown for a driver that
    /// gives no SQLite handle.
    std::optional<bool> inTransaction() const;
    /// Ends the innermost open batch and tells whether it was the whole transaction.
    bool takeWriteLevel() const;
    /// Undoes the innermost batch: the whole transaction when the batch is it,
    /// otherwise back to the batch's savepoint.
    void undoWrite(bool ownsTransaction) const;

    /// One entry per open batch, innermost last: whether that batch began the transaction.
    mutable QVector<bool> _writeOwnsTransaction;
};
