#pragma once

#include <QSqlDatabase>

namespace LibCore {

/// Scope guard of one transaction on a database connection.
///
///     LibCore::DatabaseTransaction scope(database);
///     if (!scope.transactionStarted()) { return false; }
///     const bool ok = runStatements();
///     scope.setShouldCommit(ok);
///
/// The scope's end commits when the owner asked for it (the default once the
/// transaction started) and rolls back otherwise. A scope left by an exception
/// always rolls back: half-done writes are never committed. A commit that fails
/// is logged and rolled back; call end() to learn its outcome.
class DatabaseTransaction
{
public:
    explicit DatabaseTransaction(const QSqlDatabase& database);
    ~DatabaseTransaction();

    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    /// Whether the constructor opened a transaction.
    bool transactionStarted() const { return _started; }
    void setShouldCommit(bool shouldCommit) { _shouldCommit = shouldCommit; }

    /// Ends the transaction now, as the scope's end would, and reports whether it
    /// was committed. False when nothing was started, when the owner asked for a
    /// rollback, or when the commit failed (the transaction is then rolled back).
    /// The scope's end does nothing afterwards.
    bool end();

private:
    bool finish(bool commit);

    QSqlDatabase _database;
    bool _started = false;
    bool _shouldCommit = false;
    int _uncaughtExceptions = 0;
};

} // namespace LibCore
