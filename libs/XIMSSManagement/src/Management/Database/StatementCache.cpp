#include "StatementCache.h"

#include "SqliteCipherDriver.h"

#include <QSqlDatabase>
#include <QThread>

#include <sqlite3.h>

StatementCache::StatementCache(sqlite3* handle, QThread* thread)
    : m_handle(handle)
    , m_thread(thread)
{
}

StatementCache::~StatementCache()
{
    close();
}

std::shared_ptr<StatementCache> StatementCache::of(const QSqlDatabase& database)
{
    const auto* driver = dynamic_cast<const SqliteCipherDriver*>(database.driver());
    return driver ? driver->statementCache() : nullptr;
}

bool StatementCache::onOwnThread() const
{
    return m_handle != nullptr && QThread::currentThread() == m_thread;
}

sqlite3_stmt* StatementCache::take(const QByteArray& sql)
{
    if (!onOwnThread()) {
        return nullptr;
    }
    const auto found = m_bySql.find(sql);
    if (found == m_bySql.end()) {
        return nullptr;
    }
    sqlite3_stmt* statement = found.value()->statement;
    m_statements.erase(found.value());
    m_bySql.erase(found);
    return statement;
}

void StatementCache::give(const QByteArray& sql, sqlite3_stmt* statement, bool reusable)
{
    if (statement == nullptr) {
        return;
    }
    // A reset statement holds no read of the database and no bound value of its last user.
    const bool keep = reusable && onOwnThread() && sqlite3_db_handle(statement) == m_handle
        && sqlite3_reset(statement) == SQLITE_OK && !m_bySql.contains(sql);
    if (!keep) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_clear_bindings(statement);
    m_statements.push_front({ sql, statement });
    m_bySql.insert(sql, m_statements.begin());
    if (int(m_statements.size()) > capacity()) {
        const Entry& oldest = m_statements.back();
        m_bySql.remove(oldest.sql);
        sqlite3_finalize(oldest.statement);
        m_statements.pop_back();
    }
}

void StatementCache::close()
{
    for (const Entry& entry : m_statements) {
        sqlite3_finalize(entry.statement);
    }
    m_statements.clear();
    m_bySql.clear();
    m_handle = nullptr;
}
