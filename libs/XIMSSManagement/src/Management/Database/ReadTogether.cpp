/*
 * Opens a transaction in the constructor and ends it in the destructor, on the driver's raw SQLite
 * handle, with m_began telling the destructor whether there is one to end.
 */
#include "ReadTogether.h"

#include "DbProviderBase.h"
#include "SqliteCipherDriver.h"

#include <sqlite3.h>

namespace {

bool run(sqlite3* handle, const char* statement)
{
    if (sqlite3_exec(handle, statement, nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    KLOG_WARNING(DbProviderBase::databaseLogger(), "'{}' failed: {}", statement, sqlite3_errmsg(handle));
    return false;
}

} // namespace

ReadTogether::ReadTogether(const QSqlDatabase& database)
    : m_database(database)
{
    sqlite3* handle = database.isOpen() ? SqliteCipherDriver::sqliteHandle(database.driver()) : nullptr;
    // Autocommit is off inside a transaction, where a second BEGIN would fail.
    m_began = handle != nullptr && sqlite3_get_autocommit(handle) != 0 && run(handle, "BEGIN;");
}

ReadTogether::~ReadTogether()
{
    if (!m_began) {
        return;
    }
    sqlite3* handle = m_database.isOpen() ? SqliteCipherDriver::sqliteHandle(m_database.driver()) : nullptr;
    // Ended already when a statement inside rolled it back (an I/O error) or ended it.
    if (handle == nullptr || sqlite3_get_autocommit(handle) != 0) {
        return;
    }
    if (!run(handle, "COMMIT;")) {
        // A failed COMMIT can leave the transaction open, and it would outlive this scope.
        run(handle, "ROLLBACK;");
    }
}
