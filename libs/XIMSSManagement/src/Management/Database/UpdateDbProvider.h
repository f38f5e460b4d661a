#pragma once

#include "DbProvider.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

#include <functional>

/// The one row of the table "Version": the application version that last brought
/// the database's schema up to date, as "major.minor.micro".
class Version
{
public:
    QString version() const { return _version; }
    void setVersion(const QString& version) { _version = version; }

private:
    QString _version;
};

/// Brings one database's schema up to the running application's version.
///
/// The owner creates it on the main connection right after opening the database
/// and before any table's prepare(), asks checkUpdate(name) once and drops it:
///
///     UpdateDbProvider(db).checkUpdate(QStringLiteral("mail"));
///
/// Updates are the SQL scripts ":/dbupdate/update_<name>-<major.minor.micro>.sql"
/// (a module ships them in a .qrc with the prefix "/dbupdate"; a static library's
/// resources must be pulled in with Q_INIT_RESOURCE before the check) and the
/// steps given to registerUpdateStep(), for changes that plain SQL cannot state.
/// Each update runs in a transaction of its own together with the recording of
/// its version: an update that fails is rolled back, logged, and the database
/// stays at the version before it (the check returns false and is tried again at
/// the next start). A new database (only "Version" exists) runs no update and
/// records the application version.
class UpdateDbProvider : public DbProvider<Version>
{
public:
    /// A change in code: runs inside the update's transaction; false fails the update.
    using UpdateStep = std::function<bool(const QSqlDatabase& database)>;

    explicit UpdateDbProvider(const QSqlDatabase& database);

    bool checkUpdate(const QString& dbName);
    /// The version of a script name "update_<databaseName>-x.y.z.sql"; null for
    /// another database's script or another name.
    QVersionNumber versionNumberFrom(const QString& fileName, const QString& databaseName) const;
    /// Number of tables (SQLite's own included); -1 on failure.
    qint64 selectCountOfTables() const;
    /// Runs the statements of one script (separated by ";") in one transaction;
    /// true when all of them and the commit succeeded, otherwise nothing of it stays.
    bool execUpdateScript(const QString& filePath);

    /// Adds an update step of @p databaseName at @p version, run in version order
    /// with the scripts (after a script of the same version).
    static void registerUpdateStep(const QString& databaseName, const QVersionNumber& version, UpdateStep step);
    /// Drops every table, view, index and trigger except @p keep, with ordinary DDL
    /// (inside the caller's transaction; foreign keys are checked at its commit).
    static bool dropSchemaObjectsExcept(const QSqlDatabase& database, const QStringList& keep);

private:
    struct Update;
    bool runUpdate(const Update& update, const QString& dbName);
    bool runScriptStatements(const QString& filePath, QStringList& afterCommit);
    bool recordVersion(const QVersionNumber& version);
};
