#pragma once

#include "DbProvider.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

#include <QVector>

#include <functional>
#include <optional>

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
/// records the application version. A database whose tables were made in their
/// current form before its first check (no version recorded) runs every script:
/// a script's column additions to tables that have the column or that are not made
/// yet are skipped, a rename whose table has the new column and not the old one is
/// skipped, and a statement written for the old name of a column that a later
/// script renames works on the column's new name.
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

    /// A column rename that a script states: the statements of earlier scripts were written
    /// for the column's old name.
    struct ColumnRename
    {
        QVersionNumber version;
        QString table;
        QString from;
        QString to;
    };

private:
    struct Update;
    bool runUpdate(const Update& update, const QString& dbName);
    bool runScriptStatements(const QString& filePath, const QVersionNumber& version, QStringList& afterCommit);
    bool recordVersion(const QVersionNumber& version);
    /// A script's text, its lines joined with their breaks; empty (the reason logged and
    /// kept as the last error) when it cannot be read.
    std::optional<QString> readScript(const QString& filePath);

    /// The renames of the scripts that this check runs.
    QVector<ColumnRename> m_renames;
};
