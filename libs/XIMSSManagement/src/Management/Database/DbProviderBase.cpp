#include "DbProviderBase.h"

#include "ErrorInfo.h"
#include "NativeSelect.h"
#include "NativeWrite.h"
#include "SqliteCipherDriver.h"

#include <QSqlDriver>
#include <QThread>

#include <sqlite3.h>

#include <utility>

namespace {

const QString SavepointName = QStringLiteral("maerlune_write");

/// In debug builds: a critical and an assertion when the calling thread is not the
/// connection's own. Nothing in release builds.
void checkConnectionThread([[maybe_unused]] const QSqlDatabase& database)
{
#ifndef NDEBUG
    // A connection is used only on the thread that made it (its driver lives there): a
    // write from another thread interleaves its savepoint with the owner's on the one
    // SQLite handle, releases the owner's and, sooner or later, corrupts the pager. Debug
    // builds and the tests stop at the first such write, where it is made.
    // A connection whose thread has ended (a pool's thread let go by a wait for the pool)
    // has no owner left to interleave with: its driver's thread reads null then. A closed
    // connection has no SQLite handle to share: its write fails, as it should.
    const QSqlDriver* driver = database.driver();
    if (driver && database.isOpen() && driver->thread() && driver->thread() != QThread::currentThread()) {
        KLOG_CRITICAL(DbProviderBase::databaseLogger(), "Connection '{}' written to from thread {} outside its own!",
            database.connectionName(), static_cast<const void*>(QThread::currentThread()));
        Q_ASSERT_X(false, "DbProviderBase", "a connection is written to on a thread other than its own");
    }
#endif
}

} // namespace

DbProviderBase::DbProviderBase(const QString& tableName, const QSqlDatabase& database)
    : _database(database)
    , _composer(tableName)
{
    // Keeps the driver linked into every program that has tables.
    SqliteCipherDriver::registerDriver();
}

DbProviderBase::~DbProviderBase() = default;

Kestrune::Logger DbProviderBase::databaseLogger()
{
    return Kestrune::LoggerRegistry::instance()->namedOrDefault(std::string_view("database"));
}

bool DbProviderBase::prepare()
{
    clearLastError();
    const QString sql = _composer.createTableQuery();
    QSqlQuery query(_database);
    if (!query.exec(sql)) {
        updateLastError(query);
        KLOG_CRITICAL(databaseLogger(), "Exec sql failed! Query text: '{}'; Sql error info: {}", sql,
            DBErrorInfo(_lastError).toQString());
        return false;
    }
    if (!createIndexes()) {
        KLOG_CRITICAL(databaseLogger(), "Create indexes for table '{}' failed!", tableName());
    }
    return true;
}

bool DbProviderBase::createIndexes()
{
    if (_indexes.isEmpty()) {
        return true;
    }
    const QList<QVector<DbIndexInfo>> groups = std::exchange(_indexes, {});
    for (const QVector<DbIndexInfo>& group : groups) {
        const QString sql = _composer.createIndexQuery(group);
        if (!execManipulationQuery(sql)) {
            KLOG_CRITICAL(databaseLogger(), "Create index failed with sql query! Query text: '{}'", sql);
        }
    }
    return !isError();
}

bool DbProviderBase::tryExecSqlQuery(QSqlQuery& query, const QString& sql, const QList<QVariant>& params) const
{
    clearLastError();
    if (!query.prepare(sql)) {
        updateLastError(query);
        logStepFailure("Prepare query", sql);
        return false;
    }
    return execPreparedQuery(query, sql, params);
}

bool DbProviderBase::execPreparedQuery(QSqlQuery& query, const QString& sql, const QList<QVariant>& params) const
{
    clearLastError();
    for (int i = 0; i < params.size(); ++i) {
        query.bindValue(i, params.at(i));
    }
    if (query.exec()) {
        return true;
    }
    updateLastError(query);
    logStepFailure("Exec query", sql);
    return false;
}

void DbProviderBase::logStepFailure(const char* step, const QString& sql) const
{
    if (wasInterrupted()) {
        KLOG_DEBUG(databaseLogger(), "{} interrupted as asked. Query text: '{}'", step, sql);
        return;
    }
    KLOG_CRITICAL(databaseLogger(), "{} failed! Query text: '{}'; Sql error info: {}", step, sql,
        DBErrorInfo(_lastError).toQString());
}

bool DbProviderBase::wasInterrupted() const
{
    // Only sqlite3_interrupt() gives this code, and only the driver's cancelQuery() calls it.
    bool ok = false;
    const int code = _lastError.nativeErrorCode().toInt(&ok);
    return ok && (code & 0xff) == SQLITE_INTERRUPT;
}

