#include "ChatDatabaseSchema.h"

#include "Database/UpdateDbProvider.h"
#include "Forms/ChatV2/Database/ChatDbProvider.h"
#include "Forms/ChatV2/Database/FileDbProvider.h"
#include "Forms/ChatV2/Database/ForwardActionPayloadDbProvider.h"
#include "Forms/ChatV2/Database/MessageDbProvider.h"
#include "Forms/ChatV2/Database/OfflineChatCommandDbProvider.h"
#include "Forms/ChatV2/Database/OfflineDeleteMessageDbProvider.h"
#include "Forms/ChatV2/Database/OfflineEditMessageDbProvider.h"
#include "Forms/ChatV2/Database/SendActionPayloadDbProvider.h"
#include "Forms/ChatV2/Database/SessionSettingsDbProvider.h"
#include "Forms/ChatV2/Database/SyncRangeDbProvider.h"
#include "Forms/ChatV2/Database/TextObjectDbProvider.h"
#include "Utils/Version.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVersionNumber>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

static void initChatDatabaseScripts()
{
    Q_INIT_RESOURCE(ChatV2Database);
}

namespace ChatDatabase::Schema {

namespace {

// Set by a wipe, so that the file is compacted once the update committed (compaction cannot
// run inside the update's transaction). The updates of all accounts run on the one worker.
thread_local bool t_wiped = false;

/// A table object of every chat table, on @p connection.
std::vector<std::unique_ptr<DbProviderBase>> tablesOn(const QSqlDatabase& connection)
{
    std::vector<std::unique_ptr<DbProviderBase>> tables;
    tables.push_back(std::make_unique<ChatDbProvider>(connection));
    tables.push_back(std::make_unique<MessageDbProvider>(QString(), connection));
    tables.push_back(std::make_unique<FileDbProvider>(QString(), connection));
    tables.push_back(std::make_unique<TextObjectDbProvider>(QString(), connection));
    tables.push_back(std::make_unique<SyncRangeDbProvider>(connection));
    tables.push_back(std::make_unique<SessionSettingsDbProvider>(connection));
    tables.push_back(std::make_unique<SendActionPayloadDbProvider>(connection));
    tables.push_back(std::make_unique<ForwardActionPayloadDbProvider>(connection));
    tables.push_back(std::make_unique<OfflineEditMessageDbProvider>(connection));
    tables.push_back(std::make_unique<OfflineDeleteMessageDbProvider>(connection));
    tables.push_back(std::make_unique<OfflineChatCommandDbProvider>(connection));
    return tables;
}

/// Drops every table, view, index and trigger but Version with ordinary statements, checks the
/// file and leaves the current tables, empty, for the updates after it.
bool wipe(const QSqlDatabase& connection)
{
    if (!UpdateDbProvider::dropSchemaObjectsExcept(connection, { QStringLiteral("Version") })) {
        return false;
    }
    QSqlQuery check(connection);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check;")) || !check.next()
        || check.value(0).toString() != QLatin1String("ok")) {
        return false;
    }
    check.finish();
    createCurrentTables(connection);
    t_wiped = true;
    return true;
}

/// Indexes a store's messages by chat (MessageDbProvider's index), when its Message table is
/// there: a pass from before 4.3.2 has dropped the table, which its front makes again with the
/// index, and a script's CREATE INDEX would fail that whole pass.
bool indexMessagesByChat(const QSqlDatabase& connection)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT count() FROM sqlite_master WHERE type = 'table' AND name = 'Message';"))
        || !query.next()) {
        return false;
    }
    const bool present = query.value(0).toInt() > 0;
    query.finish();
    return !present || MessageDbProvider(QString(), connection).prepare();
}

/// The names of the database's tables but Version and SQLite's own.
QStringList userTables(const QSqlDatabase& connection)
{
    QStringList names;
    QSqlQuery query(connection);
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'Version' AND "
                                  "name NOT LIKE 'sqlite_%';"))) {
        while (query.next()) {
            names << query.value(0).toString();
        }
    }
    return names;
}

/// The version the database records; null without a Version table, 3.0.0 when it has no row.
QVersionNumber storedVersion(const QSqlDatabase& connection)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT \"Version\" FROM \"Version\" ORDER BY rowid DESC LIMIT 1;"))) {
        return QVersionNumber();
    }
    return query.next() ? QVersionNumber::fromString(query.value(0).toString()) : QVersionNumber(3, 0, 0);
}

QVersionNumber applicationVersion()
{
    QString text = QCoreApplication::applicationVersion();
    if (text.isEmpty()) {
        text = Kestrune::applicationVersion();
    }
    return QVersionNumber::fromString(text);
}

} // namespace

QString databaseName()
{
    return QStringLiteral("messenger_v2");
}

void createCurrentTables(const QSqlDatabase& connection)
{
    for (const auto& table : tablesOn(connection)) {
        table->prepare();
    }
}

bool addMissingColumns(const DbProviderBase& table, const QSqlDatabase& connection)
{
    QStringList present;
    QSqlQuery info(connection);
    info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?);"));
    info.addBindValue(table.tableName());
    if (!info.exec()) {
        return false;
    }
    while (info.next()) {
        present << info.value(0).toString().toLower();
    }
    info.finish();
    bool ok = true;
    for (const DbProviderData& column : table.composer().columns()) {
        if (present.isEmpty() || present.contains(column.name().toLower())) {
            continue;
        }
        const QString statement = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3;")
                                      .arg(table.composer().escapedTableName(), column.escapedName(),
                                          column.toSqlType(column.value(), table.tableName()));
        QSqlQuery alter(connection);
        if (!alter.exec(statement)) {
            qCritical() << "Adding a current column failed!" << statement << alter.lastError().text();
            ok = false;
        }
    }
    return ok;
}

bool addMissingColumns(const QSqlDatabase& connection)
{
    bool ok = true;
    const QStringList existing = userTables(connection);
    for (const auto& table : tablesOn(connection)) {
        if (existing.contains(table->tableName())) {
            ok = addMissingColumns(*table, connection) && ok;
        }
    }
    return ok;
}

bool update(const QSqlDatabase& connection)
{
    initChatDatabaseScripts();
    static std::once_flag registered;
    std::call_once(registered, [] {
        UpdateDbProvider::registerUpdateStep(databaseName(), QVersionNumber(4, 0, 8), wipe);
        UpdateDbProvider::registerUpdateStep(databaseName(), QVersionNumber(4, 1, 4), wipe);
        UpdateDbProvider::registerUpdateStep(databaseName(), QVersionNumber(4, 7, 14), indexMessagesByChat);
    });
    // An update will run on a database that holds chat tables: the tables the scripts alter
    // must be there, or the first ALTER would fail the update at every start.
    const QVersionNumber stored = storedVersion(connection);
    const bool updates = !userTables(connection).isEmpty() && (stored.isNull() || stored < applicationVersion());
    if (updates) {
        createCurrentTables(connection);
    }
    t_wiped = false;
    const bool updated = UpdateDbProvider(connection).checkUpdate(databaseName());
    if (t_wiped) {
        t_wiped = false;
        QSqlQuery compact(connection);
        if (!compact.exec(QStringLiteral("VACUUM;"))) {
            qWarning() << "Compacting the wiped chat database failed:" << compact.lastError().text();
        }
    }
    // A database at the application's version (or newer) is left as it is.
    return updates ? addMissingColumns(connection) && updated : updated;
}

} // namespace ChatDatabase::Schema
