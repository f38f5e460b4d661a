#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace XimssTest {

class ServerState;

/// Reads the chat service's part of a fixture: the "server" object's "chatService" and the
/// top-level "chats".
///
///   "chatService": { "version": "v1.0.5", "conferences": false,
///                    "limits": { "maxMsgTextSize": 4096, "msgEditPeriod": 600, … },
///                    "defaultPrefs": { "addToGroupDirectly": "allow" },
///                    "userPrefs": { "carol": { "addToGroupDirectly": "prohibit" } } },
///   "chats": [
///     { "users": [ "alice", "bob" ],                             a dialog
///       "messages": [ { "from": "bob", "body": "Hi", "date": "2026-01-02T09:00:00Z",
///                       "files": [ { "name": "plan.txt", "type": "text/plain", "text": "…" } ] } ],
///       "pins": [ 1 ], "read": { "alice": 1 }, "generate": 100000,
///       "muted": [ "alice" ], "hidden": [ "bob" ], "pinned": [ "alice" ] },
///     { "group": "project", "subject": "Project", "description": "…", "owner": "alice",
///       "members": { "bob": "admin", "carol": "member" }, "invitations": { "dave": "alice" },
///       "invites": [ "JoinProject" ], "rights": { "sendFiles": "prohibit" },
///       "params": { "messageForwarding": "prohibit" },
///       "photo": { "base64": "…", "type": "image/png" }, "messages": [ … ] } ]
///
/// User names may be given bare (the server's domain is added). A file's bytes are a fixture
/// content entry (src/Store/FileFixture.h). "generate" adds that many made-up messages (at most
/// 100,000) after the listed ones, the same for the same chat; { "count": n, "media": true } also
/// gives some of them files, links, replies and forwards (src/Store/GeneratedChatMedia.h). Every chat is listed for its
/// participants and read by each up to the last message that each sent (or "read" says).
/// "datesEndNow": true moves a chat's dates so that its last message came ten minutes before the
/// load (a number: that many minutes before), the gaps between messages kept.
bool loadChatFixture(
    const QJsonObject& service, const QJsonArray& chats, const QString& baseDir, ServerState& state, QString* error);

} // namespace XimssTest
