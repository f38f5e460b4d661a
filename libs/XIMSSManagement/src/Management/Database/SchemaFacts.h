#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class QSqlDatabase;
class QThread;
struct sqlite3;
struct sqlite3_stmt;

/// What the table layer asks of a table's schema before a write (whether the table has
/// triggers, which of its columns an index holds), kept per connection of the layer's driver
/// so that it is read once per schema instead of once per write: table objects are made for
/// nearly every use and cannot keep it themselves.
///
/// The facts belong to one schema version (SQLite's "PRAGMA schema_version", which every
/// change of the schema, from any connection, moves on): facts() hands out what was kept for
/// the version its caller has just read, and a newer version drops everything kept. Used
/// only on the thread that opened the connection; on any other thread nothing is kept.
class SchemaFacts
{
public:
    struct Table
    {
        /// Whether the table has a trigger (which may change a row after its write).
        bool hasTriggers = false;
        /// The columns that an index of the table holds (by name; expressions left out).
        QSet<QString> indexedColumns;
    };

    SchemaFacts(sqlite3* handle, QThread* thread);
    ~SchemaFacts();

    SchemaFacts(const SchemaFacts&) = delete;
    SchemaFacts& operator=(const SchemaFacts&) = delete;

    /// The facts of @p database's connection; null for a closed connection or one of another
    /// driver.
    static std::shared_ptr<SchemaFacts> of(const QSqlDatabase& database);

    /// The connection's schema version now ("PRAGMA schema_version", on a statement kept for
    /// it); nothing when it cannot be read, on another thread or after close().
    std::optional<qint64> schemaVersion();
    /// The facts kept for @p table under @p schemaVersion; nothing when none are (or on
    /// another thread). A version other than the one kept drops every table's facts.
    std::optional<Table> find(qint64 schemaVersion, const QString& table);
    /// Keeps @p facts of @p table, read under @p schemaVersion.
    void keep(qint64 schemaVersion, const QString& table, const Table& facts);

    /// Finalizes the kept statement and keeps nothing from now on; the driver calls it
    /// before the connection closes.
    void close();

private:
    bool onOwnThread() const;

    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_versionStatement = nullptr;
    QThread* m_thread = nullptr;
    qint64 m_version = -1;
    QHash<QString, Table> m_tables;
};
