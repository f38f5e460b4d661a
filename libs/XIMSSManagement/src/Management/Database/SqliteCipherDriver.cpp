/*
 * Implements a Qt SQL driver by wrapping Qt's own SQLite driver and adding to it. SQL functions
 * are registered once for the process and installed on a connection as it opens; opening also sets
 * up the checkpoint watcher, the statement cache and the schema facts for that connection. Queries
 * and metadata calls pass to the inner driver, while transactions run here through cached
 * statements on the same SQLite handle. That handle is shared with cancelQuery(), which may come
 * from another thread, so a mutex guards its changes. Closing undoes the setup before the inner
 * connection goes.
 */
#include "SqliteCipherDriver.h"

#include "SchemaFacts.h"
#include "StatementCache.h"
#include "WalCheckpointer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QSqlDriverPlugin>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QThread>
#include <QVector>

#include <sqlite3.h>

#include <exception>
#include <memory>

namespace {

const QString SqliteKey = QStringLiteral("QSQLITE");

/// Qt's SQLite driver plug-in, found by its key in the "sqldrivers" folders of
/// the library paths and kept loaded for the life of the process.
QSqlDriverPlugin* sqlitePlugin()
{
    // The search runs once, under the thread-safe initialisation of a local static. A failed
    // search is remembered too, so the library paths must be complete before the first driver is
    // created.
    static QSqlDriverPlugin* const plugin = []() -> QSqlDriverPlugin* {
        for (const QString& path : QCoreApplication::libraryPaths()) {
            const QDir folder(path + QStringLiteral("/sqldrivers"));
            for (const QString& file : folder.entryList(QDir::Files)) {
                QPluginLoader loader(folder.absoluteFilePath(file));
                // The metadata can be read without loading the library, so plug-ins for other
                // databases are not loaded just to be rejected.
                const QJsonArray keys = loader.metaData()
                                            .value(QStringLiteral("MetaData"))
                                            .toObject()
                                            .value(QStringLiteral("Keys"))
                                            .toArray();
                if (!keys.contains(SqliteKey)) {
                    continue;
                }
                if (auto* found = qobject_cast<QSqlDriverPlugin*>(loader.instance())) {
                    return found;
                }
                // A plug-in that matches but does not load is logged and the search goes on, as
                // another library path may hold a usable one.
                qCritical() << "Loading the SQLite driver plug-in failed:" << loader.errorString();
            }
        }
        return nullptr;
    }();
    return plugin;
}

// One registered SQL function. Entries are shared and constant: the list and each connection that
// installed the function hold a reference, so an entry lives until the last of them lets go. The
// register functions fill exactly one of the three callables, and callFunction() chooses its path
// by which one is set.
struct FunctionEntry
{
    QByteArray name;
    int argumentCount = 0;
    int flags = 0;
    SqliteCipherDriver::Function function;
    SqliteCipherDriver::TextFunction textFunction; ///< set instead of function for a text function
    SqliteCipherDriver::TextPredicate textPredicate; ///< set instead of function for a text predicate
};

// Made at first use, like the list below, so that registration also works from static initialisers
// in other source files. It must be held for every access to functions().
std::mutex& functionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QVector<std::shared_ptr<const FunctionEntry>>& functions()
{
    static QVector<std::shared_ptr<const FunctionEntry>> entries;
    return entries;
}

// Copies text and blobs into Qt types, because SQLite's pointers are valid just for the duration
// of the call. NULL becomes an invalid QVariant.
QVariant toVariant(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value)));
    case SQLITE_BLOB: {
        // The data is fetched before the size, since fetching may convert the value and the size
        // must describe the converted form.
        const void* data = sqlite3_value_blob(value);
        const int size = sqlite3_value_bytes(value);
        return QVariant(QByteArray(static_cast<const char*>(data), size));
    }
    default:
        return QVariant();
    }
}

