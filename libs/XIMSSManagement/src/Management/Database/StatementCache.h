#pragma once

#include <QByteArray>
#include <QHash>

#include <list>
#include <memory>

class QSqlDatabase;
class QThread;
struct sqlite3;
struct sqlite3_stmt;

/// The prepared statements of one connection of the layer's driver, kept by their SQL text
/// after use, so that the same statement run again (a read per dialog, an insert per batch)
/// is bound and stepped without SQLite compiling its text anew.
///
/// Each connection has its own cache, made when it opens and emptied (every statement
/// finalized) before it closes. A statement is lent to one user at a time: take() hands it
/// out and removes it from the cache, give() resets it, clears its bindings and keeps it
/// again; two users of the same text at once get two statements. The cache holds at most
/// capacity() statements, dropping the one used longest ago. It is used only on the thread
/// that opened the connection: on any other thread take() lends nothing and give()
/// finalizes, so such a use compiles its statement as before. A statement lent keeps its
/// place (marked lent) and comes back to it, so that lending and taking back allocate nothing
/// and look the text up once each.
///
/// SQLite compiles a kept statement again by itself when the schema has changed since.
class StatementCache
{
public:
    StatementCache(sqlite3* handle, QThread* thread);
    ~StatementCache();

    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    /// The cache of @p database's connection, shared with its users; null for a closed
    /// connection or one of another driver.
    static std::shared_ptr<StatementCache> of(const QSqlDatabase& database);

    /// A kept statement of @p sql on this connection, now the caller's; null when none is
    /// kept (or on another thread or after close()): the caller then prepares its own.
    sqlite3_stmt* take(const QByteArray& sql);
    /// Takes @p statement back (reset, bindings cleared) for the next user of @p sql, or
    /// finalizes it when it belongs to no open connection of this cache, when another
    /// statement of that text is kept already, or when @p reusable is false (after an error).
    void give(const QByteArray& sql, sqlite3_stmt* statement, bool reusable = true);

    /// Finalizes every kept statement; later statements given back are finalized. The
    /// driver calls it before the connection closes.
    void close();

    /// The statements kept and not lent.
    int size() const { return int(m_statements.size()) - m_lent; }
    static constexpr int capacity() { return 64; }

private:
    struct Entry
    {
        QByteArray sql;
        sqlite3_stmt* statement = nullptr;
        bool lent = false;
    };
    bool onOwnThread() const;
    /// Drops the statements beyond capacity() that are not lent, oldest first.
    void trim();

    sqlite3* m_handle = nullptr;
    QThread* m_thread = nullptr;
    /// Most recently given back first; lent ones keep their place until they come back.
    std::list<Entry> m_statements;
    int m_lent = 0;
    QHash<QByteArray, std::list<Entry>::iterator> m_bySql;
};
