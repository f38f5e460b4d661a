/*
 * Maps account records to rows of the accounts table and keeps each account's password and session
 * id in the desktop's secret store, linked to the row by its client id. The constructor sets up
 * the column bindings through which the base class copies a row to or from the current record.
 * Reads run the SQL first and then pass the result through withSecrets(). Writes change the row
 * first and touch the store only once the SQL has succeeded, except in the move of clear secrets,
 * where the store comes first. A store failure is noted in m_secretStoreError and mostly does not
 * fail the call; updatePasswordBy(), which writes nothing but the secret, does report it.
 */
#include "Agent/Connection/AgentConnectionDbProvider.h"

#include "Agent/Connection/DesktopSecrets.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

const QString TableName = QStringLiteral("Accounts");

// Passed to the store, lookup and clear calls alike, so entries saved under another name would no
// longer be asked for.
const char* const AccountSecretSchema = "org.maerlune.AccountSecret";

enum class Secret { Password, Session };

// These two attributes are what an entry is found by. For the client id "abc" the password is
// under client=abc, kind=password and the session under client=abc, kind=session. Changing either
// word would strand the secrets already saved, and two rows sharing a client id would share their
// secrets.
DesktopSecrets::Attributes secretEntry(const QString& clientId, Secret kind)
{
    return { { QByteArrayLiteral("client"), clientId },
        { QByteArrayLiteral("kind"),
            kind == Secret::Password ? QStringLiteral("password") : QStringLiteral("session") } };
}

QString secretLabel(const XIMSSConnectionInfo& info, Secret kind)
{
    const QString account = QStringLiteral("%1@%2").arg(info.getLogin(), info.getServer());
    return kind == Secret::Password ? QStringLiteral("Maerlune account password (%1)").arg(account)
                                    : QStringLiteral("Maerlune session (%1)").arg(account);
}

/// Stores @p value as that secret of the account, or removes the entry when it is empty.
bool keepSecret(const XIMSSConnectionInfo& info, Secret kind, const QString& value)
{
    // Removing the entry matters: if an empty value were just skipped, the previous secret would
    // come back with the next read.
    if (value.isEmpty()) {
        return DesktopSecrets::clear(AccountSecretSchema, secretEntry(info.clientId(), kind));
    }
    return DesktopSecrets::store(
        AccountSecretSchema, secretEntry(info.clientId(), kind), secretLabel(info, kind), value);
}

/// The text columns are NOT NULL: an unset text is stored as an empty one.
QString text(const QString& value)
{
    // Qt binds a null QString as SQL NULL, which a NOT NULL column refuses; an empty but non-null
    // text passes.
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
              // The lambdas reach the record through _object at the time they are called, so one
              // set of bindings serves whichever record the base class is working on.
              mapField(
                  name, [this, setter](const QVariant& value) { (_object.data()->*setter)(value.toString()); },
                  [this, getter]() { return QVariant(text((_object.data()->*getter)())); }, true);
          };
    mapFieldM(C(QStringLiteral("ID"), C::PrimaryKey | C::AutoIncrement | C::NotNull, 0), &Info::setId, &Info::getId);
    textColumn(QStringLiteral("Server"), &Info::getServer, &Info::setServer);
    mapFieldM(C(QStringLiteral("Port"), C::NotNull), &Info::setRemotePort, &Info::getRemotePort);
    textColumn(QStringLiteral("Login"), &Info::getLogin, &Info::setLogin);
    // The secrets' columns: never written with a value, never read (withSecrets() fills them in).
    for (const QString& secret : { QStringLiteral("Password"), QStringLiteral("SessionId") }) {
        mapField(
            secret, [](const QVariant&) {}, []() { return QVariant(QStringLiteral("")); }, true);
    }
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
    // Going through uint keeps a set with its top bit in use positive in the column: it is stored
    // as 2147483648 and not as -2147483648, and the casts on reading restore the same bits.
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

