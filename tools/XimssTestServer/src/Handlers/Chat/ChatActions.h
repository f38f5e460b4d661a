#pragma once

#include "XimssTestServer/ChatStore.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace XimssTest {

class ChatOutbox;
class ServerState;

/// What the chat service does to its store and tells the chats' participants, shared by the
/// commands, the fixture's start and the test controls.
namespace ChatActions {

/// A user name as the service keeps it: a bare name gets "@" and the server's domain.
QString userName(const ServerState& state, const QString& name);
/// The account's user name, or empty when no account has that name.
QString knownUser(ServerState& state, const QString& name);
/// The dialog of two users, made (empty, listed for nobody) when there is none.
Chat& dialog(ServerState& state, const QString& a, const QString& b);
/// The chat that @p viewer calls @p name: a group of that name, else the dialog with the user
/// of that name (made when @p create). Null when there is neither.
Chat* find(ServerState& state, const QString& viewer, const QString& name, bool create = false);

/// Adds a message to the chat (its id and date set here) and tells every participant: the chat
/// becomes listed (and shown) for each, with "chatAdded" where it was not listed, then "message"
/// to every session, with the sender's "senderMsgID" to the sender's own.
ChatMessage& post(ServerState& state, ChatOutbox& outbox, Chat& chat, ChatMessage message);
/// A service message reporting @p operation, sent by @p actor.
ChatMessage& postService(
    ServerState& state, ChatOutbox& outbox, Chat& chat, const QString& actor, const QJsonObject& operation);
/// "chatUpdated" with @p fields (and each viewer's "chatName") to each of @p users.
void chatUpdated(
    ServerState& state, ChatOutbox& outbox, const Chat& chat, const QStringList& users, const QJsonObject& fields);
/// "chatUpdated" with the marks of the others ("chatReadID", "chatAckID") to each participant
/// but @p except.
void marksChanged(ServerState& state, ChatOutbox& outbox, const Chat& chat, const QString& except);
/// The chat newly listed for @p user: "chatAdded" to the user's sessions.
void list(ServerState& state, ChatOutbox& outbox, Chat& chat, const QString& user);
/// The chat gone from @p user's list: "chatRemoved".
void unlist(ServerState& state, ChatOutbox& outbox, Chat& chat, const QString& user);

/// How many chats are in the user's list.
int listedChats(const ServerState& state, const QString& user);

/// Whether the user counts as online: a test's forced presence, else a chat session set "on".
bool online(ServerState& state, const QString& user);
/// "userStatus" of @p user to everyone who has a dialog with the user.
void presenceChanged(ServerState& state, ChatOutbox& outbox, const QString& user);
/// "userStatus" of each user who has a dialog with @p user to the chat session @p taskRef, so
/// that a session that goes "on" knows who is online before anyone changes.
void tellPresenceOfPeers(ServerState& state, ChatOutbox& outbox, const QString& user, const QString& taskRef);
/// A chat session ends: the user may go offline.
void endSession(ServerState& state, ChatOutbox& outbox, const QString& taskRef);
/// A XIMSS session has ended, and its chat session (if any) with it.
void ximssSessionEnded(ServerState& state, const QString& ximssSessionId);

/// A whole number from a JSON number or numeric text, within what a double holds exactly;
/// nullopt for anything else.
std::optional<qint64> wholeNumber(const QJsonValue& value);
/// A message id: wholeNumber(), or 0.
qint64 messageId(const QJsonValue& value);

/// A new file id for a stored chat file.
QString newFileId(ChatStore& store);
/// A short hash of a photo's bytes, as "photoHash" carries it.
QString photoHash(const QByteArray& data);

} // namespace ChatActions

} // namespace XimssTest