void setResult(sqlite3_context* context, const QVariant& result)
{
    // Tested before the type, as a null QVariant can still carry one: a null Int would otherwise
    // come out as 0 instead of NULL.
    if (result.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    switch (result.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_result_int64(context, result.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(context, result.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = result.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone when this
        // function returns.
        sqlite3_result_blob(context, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        return;
    }
    // Other types, such as dates, are stored as the text that QVariant::toString() gives for them.
    default: {
        const QByteArray text = result.toString().toUtf8();
        sqlite3_result_text(context, text.constData(), text.size(), SQLITE_TRANSIENT);
        return;
    }
    }
}

// The single C callback behind all registered functions; the user data says which entry is meant.
// Text predicates and text functions read SQLite's UTF-8 directly and skip the conversion to
// QVariant, and the general path serves the rest.
void callFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const auto* entry = static_cast<const std::shared_ptr<const FunctionEntry>*>(sqlite3_user_data(context));
    if ((*entry)->textPredicate) {
        // NULL in either argument gives NULL, as SQL comparisons do, and the predicate is not
        // called.
        if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        // The text is fetched before its size, so that the size counts the UTF-8 bytes. SQLite can
        // return a null pointer when memory runs out; the call below then passes an empty text of
        // size 0.
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int size = sqlite3_value_bytes(argv[0]);
        const char* argument = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        const int argumentSize = sqlite3_value_bytes(argv[1]);
        try {
            sqlite3_result_int(context,
                (*entry)->textPredicate(
                    text ? text : "", text ? size : 0, argument ? argument : "", argument ? argumentSize : 0)
                    ? 1
                    : 0);
        } catch (const std::exception& error) {
            // An exception must not pass through SQLite's C code, so it becomes an error of the
            // running statement. The -1 tells SQLite to read the message up to its terminating
            // zero.
            sqlite3_result_error(context, error.what(), -1);
        }
        return;
    }
    if ((*entry)->textFunction) {
        if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int size = sqlite3_value_bytes(argv[0]);
        thread_local QByteArray result;
        // The buffer is shared by the calls on this thread and still holds the previous result, so
        // it is emptied first.
        result.resize(0);
        try {
            (*entry)->textFunction(text ? text : "", text ? size : 0, result);
        } catch (const std::exception& error) {
            sqlite3_result_error(context, error.what(), -1);
            return;
        }
        // SQLite has to copy the text, because the next call on this thread overwrites the buffer.
        sqlite3_result_text(context, result.constData(), result.size(), SQLITE_TRANSIENT);
        return;
    }
    // Here NULL arguments do reach the function, as invalid QVariants, so it has to handle them
    // itself.
    QVariantList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i) {
        arguments.append(toVariant(argv[i]));
    }
    try {
        setResult(context, (*entry)->function(arguments));
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    } catch (...) {
        sqlite3_result_error(context, "SQL function failed", -1);
    }
}

// SQLite calls this when the function is replaced or the connection closes. It drops one
// reference; the entry itself may live on in the list and in other connections.
void destroyEntry(void* pointer)
{
    delete static_cast<std::shared_ptr<const FunctionEntry>*>(pointer);
}

void installFunctions(sqlite3* handle)
{
    QVector<std::shared_ptr<const FunctionEntry>> entries;
    {
        // The list is copied under the lock and installed without it, so registration elsewhere
        // does not wait for SQLite. A function registered after this point is missing on this
        // connection until it is opened again.
        std::lock_guard<std::mutex> lock(functionsMutex());
        entries = functions();
    }
    for (const auto& entry : entries) {
        // Each connection gets its own heap-allocated shared_ptr, since SQLite can carry just a
        // plain pointer.
        auto* userData = new std::shared_ptr<const FunctionEntry>(entry);
        const int rc = sqlite3_create_function_v2(handle, entry->name.constData(), entry->argumentCount, entry->flags,
            userData, &callFunction, nullptr, nullptr, &destroyEntry);
        // The user data must not be deleted here: on failure sqlite3_create_function_v2() has
        // already called destroyEntry(), and a second delete would corrupt memory. The remaining
        // functions are still installed.
        if (rc != SQLITE_OK) {
            qCritical() << "Registering SQL function" << QString::fromUtf8(entry->name)
                        << "failed:" << QString::fromUtf8(sqlite3_errstr(rc));
        }
    }
}

void registerAtStartUp()
{
    SqliteCipherDriver::registerDriver();
}

} // namespace

