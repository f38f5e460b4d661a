#pragma once

// A benchmark's store is made as the program makes a new one: the settings tables, then its
// version recorded (so that the manager that opens it finds it current and runs no update
// script over tables it never had), before the manager makes its own tables.

#include "Database/DatabaseUtils.h"
#include "Database/UpdateDbProvider.h"

#include <QSqlDatabase>
#include <QString>

/// The settings tables and the version of the store @p name in the open @p db; false when the
/// version could not be recorded.
inline bool makeFreshStore(QSqlDatabase& db, const QString& name)
{
    AppUtils::Database::executeQueriesFromFile(AppUtils::Database::settingsScriptPath(), db);
    return UpdateDbProvider(db).checkUpdate(name);
}
