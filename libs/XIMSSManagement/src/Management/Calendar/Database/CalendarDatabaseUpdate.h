#pragma once

// Brings an existing "calendar" database up to this version's schema. Run on the owner's
// connection right after opening it, before any calendar table is prepared.

#include <QSqlDatabase>
#include <QSqlError>

namespace Kestrune::Calendars {

/// Runs the schema updates the file's recorded version lacks, in version order: 3.1.0 (the
/// events of that time dropped and the shared calendars' rows removed), 3.1.2 (the calendars'
/// shared rights), 3.4.4 (an index of the events by calendar), 3.5.12 (the events' comment),
/// 3.8.1 (the journals' error texts), 4.5.0 (the calendars' sync marks), 4.5.1 (the cached
/// events and calendars emptied, to be read again from the server, and the alarm, rule end
/// and original UID of an event) and 4.5.2 (journalled creations of a calendar the server
/// already had dropped). False when an update failed; the file then stays at the version
/// before it, the check runs again at the next start, and @p error (when given) holds why.
bool UpdateDatabase(const QSqlDatabase& database, QSqlError* error = nullptr);

} // namespace Kestrune::Calendars