// Runs when the QCoreApplication object is constructed, so the driver name is known before the
// application opens its first database.
Q_COREAPP_STARTUP_FUNCTION(registerAtStartUp)

void SqliteCipherDriver::registerDriver()
{
    // Registration can also be requested directly; the flag keeps a second call from replacing the
    // creator. Qt takes ownership of the creator object.
    static std::once_flag once;
    std::call_once(once, [] {
        QSqlDatabase::registerSqlDriver(QString::fromLatin1(DriverName), new QSqlDriverCreator<SqliteCipherDriver>());
    });
}

// Takes effect on connections opened afterwards. An argument count of -1 means any number to
// SQLite. Pass deterministic just for a function that gives the same result for the same
// arguments, since SQLite may then reuse a result instead of calling again. Registering the same
// name and argument count again makes the later one win, as entries are installed in order.
void SqliteCipherDriver::registerFunction(const QString& name, int argumentCount, Function function, bool deterministic)
{
    auto entry = std::make_shared<FunctionEntry>();
    entry->name = name.toUtf8();
    entry->argumentCount = argumentCount;
    entry->flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    entry->function = std::move(function);
    std::lock_guard<std::mutex> lock(functionsMutex());
    functions().append(std::move(entry));
}

// For functions of one text. They are registered as deterministic without asking, so the result
// may depend on nothing but the argument. NULL gives NULL without a call.
void SqliteCipherDriver::registerTextFunction(const QString& name, TextFunction function)
{
    auto entry = std::make_shared<FunctionEntry>();
    entry->name = name.toUtf8();
    entry->argumentCount = 1;
    entry->flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    entry->textFunction = std::move(function);
    std::lock_guard<std::mutex> lock(functionsMutex());
    functions().append(std::move(entry));
}

// The same for a yes-or-no test on two texts, which SQL sees as 1 or 0.
void SqliteCipherDriver::registerTextPredicate(const QString& name, TextPredicate predicate)
{
    auto entry = std::make_shared<FunctionEntry>();
    entry->name = name.toUtf8();
    entry->argumentCount = 2;
    entry->flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    entry->textPredicate = std::move(predicate);
    std::lock_guard<std::mutex> lock(functionsMutex());
    functions().append(std::move(entry));
}

// Meant for connections opened through another driver, such as Qt's plain SQLite one. Returns
// false for a closed database or one that is not SQLite.
bool SqliteCipherDriver::installRegisteredFunctions(const QSqlDatabase& database)
{
    if (!database.isOpen()) {
        return false;
    }
    // A connection of this class got its functions in open(), so nothing is installed again, not
    // even functions registered since.
    if (dynamic_cast<const SqliteCipherDriver*>(database.driver())) {
        return true;
    }
    sqlite3* handle = sqliteHandle(database.driver());
    if (!handle) {
        return false;
    }
    installFunctions(handle);
    return true;
}