// The order counts: the move selects from the table, so the table has to exist with its columns
// first. If the base step fails, no secret is touched.
bool AgentConnectionDbProvider::prepare()
{
    return DbProvider<XIMSSConnectionInfo>::prepare() && moveClearSecretsToStore();
}

// Collects the affected rows in memory, then stores and empties them one by one. If an update
// fails midway, the rows already emptied no longer match the query, so the next prepare()
// continues with the remaining ones.
bool AgentConnectionDbProvider::moveClearSecretsToStore()
{
    struct ClearRow
    {
        // The key is held beside the record, because the record itself is not given its id here;
        // the UPDATE below needs it.
        int id;
        XIMSSConnectionInfo info;
    };
    QVector<ClearRow> rows;
    {
        // The inner block ends the query before the writes begin. A SELECT still open on the
        // connection would hold its read position and could keep the checkpoint at the end from
        // truncating the log.
        QSqlQuery query(database());
        // A row is picked when at least one of the two columns holds text; NULL counts as empty.
        if (!query.exec(QStringLiteral("SELECT \"ID\", \"Server\", \"Login\", \"ClientId\", \"Password\", "
                                       "\"SessionId\" FROM %1 WHERE COALESCE(\"Password\", '') <> '' "
                                       "OR COALESCE(\"SessionId\", '') <> '';")
                            .arg(composer().escapedTableName()))) {
            setLastError(query.lastError());
            return false;
        }
        while (query.next()) {
            ClearRow row { query.value(0).toInt(), {} };
            row.info.setServer(query.value(1).toString());
            row.info.setLogin(query.value(2).toString());
            // A row without its identifier gets the new record's one, written below.
            if (!query.value(3).toString().isEmpty()) {
                row.info.setClientId(query.value(3).toString());
            }
            row.info.setPassword(query.value(4).toString());
            row.info.setSessionId(query.value(5).toString());
            rows.append(row);
        }
    }
    // The usual case once the move has been done: the method leaves before it changes a setting or
    // writes anything.
    if (rows.isEmpty()) {
        return true;
    }
    // The emptied values must not stay readable in the file's free pages.
    QSqlQuery(database()).exec(QStringLiteral("PRAGMA secure_delete = ON;"));
    for (const ClearRow& row : rows) {
        // Emptied whether or not the store took them: nothing stays in clear, and a secret
        // the store could not take is asked for again at sign-in.
        storeSecrets(row.info);
        // The client id is written in the same statement that empties the secrets. For a row that
        // had none, this is what lets later reads find the entries just stored.
        if (!execManipulationQuery(
                QStringLiteral(
                    "UPDATE %1 SET \"Password\" = '', \"SessionId\" = '', \"ClientId\" = ? WHERE \"ID\" = ?;")
                    .arg(composer().escapedTableName()),
                { row.info.clientId(), row.id })) {
            return false;
        }
    }
    // In write-ahead mode the log file can still hold earlier page contents, including the clear
    // values. This checkpoint copies the log into the database and cuts it to zero length.
    QSqlQuery(database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    KLOG_INFO(Kestrune::LoggerRegistry::instance()->defaultLogger(),
        "Moved the secrets of {} accounts out of the accounts table", rows.size());
    return true;
}

bool AgentConnectionDbProvider::storeSecrets(const Info& info) const
{
    // Both results are taken before either is tested, so a password that could not be stored does
    // not keep the session from being tried.
    const bool password = keepSecret(info, Secret::Password, info.getPassword());
    const bool session = keepSecret(info, Secret::Session, info.getSessionId());
    if (!password || !session) {
        m_secretStoreError = DesktopSecrets::lastError();
    }
    return password && session;
}

// Fills the record in place and hands back the same reference, so a call can wrap a select in a
// return statement. A null record, meaning no row, passes through unchanged.
const AgentConnectionDbProvider::Pointer& AgentConnectionDbProvider::withSecrets(const Pointer& info) const
{
    if (!info) {
        return info;
    }
    const auto password = DesktopSecrets::lookup(AccountSecretSchema, secretEntry(info->clientId(), Secret::Password));
    const auto session = DesktopSecrets::lookup(AccountSecretSchema, secretEntry(info->clientId(), Secret::Session));
    // Only a failed lookup is noted as an error; any other outcome leaves the error text as it
    // was.
    if (password.outcome == DesktopSecrets::Outcome::Failed || session.outcome == DesktopSecrets::Outcome::Failed) {
        m_secretStoreError = DesktopSecrets::lastError();
    }
    // Set unconditionally, so the record ends up with what the lookups returned and not with
    // values it held before.
    info->setPassword(password.secret);
    info->setSessionId(session.secret);
    return info;
}

const AgentConnectionDbProvider::Vector& AgentConnectionDbProvider::withSecrets(const Vector& infos) const
{
    // Each record costs two lookups in the store, so reading 10 accounts makes 20 of them.
    for (const auto& info : infos) {
        withSecrets(info);
    }
    return infos;
}

// A failure on one kind does not stop the other from being cleared. The method can be const
// because it changes only the mutable error text.
void AgentConnectionDbProvider::forgetSecrets(const QString& clientId) const
{
    for (const Secret kind : { Secret::Password, Secret::Session }) {
        if (!DesktopSecrets::clear(AccountSecretSchema, secretEntry(clientId, kind))) {
            m_secretStoreError = DesktopSecrets::lastError();
        }
    }
}

QString AgentConnectionDbProvider::noSecretStoreMessage(const QString& reason)
{
    // The context and the English text together are the key into the translation files, so
    // changing either one loses the existing translations.
    return QCoreApplication::translate("AgentConnectionDbProvider",
        "No keyring is running (%1). Account passwords and sessions are not saved on this computer: you will be "
        "asked for your password at the next sign-in.")
        .arg(reason);
}

bool AgentConnectionDbProvider::insert(const Pointer& entity)
{
    // The row goes first, so a refused insert leaves no entry in the store that belongs to no row.
    if (!DbProvider<XIMSSConnectionInfo>::insert(entity)) {
        return false;
    }
    // The result is not passed on: the account row is saved either way, and the caller learns of a
    // store failure from secretStoreError().
    storeSecrets(*entity);
    return true;
}

bool AgentConnectionDbProvider::insert(const Vector& entities)
{
    if (!DbProvider<XIMSSConnectionInfo>::insert(entities)) {
        return false;
    }
    // Reached only when the base class reports success for the whole batch; otherwise no secret of
    // the batch is stored.
    for (const auto& entity : entities) {
        storeSecrets(*entity);
    }
    return true;
}

// Writes both secrets exactly as the record holds them, and an empty one deletes its entry. The
// record must therefore have its secrets filled in, as the select methods do; otherwise an update
// of another field would erase the saved password.
bool AgentConnectionDbProvider::update(const Pointer& entity)
{
    if (!DbProvider<XIMSSConnectionInfo>::update(entity)) {
        return false;
    }
    storeSecrets(*entity);
    return true;
}

AgentConnectionDbProvider::Vector AgentConnectionDbProvider::select() const
{
    // The reference withSecrets() returns points into the temporary result, which lives until the
    // end of this statement, after the return value has been copied from it.
    return withSecrets(DbProvider<XIMSSConnectionInfo>::select());
}

AgentConnectionDbProvider::Vector AgentConnectionDbProvider::select(const QPair<QString, QVariant>& columnValue) const
{
    return withSecrets(DbProvider<XIMSSConnectionInfo>::select(columnValue));
}

AgentConnectionDbProvider::Pointer AgentConnectionDbProvider::select(const QList<QVariant>& keyValues) const
{
    return withSecrets(DbProvider<XIMSSConnectionInfo>::select(keyValues));
}

AgentConnectionDbProvider::Pointer AgentConnectionDbProvider::selectBy(
    const QString& server, const QString& login) const
{
    const auto rows = execMultiSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"Server\" = ? AND \"Login\" = ?;").arg(composer().escapedTableName()),
        { server, login });
    // If several rows match, the first one returned is used, and only its secrets are looked up.
    return rows.isEmpty() ? Pointer() : withSecrets(rows.first());
}

