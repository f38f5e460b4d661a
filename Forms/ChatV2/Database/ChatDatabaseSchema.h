#pragma once

// The schema of the chat database "messenger_v2" and its updates.
//
// The update scripts of older versions are resources (":/dbupdate/update_messenger_v2-*.sql");
// the two schema wipes (4.0.8, 4.1.4) are registered update steps, since the update mechanism
// refuses scripts that edit the schema table. The mechanism rolls a failing update back and
// tries it again at the next start, so no update may fail on a table that an earlier one (or a
// wipe) removed: a wipe leaves the current, empty tables behind, the tables that the scripts
// alter are made in their current form before an update runs, the scripts drop with
// IF EXISTS, and after the update every table gets the columns of its current form. A database
// updated in one pass from any stored version ends with the current schema.

#include <QSqlDatabase>
#include <QString>

class DbProviderBase;

namespace ChatDatabase::Schema {

/// The database's name in the update mechanism and in its file name.
QString databaseName();

/// Brings the schema on @p connection (the worker's clone) up to the application's version.
/// False when the update failed (logged by the update mechanism); the tables are made by their
/// fronts all the same.
bool update(const QSqlDatabase& connection);

/// Creates every missing table of the chat database in its current form (not the view).
void createCurrentTables(const QSqlDatabase& connection);

/// Adds to every existing chat table the current columns it lacks (appended, as an update
/// script would); true when nothing failed.
bool addMissingColumns(const QSqlDatabase& connection);
/// Adds to @p table, when it exists, the current columns it lacks: a front's own table made by
/// this version before the column came (the version does not change for it) gets it at its
/// first use; true when nothing failed.
bool addMissingColumns(const DbProviderBase& table, const QSqlDatabase& connection);

} // namespace ChatDatabase::Schema