sqlite3* SqliteCipherDriver::sqliteHandle(const QSqlDriver* driver)
{
    if (driver == nullptr || !driver->isOpen()) {
        return nullptr;
    }
    const QVariant handle = driver->handle();
    // The type name is checked before the cast, because drivers for other databases put other
    // handle types into the variant.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    // constData() points at the stored pointer, not at the database, hence the extra dereference.
    // The result is valid until the driver closes.
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteCipherDriver::SqliteCipherDriver(QObject* parent)
    : QSqlDriver(parent)
{
    // Without the plug-in _inner stays null. The object can still be used: open() reports the
    // error, and the other methods test for it.
    if (QSqlDriverPlugin* plugin = sqlitePlugin()) {
        _inner = plugin->create(SqliteKey);
    }
    if (_inner) {
        // As a child, the inner driver is deleted by the QObject destructor, after this class's
        // own destructor has closed the connection.
        _inner->setParent(this);
    }
}

SqliteCipherDriver::~SqliteCipherDriver()
{
    close();
}

// Callers see just this object's lastError(), so a failure of the inner driver has to be copied
// over.
bool SqliteCipherDriver::forward(bool ok)
{
    if (!ok && _inner) {
        setLastError(_inner->lastError());
    }
    return ok;
}

bool SqliteCipherDriver::hasFeature(DriverFeature feature) const
{
    // Answered here because cancelQuery() is implemented by this class; the other features are
    // those of the inner driver.
    if (feature == CancelQuery) {
        return true;
    }
    return _inner && _inner->hasFeature(feature);
}

bool SqliteCipherDriver::open(const QString& db, const QString& user, const QString& password, const QString& host,
    int port, const QString& options)
{
    if (isOpen()) {
        close();
    }
    if (!_inner) {
        setLastError(QSqlError(
            QStringLiteral("Qt's SQLite driver plug-in is not available"), QString(), QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    if (!password.isEmpty()) {
        // Refused before anything touches the file: a database meant to be encrypted
        // must never be created or written as plain SQLite.
        setLastError(QSqlError(QStringLiteral("Database encryption is not available"),
            QStringLiteral("Refusing to open '%1' with a passphrase: this SQLite driver cannot encrypt").arg(db),
            QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    // Results are created by the inner driver and follow its policy, so the one set on this object
    // is handed on.
    _inner->setNumericalPrecisionPolicy(numericalPrecisionPolicy());
    if (!_inner->open(db, user, password, host, port, options)) {
        setLastError(_inner->lastError());
        setOpenError(true);
        return false;
    }
    sqlite3* handle = sqliteHandle(_inner);
    // Done before the connection is reported open, so the first query can already use the
    // functions.
    installFunctions(handle);
    // Its commits leave the log's checkpoints to a thread of their own.
    WalCheckpointer::watch(handle);
    {
        std::lock_guard<std::mutex> lock(_handleMutex);
        _handle = handle;
    }
    // The connection is used on the thread that opens it.
    _statements = std::make_shared<StatementCache>(handle, QThread::currentThread());
    // Bound to the opening thread like the statement cache, and closed with it in close().
    _schema = std::make_shared<SchemaFacts>(handle, QThread::currentThread());
    // Comes last, so that an open driver has its handle, functions and caches in place.
    setOpen(true);
    setOpenError(false);
    return true;
}

void SqliteCipherDriver::close()
{
    {
        // The handle is cleared first. cancelQuery() holds the same mutex while it interrupts, so
        // this waits for a running call, and later ones find null instead of a closed connection.
        std::lock_guard<std::mutex> lock(_handleMutex);
        _handle = nullptr;
    }
    // SQLite closes no connection that still has statements.
    if (_statements) {
        // Closed explicitly before the reset, because another holder of the shared pointer could
        // otherwise keep the statements alive past this point.
        _statements->close();
        _statements.reset();
    }
    if (_schema) {
        _schema->close();
        _schema.reset();
    }
    if (_inner && _inner->isOpen()) {
        _inner->close();
    }
    // Makes a second close() harmless, for example when the destructor follows an explicit one.
    if (isOpen()) {
        setOpen(false);
        setOpenError(false);
    }
}

QSqlResult* SqliteCipherDriver::createResult() const
{
    // The result belongs to the inner driver, so ordinary queries run in Qt's own SQLite code and
    // do not pass through runKept().
    return _inner ? _inner->createResult() : nullptr;
}

// Runs a statement that returns no rows: takes it from the cache, compiles it on a miss, steps it
// once and gives it back. Returns false without setting an error when the driver is not open.
bool SqliteCipherDriver::runKept(const QByteArray& sql, const QString& failure)
{
    // Only this thread (the connection's) writes the handle.
    sqlite3* handle = _handle;
    if (!handle || !_statements) {
        return false;
    }
    sqlite3_stmt* statement = _statements->take(sql);
    if (!statement) {
        const int rc = sqlite3_prepare_v2(handle, sql.constData(), sql.size(), &statement, nullptr);
        if (rc != SQLITE_OK || !statement) {
            // Finalising a null statement does nothing, so this covers both a failed compile and
            // an empty one.
            sqlite3_finalize(statement);
            setLastError(QSqlError(failure, QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::TransactionError,
                QString::number(rc & 0xff)));
            return false;
        }
    }
    const int rc = sqlite3_step(statement);
    const bool done = rc == SQLITE_DONE;
    if (!done) {
        // The message is read before the statement goes back, as a later call on the connection
        // may overwrite it.
        setLastError(QSqlError(failure, QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::TransactionError,
            QString::number(rc & 0xff)));
    }
    // Given back after a failure as well, along with the outcome. A COMMIT that fails as busy
    // leaves the transaction open and can be tried again.
    _statements->give(sql, statement, done);
    return done;
}

// The transaction's statements run once or more per change: they stay prepared on the
// connection instead of being compiled anew for each transaction.
bool SqliteCipherDriver::beginTransaction()
{
    if (_handle && _statements) {
        // A plain BEGIN is deferred: SQLite takes no lock until the first read or write, so a busy
        // database shows up there and not here.
        return runKept(QByteArrayLiteral("BEGIN"), QStringLiteral("Unable to begin transaction"));
    }
    return forward(_inner && _inner->beginTransaction());
}

bool SqliteCipherDriver::commitTransaction()
{
    if (_handle && _statements) {
        return runKept(QByteArrayLiteral("COMMIT"), QStringLiteral("Unable to commit transaction"));
    }
    return forward(_inner && _inner->commitTransaction());
}

bool SqliteCipherDriver::rollbackTransaction()
{
    if (_handle && _statements) {
        // SQLite ends a transaction by itself after some errors, such as a full disk; ROLLBACK
        // then fails because none is active.
        return runKept(QByteArrayLiteral("ROLLBACK"), QStringLiteral("Unable to rollback transaction"));
    }
    return forward(_inner && _inner->rollbackTransaction());
}

QStringList SqliteCipherDriver::tables(QSql::TableType type) const
{
    return _inner ? _inner->tables(type) : QStringList();
}

QSqlIndex SqliteCipherDriver::primaryIndex(const QString& tableName) const
{
    return _inner ? _inner->primaryIndex(tableName) : QSqlIndex();
}

QSqlRecord SqliteCipherDriver::record(const QString& tableName) const
{
    return _inner ? _inner->record(tableName) : QSqlRecord();
}

QString SqliteCipherDriver::formatValue(const QSqlField& field, bool trimStrings) const
{
    // Without the inner driver the base class formats the value by Qt's generic rules; the
    // identifier functions below fall back in the same way.
    return _inner ? _inner->formatValue(field, trimStrings) : QSqlDriver::formatValue(field, trimStrings);
}

QString SqliteCipherDriver::escapeIdentifier(const QString& identifier, IdentifierType type) const
{
    return _inner ? _inner->escapeIdentifier(identifier, type) : QSqlDriver::escapeIdentifier(identifier, type);
}

bool SqliteCipherDriver::isIdentifierEscaped(const QString& identifier, IdentifierType type) const
{
    return _inner ? _inner->isIdentifierEscaped(identifier, type) : QSqlDriver::isIdentifierEscaped(identifier, type);
}

QString SqliteCipherDriver::stripDelimiters(const QString& identifier, IdentifierType type) const
{
    return _inner ? _inner->stripDelimiters(identifier, type) : QSqlDriver::stripDelimiters(identifier, type);
}

QVariant SqliteCipherDriver::handle() const
{
    // Passing on the inner handle is what lets sqliteHandle() work on this driver too.
    return _inner ? _inner->handle() : QVariant();
}

bool SqliteCipherDriver::cancelQuery()
{
    // Held across the interrupt, because SQLite forbids interrupting a connection that is being
    // closed.
    std::lock_guard<std::mutex> lock(_handleMutex);
    if (_handle == nullptr) {
        return false;
    }
    // Stops every statement running on the connection, each with SQLITE_INTERRUPT. The true
    // returned next means that the request was made, not that anything was running.
    sqlite3_interrupt(_handle);
    return true;
}