AgentConnectionDbProvider::Vector AgentConnectionDbProvider::selectAll() const
{
    return withSecrets(
        execMultiSelect(QStringLiteral("SELECT * FROM %1 ORDER BY \"ID\";").arg(composer().escapedTableName()), {}));
}

bool AgentConnectionDbProvider::remove(const Pointer& entity)
{
    // The null test has to come first, since the client id is read from the record afterwards.
    // That id must be the one in the row for the right entries to be cleared.
    if (!entity || !DbProvider<XIMSSConnectionInfo>::remove(entity)) {
        return false;
    }
    forgetSecrets(entity->clientId());
    return true;
}

bool AgentConnectionDbProvider::remove(int id)
{
    // Read before the DELETE because the client id is known only from the row; afterwards nothing
    // would lead to its entries. The secrets themselves are not looked up.
    const auto rows = execMultiSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"ID\" = ?;").arg(composer().escapedTableName()), { id });
    if (!execManipulationQuery(
            QStringLiteral("DELETE FROM %1 WHERE \"ID\" = ?;").arg(composer().escapedTableName()), { id })) {
        return false;
    }
    for (const auto& row : rows) {
        forgetSecrets(row->clientId());
    }
    return true;
}

bool AgentConnectionDbProvider::updatePasswordBy(const QString& server, const QString& login, const QString& password)
{
    // The rows serve only to supply the client ids and labels; no column of the table is changed.
    const auto rows = execMultiSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"Server\" = ? AND \"Login\" = ?;").arg(composer().escapedTableName()),
        { server, login });
    // Tells a failed query from one that matched no row, which counts as success.
    if (isError()) {
        return false;
    }
    bool stored = true;
    // Goes on after a failure, so one refused entry does not keep the other matching rows from
    // getting the new password. An empty password removes their entries.
    for (const auto& row : rows) {
        if (!keepSecret(*row, Secret::Password, password)) {
            m_secretStoreError = DesktopSecrets::lastError();
            stored = false;
        }
    }
    if (!stored) {
        // Puts the store's reason into the provider's general error as well, for a caller that
        // checks only that one.
        setLastErrorText(QStringLiteral("The secret store did not take the password: %1").arg(m_secretStoreError));
    }
    return stored;
}

