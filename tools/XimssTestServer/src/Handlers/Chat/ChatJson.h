#pragma once

#include "XimssTestServer/ChatStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace XimssTest {

class ServerState;

/// How the chat service writes its chats and messages, always for one viewer: a dialog is
/// named after the other user, marks and counts are the viewer's, and what the viewer hid or
/// cleared is left out.
namespace ChatJson {

/// The member rights a group can take from its members, and the group parameters, by word.
const QStringList& rightWords();
const QStringList& paramWords();
/// The rights the group takes from its members, each word to "prohibit".
QJsonObject restrictions(const Chat& chat);
/// The chat's pinned message ids, in pinning order.
QJsonArray pins(const Chat& chat);
/// Dates as the service writes them (RFC 2822, UTC).
QString date(const QDateTime& time);
/// A user's real name, empty for a user the server does not know.
QString realName(ServerState& state, const QString& userName);
/// The chat's name as @p viewer knows it.
QString chatName(const Chat& chat, const QString& viewer);
/// Whether @p viewer sees the message (not cleared, hidden or before the viewer's history).
bool visible(const Chat& chat, const ChatMessage& message, const QString& viewer);
qint64 unread(const Chat& chat, const QString& viewer);
/// The highest read (or delivery) mark of the chat's other participants.
qint64 othersMark(const Chat& chat, const QString& viewer, bool read);
/// A group's effective right or parameter: the custom value, else the default.
bool allowed(const Chat& chat, const QString& word, bool parameter);
QJsonObject message(ServerState& state, const Chat& chat, const ChatMessage& message, const QString& viewer);
/// The chat object of "chatList", "chatInfo" and "chatAdded", with "lastMsg" and the lists of
/// hidden, deleted and edited messages.
QJsonObject chat(ServerState& state, const Chat& chat, const QString& viewer);
/// The viewer's invitation to the group, when there is one.
QJsonObject invitation(ServerState& state, const Chat& chat, const QString& viewer);
QJsonObject chatState(ServerState& state, const QString& user, const QString& word);

} // namespace ChatJson

} // namespace XimssTest
