#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVector>

/// The check of the account's mail store when it is opened, and the recovery of a damaged one:
/// the damaged file is kept aside (never deleted, so that nothing is lost for good), a fresh
/// store takes its place, and what can still be read of the queued changes moves into it with
/// the message rows they belong to. The rest of the cache comes back from the server, as on a
/// first start.
///
///     if (const QString problem = MailStoreRecovery::check(db); !problem.isEmpty()) {
///         const auto salvaged = MailStoreRecovery::salvage(db);
///         const QString aside = MailStoreRecovery::setAside(db);   // db is open on a new file
///         // ... create the tables ...
///         MailStoreRecovery::restore(db, salvaged);
///     }
///
/// All calls run on the connection's thread.
class MailStoreRecovery
{
public:
    /// What could be read of a damaged store's journal: its rows in journal order, and the rows
    /// of "Mails" that they name.
    struct Salvage
    {
        QVector<QSqlRecord> changes;
        QVector<QSqlRecord> mails;
    };

    /// Runs "PRAGMA quick_check" on the open connection: empty when the store is sound, else
    /// what SQLite found (or the error that kept it from looking).
    static QString check(const QSqlDatabase& database);
    /// Reads the journal rows and their messages, as far as the damaged file allows.
    static Salvage salvage(const QSqlDatabase& database);
    /// Closes the connection, moves its file (with its write-ahead log and shared-memory file)
    /// to "<file>.damaged-<yyyyMMdd-HHmmss>" and opens the connection again on a new, empty
    /// file. Returns the path kept aside; empty when the file could not be moved, and then
    /// the connection is left closed.
    static QString setAside(QSqlDatabase& database);
    /// Writes the salvaged rows into the fresh store's tables, in one transaction, keeping
    /// their keys. Returns how many journal rows were restored; -1 when nothing could be
    /// written.
    static int restore(const QSqlDatabase& database, const Salvage& salvage);
};
