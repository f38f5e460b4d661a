#include "Agent/Connection/AgentConnectionDbProvider.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

const QString CreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"Accounts\" ("
    "\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL DEFAULT 0, "
    "\"Server\" TEXT NOT NULL, \"Port\" INTEGER NOT NULL, \"Login\" TEXT NOT NULL, "
    "\"Password\" TEXT NOT NULL, \"SessionId\" TEXT NOT NULL, \"AgentName\" TEXT NOT NULL, "
    "\"UserName\" TEXT NOT NULL, \"RealName\" TEXT NOT NULL, \"SSL\" INTEGER NOT NULL, "
    "\"LastSeq\" INTEGER NOT NULL, \"IsMobile\" INTEGER NOT NULL, \"EnabledModules\" INTEGER NOT NULL, "
    "\"DisabledModules\" INTEGER NOT NULL, \"Options\" INTEGER NOT NULL, \"ChatsAvailability\" INTEGER NOT NULL, "
    "\"ClientId\" TEXT NOT NULL);");

// "ChatsAvailability" is no longer used: always written as 0, never read.
const QString Insert = QStringLiteral(
    "INSERT INTO \"Accounts\" (\"Server\", \"Port\", \"Login\", \"Password\", \"SessionId\", \"AgentName\", "
    "\"UserName\", \"RealName\", \"SSL\", \"LastSeq\", \"IsMobile\", \"EnabledModules\", \"DisabledModules\", "
    "\"Options\", \"ChatsAvailability\", \"ClientId\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?);");

const QString Update = QStringLiteral(
    "UPDATE \"Accounts\" SET \"Server\" = ?, \"Port\" = ?, \"Login\" = ?, \"Password\" = ?, \"SessionId\" = ?, "
    "\"AgentName\" = ?, \"UserName\" = ?, \"RealName\" = ?, \"SSL\" = ?, \"LastSeq\" = ?, \"IsMobile\" = ?, "
    "\"EnabledModules\" = ?, \"DisabledModules\" = ?, \"Options\" = ?, \"ChatsAvailability\" = 0, \"ClientId\" = ? "
    "WHERE \"ID\" = ?;");

/// The text columns are NOT NULL: an unset text is stored as an empty one.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QVariantList columnValues(const XIMSSConnectionInfo& info)
{
    return { text(info.getServer()), info.getRemotePort(), text(info.getLogin()), text(info.getPassword()),
        text(info.getSessionId()), text(info.getAgentName()), text(info.getUserName()), text(info.getRealName()),
        int(info.getSSL()), info.getLastRespSeq(), int(info.getIsMobile()), uint(info.availableModules()),
        uint(info.disabledModules()), uint(info.options()), text(info.clientId()) };
}

QSharedPointer<XIMSSConnectionInfo> fromRecord(const QSqlRecord& record)
{
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setId(record.value(QStringLiteral("ID")).toInt());
    info->setServer(record.value(QStringLiteral("Server")).toString());
    info->setRemotePort(record.value(QStringLiteral("Port")).toInt());
    info->setLogin(record.value(QStringLiteral("Login")).toString());
    info->setPassword(record.value(QStringLiteral("Password")).toString());
    info->setSessionId(record.value(QStringLiteral("SessionId")).toString());
    info->setUserName(record.value(QStringLiteral("UserName")).toString());
    info->setRealName(record.value(QStringLiteral("RealName")).toString());
    info->setSSL(record.value(QStringLiteral("SSL")).toBool());
    info->setLastRespSeq(record.value(QStringLiteral("LastSeq")).toInt());
    info->setIsMobile(record.value(QStringLiteral("IsMobile")).toBool());
    info->setAvailableModules(
        AgentModules::Modules(QFlag(int(record.value(QStringLiteral("EnabledModules")).toUInt()))));
    info->setDisabledModules(
        AgentModules::Modules(QFlag(int(record.value(QStringLiteral("DisabledModules")).toUInt()))));
    info->setOptions(AgentOptions::Options(QFlag(int(record.value(QStringLiteral("Options")).toUInt()))));
    const QString clientId = record.value(QStringLiteral("ClientId")).toString();
    if (!clientId.isEmpty()) {
        info->setClientId(clientId);
    }
    return info;
}

} // namespace

