#include "Calendar/Database/CalendarDatabaseUpdate.h"

#include "Database/UpdateDbProvider.h"

#include <QSqlQuery>
#include <QVersionNumber>

#include <mutex>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initCalendarDatabaseScripts()
{
    Q_INIT_RESOURCE(CalendarDatabase);
}

namespace {

const QString Name = QStringLiteral("calendar");

// 3.1.0 dropped the events, and the client of that version made the table again, in its own
// form, when it next prepared its tables; the later updates (an index, then new columns) work
// on that table. Within one check the updates run back to back, so the table is made here
// as that client made it; without it the index of 3.4.4 fails on a missing table and the
// file stays at 3.1.2, reported as failed, until a later start.
bool eventsAsOf310(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    return query.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"Events\" (\"IID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
        "\"UID\" INTEGER NOT NULL, \"Sequence\" INTEGER NOT NULL DEFAULT 0, \"EventUID\" TEXT NOT NULL, "
        "\"DateStamp\" TEXT NOT NULL, \"DateCreated\" DATETIME NOT NULL, \"DateModified\" DATETIME NOT NULL, "
        "\"DateStart\" DATETIME NOT NULL, \"DateEnd\" DATETIME, \"isOrganizer\" INTEGER, \"Location\" TEXT, "
        "\"Category\" TEXT, \"Summary\" TEXT, \"Description\" TEXT, \"Private\" INTEGER NOT NULL, "
        "\"Recurrent\" INTEGER NOT NULL, \"Calendar\" TEXT NOT NULL, \"Details\" TEXT NOT NULL, "
        "\"BusyStatus\" INTEGER NOT NULL, \"Organizer\" TEXT NOT NULL, \"OrganizerReal\" TEXT, "
        "\"Priority\" INTEGER NOT NULL, \"IsSendReuqest\" INTEGER NOT NULL, \"ObjectState\" INTEGER NOT NULL)"));
}

} // namespace

namespace Kestrune::Calendars {

bool UpdateDatabase(const QSqlDatabase& database, QSqlError* error)
{
    initCalendarDatabaseScripts();
    static std::once_flag registered;
    std::call_once(
        registered, [] { UpdateDbProvider::registerUpdateStep(Name, QVersionNumber(3, 1, 0), eventsAsOf310); });
    UpdateDbProvider updates(database);
    if (updates.checkUpdate(Name)) {
        return true;
    }
    if (error) {
        *error = updates.lastError();
    }
    return false;
}

} // namespace Kestrune::Calendars
