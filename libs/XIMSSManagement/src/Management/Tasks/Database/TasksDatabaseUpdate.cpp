#include "Tasks/Database/TasksDatabaseUpdate.h"

#include "Database/UpdateDbProvider.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVersionNumber>

#include <mutex>

static void initTasksDatabaseScripts()
{
    Q_INIT_RESOURCE(TasksDatabase);
}

namespace {

const QString Name = QStringLiteral("tasks");

// Set by the emptying step, so that the file is compacted once its update committed (a
// compaction cannot run inside the update's transaction).
thread_local bool t_emptied = false;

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
    if (check.value(0).toString() != QLatin1String("ok")) {
        return false;
    }
    t_emptied = true;
    return true;
}

} // namespace

namespace Tasks {

bool UpdateDatabase(const QSqlDatabase& database)
{
    initTasksDatabaseScripts();
    static std::once_flag registered;
    std::call_once(
        registered, [] { UpdateDbProvider::registerUpdateStep(Name, QVersionNumber(4, 6, 8), emptyDatabase); });
    t_emptied = false;
    const bool updated = UpdateDbProvider(database).checkUpdate(Name);
    if (t_emptied) {
        t_emptied = false;
        QSqlQuery compact(database);
        if (!compact.exec(QStringLiteral("VACUUM;"))) {
            qWarning() << "Compacting the emptied tasks database failed:" << compact.lastError().text();
        }
    }
    return updated;
}

} // namespace Tasks
