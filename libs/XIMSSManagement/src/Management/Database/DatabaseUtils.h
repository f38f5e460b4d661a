#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace AppUtils::Database {

/// The connection settings every connection runs once opened: page cache, WAL
/// journal (safe against a process that dies mid-transaction), a busy timeout
/// (a second connection waits for a writer instead of failing), temporary
/// tables in memory, and enforced foreign keys.
QString settingsScriptPath();

/// "<database file> @ Thread 0x<address of the calling QThread>".
QString ConnectionNameForCurrentThread(const QSqlDatabase& database);
/// The calling thread's own clone of @p database, open and set up by the settings
/// script; an invalid connection when it cannot be opened. The clone is registered
/// under ConnectionNameForCurrentThread() until its user removes it.
QSqlDatabase CloneForCurrentThread(const QSqlDatabase& database);
/// Clones @p database under @p connectionName (read-only when asked), opens it and
/// runs the settings script; an invalid connection when it cannot be opened.
QSqlDatabase openCloneDatabase(const QSqlDatabase& database, const QString& connectionName, bool readOnly);
/// The same under a fresh name (freshCloneName()). Read the name from the result and
/// remove the clone with removeDbConnections().
QSqlDatabase openCloneDatabase(const QSqlDatabase& database, bool readOnly);
/// The same for a worker: the source named by its connection, so that the worker holds no
/// handle of the source's (the last one dropped there would close the source's connection on
/// the worker's thread).
QSqlDatabase openCloneDatabase(const QString& sourceConnection, const QString& connectionName, bool readOnly);
/// A new clone name: the source's name, "-" and six hexadecimal digits of a random UUID.
/// Knowing it before opening lets a caller remove the clone even when it fails to open.
QString freshCloneName(const QSqlDatabase& database);
QString freshCloneName(const QString& sourceConnection);

/// Closes the caller's connection variable when the scope ends (without removing it).
class QSqlDatabaseCloser
{
public:
    explicit QSqlDatabaseCloser(QSqlDatabase& database);
    ~QSqlDatabaseCloser();

    QSqlDatabaseCloser(const QSqlDatabaseCloser&) = delete;
    QSqlDatabaseCloser& operator=(const QSqlDatabaseCloser&) = delete;

private:
    QSqlDatabase& _database;
};

/// Closes and unregisters every connection whose name @p accept takes.
void removeDbConnections(const std::function<bool(const QString&)>& accept);
/// Removes the connection @p connectionName and its named clones ("<name>-…").
void removeDbConnections(const QString& connectionName);
void removeDbConnections(const QSqlDatabase& database);
/// Removes the module connections of one account ("<user name>_<module>") and their
/// named clones; the whole name must match, so no other account's is touched.
void removePeerDbConnections(const QString& userName);
/// Whether @p connectionName is one of the account's connections (see above).
bool isPeerConnectionName(const QString& connectionName, const QString& userName);

/// Runs the statements of a file (one or more lines each, ended by ";" or a line
/// beginning with "COMMIT"; "--" starts a comment; lines beginning with "DROP" are
/// skipped) one by one on @p database. Failures are logged; the next statement runs.
void executeQueriesFromFile(const QString& filePath, const QSqlDatabase& database);

} // namespace AppUtils::Database
