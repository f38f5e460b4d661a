/*
 * Loads a JSON fixture into a server state in two stages. Accounts, sessions, skin files and
 * default preferences are first gathered in local containers and checked, then put into the state
 * together with the server settings. After that the directory, messenger rooms, calls and chats
 * are loaded straight into the state, in an order that lets later parts rely on the domain and
 * users set before. Settings the fixture leaves out mostly keep the state's present value, so one
 * fixture can be loaded on top of another.
 */
#include "XimssTestServer/Fixture.h"

#include "Handlers/Calls/CallFixture.h"
#include "Handlers/Contacts/RosterRequests.h"
#include "Handlers/Prefs/DatasetRequests.h"
#include "Store/ChatFixture.h"
#include "Store/FileFixture.h"
#include "Store/MailFixture.h"
#include "XimssTestServer/DirectoryStore.h"
#include "XimssTestServer/MessengerFixture.h"
#include "XimssTestServer/ServerState.h"

#include <QFileInfo>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace XimssTest {

namespace {

// A value that is not an array gives an empty list, and an item that is not a string gives an
// empty string; neither is reported.
QStringList toStringList(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        list.append(item.toString());
    }
    return list;
}

bool fail(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

} // namespace

bool Fixture::load(const QByteArray& json, ServerState& state, QString* error, const QString& baseDir)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return fail(error, QStringLiteral("fixture is not a JSON object: %1").arg(parseError.errorString()));
    }
    const QJsonObject root = document.object();
    const QJsonObject server = root.value(QStringLiteral("server")).toObject();
    // Kept in a local variable because the accounts below need the new domain for their names,
    // while the state still holds the old one until the checks are done.
    const QString domain = server.value(QStringLiteral("domain")).toString(state.domain);

    QVector<Account> accounts;
    for (const QJsonValue& value : root.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject object = value.toObject();
        Account account;
        account.login = object.value(QStringLiteral("login")).toString();
        if (account.login.isEmpty()) {
            return fail(error, QStringLiteral("an account has no login"));
        }
        account.password = object.value(QStringLiteral("password")).toString();
        // An explicit "userName" wins. Without it, a login that contains "@" is used as it stands,
        // and a bare login gets "@" and the domain added.
        account.userName
            = object.value(QStringLiteral("userName"))
                  .toString(account.login.contains(QLatin1Char('@')) ? account.login
                                                                     : account.login + QLatin1Char('@') + domain);
        account.realName = object.value(QStringLiteral("realName")).toString();
        account.recoveryEmail = object.value(QStringLiteral("recoveryEmail")).toString();
        for (const QJsonValue& methodValue : object.value(QStringLiteral("x2auth")).toArray()) {
            const QJsonObject methodObject = methodValue.toObject();
            SecondFactorMethod method;
            // The type is the one field a method must have; the others are simply empty when
            // absent.
            method.type = methodObject.value(QStringLiteral("type")).toString();
            if (method.type.isEmpty()) {
                return fail(error, QStringLiteral("a two-factor method of %1 has no type").arg(account.login));
            }
            method.addresses = toStringList(methodObject.value(QStringLiteral("addresses")));
            method.humanName = methodObject.value(QStringLiteral("humanName")).toString();
            method.humanTag = methodObject.value(QStringLiteral("humanTag")).toString();
            method.icon = methodObject.value(QStringLiteral("icon")).toString();
            method.code = methodObject.value(QStringLiteral("code")).toString();
            account.secondFactor.append(method);
        }
        // Keeps the account's whole JSON object, so that settings not read here can still be
        // reached through the account.
        account.fixture = object;
        if (!loadMailFixture(object, account, state, baseDir, error)) {
            return false;
        }
        loadRosterFixture(object, account);
        // The domain is passed in because state.domain has not been updated yet at this point.
        loadMessengerFixture(object, account, domain);
        loadDatasetFixture(object, account);
        accounts.append(account);
    }

    QVector<Session> sessions;
    QSet<QString> sessionIds;
    for (const QJsonValue& value : root.value(QStringLiteral("sessions")).toArray()) {
        const QJsonObject object = value.toObject();
        Session session;
        session.login = object.value(QStringLiteral("login")).toString();
        // A session may belong to an account from an earlier load, already in the state, or to one
        // read just above, which is still only in the local list. Both places have to be searched.
        const bool known = state.accounts.contains(session.login)
            || std::any_of(accounts.cbegin(), accounts.cend(),
                [&session](const Account& account) { return account.login == session.login; });
        if (!known) {
            return fail(error, QStringLiteral("a session names an unknown login '%1'").arg(session.login));
        }
        session.id = object.value(QStringLiteral("id")).toString();
        // An id must be new both to the state and to this fixture; sessionIds covers the sessions
        // that are not in the state yet. Sessions without an id are exempt, so several of them may
        // be listed.
        if (!session.id.isEmpty() && (state.sessions.contains(session.id) || sessionIds.contains(session.id))) {
            return fail(error, QStringLiteral("two sessions share the id of the session of '%1'").arg(session.login));
        }
        sessionIds.insert(session.id);
        session.live = object.value(QStringLiteral("live")).toBool(true);
        session.loginAddress = object.value(QStringLiteral("loginAddress")).toString();
        // Seconds since 1970 in UTC. JSON numbers are read as doubles, and the cast drops a
        // fraction. Without the key, the session keeps the login time it was constructed with.
        if (object.contains(QStringLiteral("loginTime"))) {
            session.loginTime = QDateTime::fromSecsSinceEpoch(
                static_cast<qint64>(object.value(QStringLiteral("loginTime")).toDouble()), Qt::UTC);
        }
        session.protocol = object.value(QStringLiteral("protocol")).toString(session.protocol);
        session.sessionInfo = object.value(QStringLiteral("sessionInfo")).toObject();
        sessions.append(session);
    }

    // Starts from a copy of the present files: a fixture adds to a domain's skin files or replaces
    // those of the same name, and the rest stay. Working on a copy means that a bad entry returns
    // without having changed the state's skins.
    QMap<QString, QMap<QString, QByteArray>> skinFiles = state.skinFiles;
    const QJsonObject skinDomains = server.value(QStringLiteral("skinFiles")).toObject();
    for (auto domainIt = skinDomains.constBegin(); domainIt != skinDomains.constEnd(); ++domainIt) {
        const QJsonObject files = domainIt.value().toObject();
        for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
            QString contentError;
            const std::optional<QByteArray> data = fixtureContent(it.value().toObject(), baseDir, &contentError);
            if (!isSafeRelativePath(it.key()) || !data) {
                // Either problem ends the load. The content's error is reported when there is no
                // data, so an illegal name is mentioned only if the content itself could be made.
                return fail(error,
                    QStringLiteral("skin file '%1' of %2: %3")
                        .arg(it.key(), domainIt.key(), data ? QStringLiteral("illegal name") : contentError));
            }
            skinFiles[domainIt.key()].insert(it.key(), *data);
        }
    }

    // Also a copy, so that preferences read before an error do not reach the state.
    QMap<QString, XmlElement> defaultPrefs = state.defaultPrefs;
    if (!loadPrefs(server.value(QStringLiteral("defaultPrefs")).toObject(), defaultPrefs, error)) {
        return false;
    }
    // From here on the state itself is changed. The steps above have passed, but the calls and
    // chats further down can still fail.
    state.defaultPrefs = defaultPrefs;
    state.skinFiles = skinFiles;
    if (server.contains(QStringLiteral("messengerTaskName"))) {
        state.messengerTaskName = server.value(QStringLiteral("messengerTaskName")).toString(QStringLiteral(""));
    }
    state.domain = domain;
    state.protocolVersion = server.value(QStringLiteral("version")).toString(state.protocolVersion);
    // The test is needed because toStringList() turns an absent value into an empty list, which
    // would wipe the present one. An explicit [] does clear it.
    if (server.contains(QStringLiteral("sasl"))) {
        state.sasl = toStringList(server.value(QStringLiteral("sasl")));
    }
    state.loginFailureText = server.value(QStringLiteral("loginFailureText")).toString(state.loginFailureText);
    state.conferenceRouter = server.value(QStringLiteral("conferenceRouter")).toString(state.conferenceRouter);
    // Accounts are keyed by login: one that exists is replaced as a whole, and of two with the
    // same login in the fixture the later one stays. qAsConst() keeps the loop from detaching the
    // vector.
    for (const Account& account : qAsConst(accounts)) {
        state.accounts.insert(account.login, account);
    }
    for (const Session& session : qAsConst(sessions)) {
        state.addSession(session);
    }
    // The domain's directory: "directory" entries, then "generatedDirectory" made-up people.
    loadDirectoryFixture(server.value(QStringLiteral("directory")).toArray(), state);
    generateDirectory(state, server.value(QStringLiteral("generatedDirectory")).toInt());
    // The messenger's rooms, once the domain is known.
    loadMessengerRooms(root.value(QStringLiteral("messengerRooms")).toArray(), state);
    // The call control's ring time-out and the accounts' call logs.
    if (!loadCallFixture(root.value(QStringLiteral("calls")).toObject(), state, error)) {
        // The accounts, sessions and settings are already in the state by now, so false does not
        // mean that the state is unchanged.
        return false;
    }
    // The chat service's chats, once their users are known.
    return loadChatFixture(server.value(QStringLiteral("chatService")).toObject(),
        root.value(QStringLiteral("chats")).toArray(), baseDir, state, error);
}

// Passes the directory of the fixture file as the base, so that relative "file" entries are found
// next to it, whatever the process's working directory is.
bool Fixture::loadFile(const QString& path, ServerState& state, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    return load(file.readAll(), state, error, QFileInfo(path).absolutePath());
}

} // namespace XimssTest