namespace {

/// Whether @p sql writes rows (an INSERT, REPLACE, UPDATE or DELETE): such a statement is kept
/// prepared on its connection; others (the schema's) are compiled each time, as they run once.
bool writesRows(const QString& sql)
{
    const QStringRef text = QStringRef(&sql).trimmed();
    for (const char* verb : { "INSERT", "REPLACE", "UPDATE", "DELETE" }) {
        const QLatin1String word(verb);
        if (text.startsWith(word, Qt::CaseInsensitive) && text.size() > word.size() && text.at(word.size()).isSpace()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool DbProviderBase::execManipulationQuery(const QString& sql, const QList<QVariant>& params) const
{
    checkConnectionThread(_database);
    // A write run once per change (a state, a journal row) is bound to the connection's kept
    // statement instead of being compiled anew each time.
    const QVector<QVariant> values = params.toVector();
    if (writesRows(sql) && NativeWrite::canBind(values)) {
        NativeWrite statement(_database, sql);
        if (statement.isAvailable()) {
            clearLastError();
            if (!statement.exec(values)) {
                setLastError(statement.error());
                logStepFailure(statement.wasPrepared() ? "Exec query" : "Prepare query", sql);
                KLOG_CRITICAL(databaseLogger(), "Exec sql failed! Query text: '{}'; Sql error info: {}", sql,
                    DBErrorInfo(_lastError).toQString());
                return false;
            }
            return true;
        }
    }
    QSqlQuery query(_database);
    if (!tryExecSqlQuery(query, sql, params)) {
        KLOG_CRITICAL(databaseLogger(), "Exec sql failed! Query text: '{}'; Sql error info: {}", sql,
            DBErrorInfo(_lastError).toQString());
        return false;
    }
    return !isError();
}

QSqlRecord DbProviderBase::execSelect(const QString& sql, const QList<QVariant>& params) const
{
    clearLastError();
    if (sql.isEmpty()) {
        return QSqlRecord();
    }
    QSqlQuery query(_database);
    query.setForwardOnly(true);
    if (!tryExecSqlQuery(query, sql, params)) {
        // A statement interrupted as asked (a cancelled background count) is no failure: the
        // step logged it already.
        if (!wasInterrupted()) {
            KLOG_CRITICAL(databaseLogger(), "Exec sql failed! Query text: '{}'; Sql error info: {}", sql,
                DBErrorInfo(_lastError).toQString());
        }
        return QSqlRecord();
    }
    return query.next() ? query.record() : QSqlRecord();
}

qint64 DbProviderBase::execSelectCount(const QString& sql, const QList<QVariant>& params, int position) const
{
    const QVariant value = execSelect(sql, params).value(position);
    if (value.isNull() && wasInterrupted()) {
        return -1;
    }
    if (value.isNull()) {
        KLOG_CRITICAL(databaseLogger(), "Get value by position '{}' failed!", position);
        return -1;
    }
    if (!value.canConvert<qint64>()) {
        KLOG_CRITICAL(databaseLogger(), "Value of type '{}' cannot be converted to qint64!", value.typeName());
        return -1;
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok) {
        KLOG_CRITICAL(databaseLogger(), "Convert from '{}' to '{}' failed!", "QVariant", "qint64");
        return -1;
    }
    return number;
}

qint64 DbProviderBase::selectCount() const
{
    return execSelectCount(_composer.selectCountQuery(), {}, 0);
}

qint64 DbProviderBase::selectCount(const QString& filter) const
{
    return execSelectCount(_composer.selectCountQueryWithFilter(filter), {}, 0);
}

qint64 DbProviderBase::selectCount(const QString& filter, const QList<QVariant>& params) const
{
    return execSelectCount(_composer.selectCountQueryWithFilter(filter), params, 0);
}

qint64 DbProviderBase::selectCount(const QPair<QString, QVariant>& columnValue) const
{
    return execSelectCount(_composer.selectCountQuery(columnValue.first), { columnValue.second }, 0);
}

bool DbProviderBase::remove(const QPair<QString, QVariant>& columnValue)
{
    return execManipulationQuery(_composer.deleteSpecificQuery(columnValue.first), { columnValue.second });
}

void DbProviderBase::clearLastError() const
{
    // Cheap when already clear: a QSqlError is only rebuilt after a failure.
    if (_lastError.type() != QSqlError::NoError || !_lastError.driverText().isEmpty()
        || !_lastError.databaseText().isEmpty() || !_lastError.nativeErrorCode().isEmpty()) {
        _lastError = QSqlError();
    }
}

void DbProviderBase::updateLastError(const QSqlQuery& query) const
{
    const QSqlError error = query.lastError();
    if (!(error == _lastError)) {
        _lastError = error;
    }
}

bool DbProviderBase::isError() const
{
    return _lastError.isValid() && _lastError.type() != QSqlError::NoError;
}

QSqlError DbProviderBase::lastError() const
{
    return _lastError;
}

SchemaFacts::Table DbProviderBase::readTableFacts(bool* complete) const
{
    *complete = true;
    SchemaFacts::Table facts;
    const QString triggers
        = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE LIMIT 1;");
    const QString indexed = QStringLiteral("SELECT DISTINCT info.name FROM pragma_index_list(?) AS list, "
                                           "pragma_index_info(list.name) AS info WHERE info.name IS NOT NULL;");
    NativeSelect direct(_database, triggers, { tableName() });
    if (direct.isAvailable()) {
        // When the schema cannot be read, look keys up the careful way.
        facts.hasTriggers = !direct.exec() || direct.next() || direct.error().isValid();
        *complete = !direct.error().isValid();
        NativeSelect columns(_database, indexed, { tableName() });
        if (columns.exec()) {
            while (columns.next()) {
                facts.indexedColumns.insert(columns.text(0));
            }
        }
        if (columns.error().isValid()) {
            *complete = false;
        }
        return facts;
    }
    QSqlQuery query(_database);
    query.setForwardOnly(true);
    query.prepare(triggers);
    query.addBindValue(tableName());
    facts.hasTriggers = !query.exec() || query.next();
    *complete = !query.lastError().isValid();
    query.finish();
    QSqlQuery columns(_database);
    columns.setForwardOnly(true);
    columns.prepare(indexed);
    columns.addBindValue(tableName());
    if (columns.exec()) {
        while (columns.next()) {
            facts.indexedColumns.insert(columns.value(0).toString());
        }
    }
    if (columns.lastError().isValid()) {
        *complete = false;
    }
    return facts;
}

SchemaFacts::Table DbProviderBase::tableFacts() const
{
    // Asked before every update and every batch of inserts: read once per schema version of
    // the connection, not once per write.
    const std::shared_ptr<SchemaFacts> kept = SchemaFacts::of(_database);
    const std::optional<qint64> version = kept ? kept->schemaVersion() : std::nullopt;
    if (version) {
        if (std::optional<SchemaFacts::Table> facts = kept->find(*version, tableName())) {
            return *facts;
        }
    }
    bool complete = false;
    const SchemaFacts::Table facts = readTableFacts(&complete);
    if (version && complete) {
        kept->keep(*version, tableName(), facts);
    }
    return facts;
}

void DbProviderBase::setLastErrorText(const QString& text) const
{
    _lastError = QSqlError(QString(), text, QSqlError::StatementError);
}

bool DbProviderBase::execControl(const QString& statement) const
{
    // The savepoints of every batch and split update: kept prepared on the connection, not
    // parsed again for each.
    NativeWrite direct(_database, statement);
    if (direct.isAvailable()) {
        if (direct.exec({})) {
            return true;
        }
        _lastError = direct.error();
        KLOG_CRITICAL(databaseLogger(), "Transaction statement failed! Query text: '{}'; Sql error info: {}", statement,
            DBErrorInfo(_lastError).toQString());
        return false;
    }
    QSqlQuery query(_database);
    if (query.exec(statement)) {
        return true;
    }
    KLOG_CRITICAL(databaseLogger(), "Transaction statement failed! Query text: '{}'; Sql error info: {}", statement,
        DBErrorInfo(query.lastError()).toQString());
    _lastError = query.lastError();
    return false;
}

std::optional<bool> DbProviderBase::inTransaction() const
{
    sqlite3* handle = SqliteCipherDriver::sqliteHandle(_database.driver());
    if (!handle) {
        return std::nullopt;
    }
    return sqlite3_get_autocommit(handle) == 0;
}

bool DbProviderBase::takeWriteLevel() const
{
    if (_writeOwnsTransaction.isEmpty()) {
        return false;
    }
    const bool owns = _writeOwnsTransaction.last();
    _writeOwnsTransaction.removeLast();
    return owns;
}

bool DbProviderBase::beginWrite() const
{
    checkConnectionThread(_database);
    clearLastError();
    // Without a handle the batch is taken as nested: it then never ends a transaction
    // that it did not begin.
    const bool ownsTransaction = !inTransaction().value_or(true);
    if (!execControl(QStringLiteral("SAVEPOINT ") + SavepointName + QLatin1Char(';'))) {
        return false;
    }
    _writeOwnsTransaction.append(ownsTransaction);
    return true;
}

bool DbProviderBase::commitWrite() const
{
    const bool ownsTransaction = takeWriteLevel();
    const QSqlError pending = _lastError;
    if (!execControl(QStringLiteral("RELEASE ") + SavepointName + QLatin1Char(';'))) {
        const QSqlError commitError = _lastError;
        undoWrite(ownsTransaction);
        _lastError = commitError;
        return false;
    }
    // A successful commit keeps what an earlier statement of the batch recorded.
    _lastError = pending;
    return true;
}

void DbProviderBase::rollbackWrite() const
{
    const QSqlError cause = _lastError;
    undoWrite(takeWriteLevel());
    _lastError = cause;
}

void DbProviderBase::undoWrite(bool ownsTransaction) const
{
    if (ownsTransaction) {
        // The batch is the whole transaction. A failed RELEASE (busy database, deferred
        // constraint) leaves it open, and a second RELEASE may fail the same way: roll it
        // back as a whole. SQLite may have rolled it back itself already (I/O errors).
        if (inTransaction().value_or(true)) {
            execControl(QStringLiteral("ROLLBACK;"));
        }
        return;
    }
    execControl(QStringLiteral("ROLLBACK TO ") + SavepointName + QLatin1Char(';'));
    execControl(QStringLiteral("RELEASE ") + SavepointName + QLatin1Char(';'));
}
