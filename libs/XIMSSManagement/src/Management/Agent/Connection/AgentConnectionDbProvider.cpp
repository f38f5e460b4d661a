#include "Agent/Connection/AgentConnectionDbProvider.h"

#include <QVariant>

namespace {

const QString TableName = QStringLiteral("Accounts");

/// The text columns are NOT NULL: an unset text is stored as an empty one.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

AgentConnectionDbProvider::AgentConnectionDbProvider(const QSqlDatabase& db)
    : DbProvider<XIMSSConnectionInfo>(TableName, db)
{
    using C = DbProviderData;
    using Info = XIMSSConnectionInfo;
    // A text column, bound to a getter and a setter of the record.
    const auto textColumn
        = [this](const QString& name, QString (Info::*getter)() const, void (Info::*setter)(const QString&)) {
              mapField(
                  name, [this, setter](const QVariant& value) { (_object.data()->*setter)(value.toString()); },
                  [this, getter]() { return QVariant(text((_object.data()->*getter)())); }, true);
          };
    mapFieldM(C(QStringLiteral("ID"), C::PrimaryKey | C::AutoIncrement | C::NotNull, 0), &Info::setId, &Info::getId);
    textColumn(QStringLiteral("Server"), &Info::getServer, &Info::setServer);
    mapFieldM(C(QStringLiteral("Port"), C::NotNull), &Info::setRemotePort, &Info::getRemotePort);
    textColumn(QStringLiteral("Login"), &Info::getLogin, &Info::setLogin);
    textColumn(QStringLiteral("Password"), &Info::getPassword, &Info::setPassword);
    textColumn(QStringLiteral("SessionId"), &Info::getSessionId, &Info::setSessionId);
    textColumn(QStringLiteral("AgentName"), &Info::getAgentName, &Info::setAgentName);
    textColumn(QStringLiteral("UserName"), &Info::getUserName, &Info::setUserName);
    textColumn(QStringLiteral("RealName"), &Info::getRealName, &Info::setRealName);
    mapFieldM(C(QStringLiteral("SSL"), C::NotNull), &Info::setSSL, &Info::getSSL);
    mapFieldM(C(QStringLiteral("LastSeq"), C::NotNull), &Info::setLastRespSeq, &Info::getLastRespSeq);
    mapFieldM(C(QStringLiteral("IsMobile"), C::NotNull), &Info::setIsMobile, &Info::getIsMobile);
    // The flag sets are stored as unsigned numbers.
    mapField(
        QStringLiteral("EnabledModules"),
        [this](
            const QVariant& value) { _object->setAvailableModules(AgentModules::Modules(QFlag(int(value.toUInt())))); },
        [this]() { return QVariant(uint(_object->availableModules())); }, true);
    mapField(
        QStringLiteral("DisabledModules"),
        [this](
            const QVariant& value) { _object->setDisabledModules(AgentModules::Modules(QFlag(int(value.toUInt())))); },
        [this]() { return QVariant(uint(_object->disabledModules())); }, true);
    mapField(
        QStringLiteral("Options"),
        [this](const QVariant& value) { _object->setOptions(AgentOptions::Options(QFlag(int(value.toUInt())))); },
        [this]() { return QVariant(uint(_object->options())); }, true);
    // No longer used: always written as 0, never read.
    mapField(
        QStringLiteral("ChatsAvailability"), [](const QVariant&) {}, []() { return QVariant(0); }, true);
    // A row without an identifier leaves the one the record was made with.
    mapField(
        QStringLiteral("ClientId"),
        [this](const QVariant& value) {
            const QString clientId = value.toString();
            if (!clientId.isEmpty()) {
                _object->setClientId(clientId);
            }
        },
        [this]() { return QVariant(text(_object->clientId())); }, true);
}

QSharedPointer<XIMSSConnectionInfo> AgentConnectionDbProvider::selectBy(const QString& server, const QString& login)
{
    const auto rows = execMultiSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"Server\" = ? AND \"Login\" = ?;").arg(composer().escapedTableName()),
        { server, login });
    return rows.isEmpty() ? QSharedPointer<XIMSSConnectionInfo>() : rows.first();
}

QVector<QSharedPointer<XIMSSConnectionInfo>> AgentConnectionDbProvider::selectAll()
{
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 ORDER BY \"ID\";").arg(composer().escapedTableName()), {});
}

bool AgentConnectionDbProvider::remove(int id)
{
    return execManipulationQuery(
        QStringLiteral("DELETE FROM %1 WHERE \"ID\" = ?;").arg(composer().escapedTableName()), { id });
}

bool AgentConnectionDbProvider::updatePasswordBy(const QString& server, const QString& login, const QString& password)
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"Password\" = ? WHERE \"Server\" = ? AND \"Login\" = ?;")
            .arg(composer().escapedTableName()),
        { text(password), server, login });
}

bool AgentConnectionDbProvider::updateDomain(const QString& oldServer, const QString& newServer, int port)
{
    if (port == -1) {
        return execManipulationQuery(
            QStringLiteral("UPDATE %1 SET \"Server\" = ? WHERE \"Server\" = ?;").arg(composer().escapedTableName()),
            { text(newServer), oldServer });
    }
    return execManipulationQuery(QStringLiteral("UPDATE %1 SET \"Server\" = ?, \"Port\" = ? WHERE \"Server\" = ?;")
                                     .arg(composer().escapedTableName()),
        { text(newServer), port, oldServer });
}

bool AgentConnectionDbProvider::updateLastSeq(int id, int sequence)
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"LastSeq\" = ? WHERE \"ID\" = ?;").arg(composer().escapedTableName()),
        { sequence, id });
}

bool AgentConnectionDbProvider::updateSession(const XIMSSConnectionInfo& info)
{
    return execManipulationQuery(QStringLiteral("UPDATE %1 SET \"SessionId\" = ?, \"UserName\" = ?, \"RealName\" = ?, "
                                                "\"LastSeq\" = ? WHERE \"ID\" = ?;")
                                     .arg(composer().escapedTableName()),
        { text(info.getSessionId()), text(info.getUserName()), text(info.getRealName()), info.getLastRespSeq(),
            info.getId() });
}
