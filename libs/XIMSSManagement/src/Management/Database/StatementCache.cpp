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
    const auto found = m_bySql.constFind(sql);
    if (found == m_bySql.cend() || found.value()->lent) {
        return nullptr;
    }
    found.value()->lent = true;
    ++m_lent;
    return found.value()->statement;
}

void StatementCache::give(const QByteArray& sql, sqlite3_stmt* statement, bool reusable)
{
    if (statement == nullptr) {
        return;
    }
    const bool own = onOwnThread() && sqlite3_db_handle(statement) == m_handle;
    const auto found = own ? m_bySql.constFind(sql) : m_bySql.cend();
    const bool back = found != m_bySql.cend() && found.value()->lent && found.value()->statement == statement;
    if (back) {
        // Its place is kept for it; a statement that failed gives it up.
        const auto entry = found.value();
        entry->lent = false;
        --m_lent;
        // A reset statement holds no read of the database and no bound value of its last user.
        if (reusable && sqlite3_reset(statement) == SQLITE_OK) {
            sqlite3_clear_bindings(statement);
            m_statements.splice(m_statements.begin(), m_statements, entry);
            trim();
            return;
        }
        m_bySql.erase(found);
        m_statements.erase(entry);
        sqlite3_finalize(statement);
        return;
    }
    // A statement the caller compiled itself: kept unless one of its text is kept already.
    const bool keep = own && reusable && found == m_bySql.cend() && sqlite3_reset(statement) == SQLITE_OK;
    if (!keep) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_clear_bindings(statement);
    m_statements.push_front({ sql, statement, false });
    m_bySql.insert(sql, m_statements.begin());
    trim();
}

void StatementCache::trim()
{
    auto it = m_statements.end();
    while (size() > capacity() && it != m_statements.begin()) {
        --it;
        if (it->lent) {
            continue;
        }
        m_bySql.remove(it->sql);
        sqlite3_finalize(it->statement);
        it = m_statements.erase(it);
    }
}

void StatementCache::close()
{
    for (const Entry& entry : m_statements) {
        // A statement lent is its user's to finalize (give() does, once the cache is closed).
        if (!entry.lent) {
            sqlite3_finalize(entry.statement);
        }
    }
    m_statements.clear();
    m_bySql.clear();
    m_lent = 0;
    m_handle = nullptr;
}
