/*
 * Keeps facts about tables for one schema version at a time, along with the prepared statement
 * that reads that version. A caller takes schemaVersion(), passes it to find() and, when nothing
 * comes back, reads the facts itself and hands them to keep() under the same version. Everything
 * in m_tables belongs to m_version, so both methods empty the map before they adopt another
 * version.
 */
#include "SchemaFacts.h"

#include "SqliteCipherDriver.h"

#include <QSqlDatabase>
#include <QThread>

#include <sqlite3.h>

SchemaFacts::SchemaFacts(sqlite3* handle, QThread* thread)
    : m_handle(handle)
    , m_thread(thread)
{
}

SchemaFacts::~SchemaFacts()
{
    close();
}

void SchemaFacts::close()
{
    // Finalizing a null statement does nothing, so the destructor may call this again after the
    // driver has. The null handle then makes onOwnThread() false, which stops the other methods.
    sqlite3_finalize(m_versionStatement);
    m_versionStatement = nullptr;
    m_handle = nullptr;
    m_tables.clear();
}

std::optional<qint64> SchemaFacts::schemaVersion()
{
    if (!onOwnThread()) {
        return std::nullopt;
    }
    if (!m_versionStatement) {
        static const char sql[] = "PRAGMA schema_version;";
        if (sqlite3_prepare_v2(m_handle, sql, int(sizeof(sql)) - 1, &m_versionStatement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_versionStatement);
            m_versionStatement = nullptr;
            return std::nullopt;
        }
    }
    std::optional<qint64> version;
    if (sqlite3_step(m_versionStatement) == SQLITE_ROW) {
        version = sqlite3_column_int64(m_versionStatement, 0);
    }
    // Ends the read that the step began, while the statement stays prepared for the next call.
    sqlite3_reset(m_versionStatement);
    return version;
}

std::shared_ptr<SchemaFacts> SchemaFacts::of(const QSqlDatabase& database)
{
    const auto* driver = dynamic_cast<const SqliteCipherDriver*>(database.driver());
    return driver && database.isOpen() ? driver->schemaFacts() : nullptr;
}

bool SchemaFacts::onOwnThread() const
{
    return m_handle != nullptr && QThread::currentThread() == m_thread;
}

std::optional<SchemaFacts::Table> SchemaFacts::find(qint64 schemaVersion, const QString& table)
{
    if (!onOwnThread()) {
        return std::nullopt;
    }
    // Any difference counts, not just a higher number: with facts kept under 7, a call with 8
    // empties the map, sets m_version to 8 and finds nothing.
    if (schemaVersion != m_version) {
        m_tables.clear();
        m_version = schemaVersion;
        return std::nullopt;
    }
    const auto found = m_tables.constFind(table);
    return found == m_tables.cend() ? std::nullopt : std::optional<Table>(*found);
}

void SchemaFacts::keep(qint64 schemaVersion, const QString& table, const Table& facts)
{
    if (!onOwnThread()) {
        return;
    }
    if (schemaVersion != m_version) {
        m_tables.clear();
        m_version = schemaVersion;
    }
    // By the name as the table object spells it (SQLite's are compared without case): a
    // table asked under two spellings is read once for each.
    m_tables.insert(table, facts);
}
