#pragma once

#include <QByteArray>
#include <QString>

namespace XimssTest {

class ServerState;

/// Loads the server's starting state from JSON:
///
///   {
///     "server":   { "domain": "example.test", "version": "6.1", "sasl": ["PLAIN"],
///                   "loginFailureText": "Incorrect password or account name",
///                   "messengerTaskName": "messenger",
///                   "skinFiles": { "example.test": { "logo.png": { "file": "skins/logo.png" } } } },
///     "accounts": [ { "login": "alice", "password": "…", "realName": "Alice Example",
///                     "userName": "alice@example.test", "recoveryEmail": "…",
///                     "accountACL": { "bob@example.test": "cx" },
///                     "x2auth": [ { "type": "sms", "addresses": ["+1 555 0100"],
///                                   "humanName": "Text message", "humanTag": "", "icon": "",
///                                   "code": "123456" } ] } ],
///     "sessions": [ { "login": "alice", "id": "1001-abcDEF-x1", "live": true,
///                     "loginAddress": "192.0.2.7", "loginTime": 1500000000,
///                     "protocol": "XIMSS", "sessionInfo": { "clientName": "…" } } ]
///   }
///
/// Every key but "login" (and a session's "login") is optional. "userName"
/// defaults to login@domain. A session with "live": false is listed by the
/// session administration but cannot be used. Keys the loader does not know
/// stay in the account's `fixture` object for later behaviour to read.
/// Loading merges into the state: accounts of the same login are replaced.
/// An account's mail, preferences and status are described in
/// src/Store/MailFixture.h, its generated messenger roster and histories (and the top-level
/// "messengerRooms") in include/XimssTestServer/MessengerFixture.h; the "server" object may hold "defaultPrefs" in the
/// same form as an account's "prefs". "messengerTaskName" gives the server a chat service (its helper page answers 404
/// without one), "chatService" its settings and the top-level "chats" its chats (src/Store/ChatFixture.h); "skinFiles"
/// are served below
/// "/SkinFiles/<domain>/Maerlune/", each a content entry as described in
/// src/Store/FileFixture.h, like an account's stored "files".
class Fixture
{
public:
    /// Files that the fixture names (message files) are read relative to @p baseDir.
    static bool load(
        const QByteArray& json, ServerState& state, QString* error = nullptr, const QString& baseDir = QString());
    static bool loadFile(const QString& path, ServerState& state, QString* error = nullptr);
};

} // namespace XimssTest