AgentConnectionDbProvider::AgentConnectionDbProvider(const QSqlDatabase& db)
    : m_database(db)
{
}

bool AgentConnectionDbProvider::prepare()
{
    return exec(CreateTable, {});
}

bool AgentConnectionDbProvider::insert(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (info.isNull()) {
        return false;
    }
    QSqlQuery query(m_database);
    if (!run(query, Insert, columnValues(*info))) {
        return false;
    }
    info->setId(query.lastInsertId().toInt());
    return true;
}

bool AgentConnectionDbProvider::update(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (info.isNull()) {
        return false;
    }
    QVariantList values = columnValues(*info);
    values.append(info->getId());
    return exec(Update, values);
}

QSharedPointer<XIMSSConnectionInfo> AgentConnectionDbProvider::selectBy(const QString& server, const QString& login)
{
    const auto rows = select(
        QStringLiteral("SELECT * FROM \"Accounts\" WHERE \"Server\" = ? AND \"Login\" = ?;"), { server, login });
    return rows.isEmpty() ? QSharedPointer<XIMSSConnectionInfo>() : rows.first();
}

QVector<QSharedPointer<XIMSSConnectionInfo>> AgentConnectionDbProvider::selectAll()
{
    return select(QStringLiteral("SELECT * FROM \"Accounts\" ORDER BY \"ID\";"), {});
}

bool AgentConnectionDbProvider::remove(int id)
{
    return exec(QStringLiteral("DELETE FROM \"Accounts\" WHERE \"ID\" = ?;"), { id });
}

bool AgentConnectionDbProvider::updatePasswordBy(const QString& server, const QString& login, const QString& password)
{
    return exec(QStringLiteral("UPDATE \"Accounts\" SET \"Password\" = ? WHERE \"Server\" = ? AND \"Login\" = ?;"),
        { text(password), server, login });
}

bool AgentConnectionDbProvider::updateDomain(const QString& oldServer, const QString& newServer, int port)
{
    if (port == -1) {
        return exec(QStringLiteral("UPDATE \"Accounts\" SET \"Server\" = ? WHERE \"Server\" = ?;"),
            { text(newServer), oldServer });
    }
    return exec(QStringLiteral("UPDATE \"Accounts\" SET \"Server\" = ?, \"Port\" = ? WHERE \"Server\" = ?;"),
        { text(newServer), port, oldServer });
}

bool AgentConnectionDbProvider::updateLastSeq(int id, int sequence)
{
    return exec(QStringLiteral("UPDATE \"Accounts\" SET \"LastSeq\" = ? WHERE \"ID\" = ?;"), { sequence, id });
}

bool AgentConnectionDbProvider::updateSession(const XIMSSConnectionInfo& info)
{
    return exec(QStringLiteral("UPDATE \"Accounts\" SET \"SessionId\" = ?, \"UserName\" = ?, \"RealName\" = ?, "
                               "\"LastSeq\" = ? WHERE \"ID\" = ?;"),
        { text(info.getSessionId()), text(info.getUserName()), text(info.getRealName()), info.getLastRespSeq(),
            info.getId() });
}

bool AgentConnectionDbProvider::run(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    m_lastError = QSqlError();
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        ok = query.exec();
    }
    if (!ok) {
        // The statement text only: bound values (passwords, session ids) never reach a log.
        m_lastError = query.lastError();
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->namedOrDefault(std::string_view("database")),
            "Query failed: {} ({})", statement, m_lastError.text());
    }
    return ok;
}

bool AgentConnectionDbProvider::exec(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(m_database);
    return run(query, statement, values);
}

QVector<QSharedPointer<XIMSSConnectionInfo>> AgentConnectionDbProvider::select(
    const QString& statement, const QVariantList& values)
{
    QVector<QSharedPointer<XIMSSConnectionInfo>> rows;
    QSqlQuery query(m_database);
    if (!run(query, statement, values)) {
        return rows;
    }
    while (query.next()) {
        rows.append(fromRecord(query.record()));
    }
    return rows;
}