// The secrets need no move, because they are found by client id and not by server. With port -1
// the "Port" column keeps its value; any other number, 0 included, is written.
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

// Changes one column and leaves the secret store alone, whereas update() would also rewrite both
// secrets.
bool AgentConnectionDbProvider::updateLastSeq(int id, int sequence)
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"LastSeq\" = ? WHERE \"ID\" = ?;").arg(composer().escapedTableName()),
        { sequence, id });
}

// Leaves the password entry untouched, so the record may come without its password. An empty
// session id removes the stored session.
bool AgentConnectionDbProvider::updateSession(const XIMSSConnectionInfo& info)
{
    if (!execManipulationQuery(QStringLiteral("UPDATE %1 SET \"SessionId\" = '', \"UserName\" = ?, \"RealName\" = ?, "
                                              "\"LastSeq\" = ? WHERE \"ID\" = ?;")
                                   .arg(composer().escapedTableName()),
            { text(info.getUserName()), text(info.getRealName()), info.getLastRespSeq(), info.getId() })) {
        return false;
    }
    // The row is already written at this point, so a store failure is noted but the method still
    // returns true.
    if (!keepSecret(info, Secret::Session, info.getSessionId())) {
        m_secretStoreError = DesktopSecrets::lastError();
    }
    return true;
}
