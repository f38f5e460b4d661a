#pragma once

#include <QSqlDatabase>

/// One read of the database file for several statements of a connection: while it lives,
/// the statements run inside one transaction, so each of them skips taking and dropping the
/// file's locks (for a loop of small reads, a start-up that reads a row per dialog, that is
/// most of the cost). It begins only when the connection is outside a transaction, and ends
/// what it began when it goes: committed, so that a write made meanwhile is kept as it would
/// have been on its own. Inside a caller's transaction it does nothing. Other connections
/// may write meanwhile (the databases keep a write-ahead log); they wait only for a write
/// made inside it. Use it on the connection's thread, for a short stretch of work.
class ReadTogether
{
public:
    explicit ReadTogether(const QSqlDatabase& database);
    ~ReadTogether();

    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;

    /// Whether this scope began the transaction.
    bool began() const { return m_began; }

private:
    QSqlDatabase m_database;
    bool m_began = false;
};
