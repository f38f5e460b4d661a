#pragma once

#include <QByteArray>
#include <QSqlDriver>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>

class QSqlDatabase;
class SchemaFacts;
class StatementCache;
struct sqlite3;

/// The SQLite driver the local databases are opened with, registered with Qt SQL
/// under the name "SQLITECIPHER". It is a thin layer over Qt's own SQLite driver
/// (the "QSQLITE" plug-in, loaded by its key), which it drives for everything else.
///
/// - Encryption is not available in this build: a connection given a non-empty
///   password (the database passphrase) is refused with a connection error, and
///   no file is created or opened in its place. An empty passphrase opens plain
///   SQLite files.
/// - Connect options are those of Qt's driver ("QSQLITE_OPEN_READONLY",
///   "QSQLITE_ENABLE_REGEXP", "QSQLITE_BUSY_TIMEOUT=…"); cipher options are ignored.
/// - Every SQL function registered with registerFunction() is installed on each
///   connection as it opens, so a function is present before any statement (such
///   as a schema update) runs. Register functions at start-up, before opening.
/// - cancelQuery() interrupts the statement that runs on the connection; it may be
///   called from any thread while the connection is open.
/// - A connection's commits leave the checkpoints of a log in WAL mode to the checkpointer's
///   thread (WalCheckpointer), so that no commit waits for the disk's syncs.
/// - Each open connection keeps its prepared statements for reuse (statementCache(), used
///   by the layer's direct reads and writes); they are finalized before it closes. It also
///   keeps what the layer asks of its tables' schema before writes (schemaFacts()).
class SqliteCipherDriver : public QSqlDriver
{
public:
    static constexpr const char* DriverName = "SQLITECIPHER";

    /// A scalar SQL function: the arguments as QVariants (integer, real, text,
    /// blob or null) -> the result (a null or invalid QVariant gives SQL NULL).
    /// An exception thrown by the function becomes an SQL error of the statement.
    using Function = std::function<QVariant(const QVariantList& arguments)>;

    /// Registers the driver name with Qt SQL; safe to call any number of times.
    /// Programs that link the database layer get it at QCoreApplication start-up.
    static void registerDriver();
    /// Installs @p function as @p name with @p argumentCount arguments (-1: any
    /// number) on every connection opened from now on. A later registration of the
    /// same name and count replaces the earlier one.
    static void registerFunction(const QString& name, int argumentCount, Function function, bool deterministic = true);
    /// A function of one text argument that works on its UTF-8 bytes as they are stored
    /// (no QVariant or QString on the way): it writes its text result into @p result. An SQL
    /// NULL argument gives NULL without a call. For functions that run on every row of a scan.
    using TextFunction = std::function<void(const char* text, int size, QByteArray& result)>;
    static void registerTextFunction(const QString& name, TextFunction function);
    /// A function of two text arguments that answers 1 or 0 on their UTF-8 bytes as they are
    /// stored (nothing copied on the way); an SQL NULL argument gives NULL without a call.
    /// For conditions that run on every row of a scan.
    using TextPredicate = std::function<bool(const char* text, int size, const char* argument, int argumentSize)>;
    static void registerTextPredicate(const QString& name, TextPredicate predicate);

    /// Installs the registered functions on an open connection of Qt's own SQLite
    /// driver too (connections of this driver have them from their start); call it
    /// on the connection's thread. False when @p database is no open SQLite connection.
    static bool installRegisteredFunctions(const QSqlDatabase& database);
    /// The sqlite3 handle of an open connection of this driver or of Qt's
    /// SQLite driver; null otherwise.
    static sqlite3* sqliteHandle(const QSqlDriver* driver);

    /// The kept statements of the open connection; null while it is closed.
    std::shared_ptr<StatementCache> statementCache() const { return _statements; }
    /// What the open connection knows of its tables' schema; null while it is closed.
    std::shared_ptr<SchemaFacts> schemaFacts() const { return _schema; }

    explicit SqliteCipherDriver(QObject* parent = nullptr);
    ~SqliteCipherDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
        const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList tables(QSql::TableType type) const override;
    QSqlIndex primaryIndex(const QString& tableName) const override;
    QSqlRecord record(const QString& tableName) const override;
    QString formatValue(const QSqlField& field, bool trimStrings) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    bool isIdentifierEscaped(const QString& identifier, IdentifierType type) const override;
    QString stripDelimiters(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;
    bool cancelQuery() override;

private:
    bool forward(bool ok);
    /// Runs @p sql (a statement without rows) on a statement kept prepared on the connection;
    /// false with the last error set (@p failure as its text) when it fails.
    bool runKept(const QByteArray& sql, const QString& failure);

    QSqlDriver* _inner = nullptr;
    // Guards _handle between close() and cancelQuery() from another thread.
    std::mutex _handleMutex;
    sqlite3* _handle = nullptr;
    std::shared_ptr<StatementCache> _statements;
    std::shared_ptr<SchemaFacts> _schema;
};
