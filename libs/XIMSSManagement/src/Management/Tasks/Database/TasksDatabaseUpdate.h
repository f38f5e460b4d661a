#pragma once

// Brings an existing "tasks" database up to this version's schema. Run on the owner's
// connection right after opening it, before any task table is prepared.

#include <QSqlDatabase>

namespace Tasks {

/// Runs the schema updates the file's recorded version lacks: 4.5.3 (start times before 1980
/// cleared, "LastModified" added), 4.6.8 (everything but the version table dropped, so the
/// tables are made afresh and refilled from the server; the file must then pass an integrity
/// check) and 4.7.4 (the queued publishes' "Completed" flag becomes the percentage
/// "Completion"). False when an update failed; the file then stays at the version before it.
bool UpdateDatabase(const QSqlDatabase& database);

} // namespace Tasks
