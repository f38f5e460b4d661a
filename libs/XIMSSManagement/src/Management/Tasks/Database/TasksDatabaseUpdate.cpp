#include "Tasks/Database/TasksDatabaseUpdate.h"

#include "Database/UpdateDbProvider.h"

#include <QSqlQuery>
#include <QVersionNumber>

#include <mutex>

static void initTasksDatabaseScripts()
{
    Q_INIT_RESOURCE(TasksDatabase);
}

namespace {

const QString Name = QStringLiteral("tasks");

/// Drops every table, index and trigger but the version table with ordinary statements
/// (never by editing the schema table), then checks the file.
bool emptyDatabase(const QSqlDatabase& database)
{
    if (!UpdateDbProvider::dropSchemaObjectsExcept(database, { QStringLiteral("Version") })) {
        return false;
    }
    QSqlQuery check(database);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check;")) || !check.next()) {
        return false;
    }
    return check.value(0).toString() == QLatin1String("ok");
}

} // namespace

namespace Tasks {

bool UpdateDatabase(const QSqlDatabase& database)
{
    initTasksDatabaseScripts();
    static std::once_flag registered;
    std::call_once(
        registered, [] { UpdateDbProvider::registerUpdateStep(Name, QVersionNumber(4, 6, 8), emptyDatabase); });
    return UpdateDbProvider(database).checkUpdate(Name);
}

} // namespace Tasks
