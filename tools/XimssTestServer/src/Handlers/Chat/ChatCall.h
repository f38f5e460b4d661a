#pragma once

#include "Handlers/Chat/ChatOutbox.h"
#include "XimssTestServer/ChatStore.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace XimssTest {

class ServerState;

/// One command of the chat service being carried out: who sent it in which chat session, its
/// JSON body, and what it answers. Data replies carry the command's "id"; the final "response"
/// (with "error" when fail() was called) follows them, and the events the command caused come
/// after both.
class ChatCall
{
public:
    ChatCall(ServerState& state, const ChatSession& session, const QString& id, const QJsonObject& body);

    ServerState& state() { return m_state; }
    ChatStore& store();
    ChatOutbox& outbox() { return m_outbox; }
    /// The sender's user name and its chat session's task reference.
    const QString& user() const { return m_user; }
    const QString& taskRef() const { return m_taskRef; }
    const QString& ximssSessionId() const { return m_ximssSessionId; }
    const QJsonObject& body() const { return m_body; }

    QString text(const QString& key) const { return m_body.value(key).toString(); }
    bool flag(const QString& key) const { return m_body.value(key).toBool(false); }
    /// A whole number from a number or numeric text; nullopt when missing or not one.
    std::optional<qint64> number(const QString& key) const;

    /// Adds a data reply named @p name; its "id" is set here.
    void reply(const QString& name, QJsonObject data);
    /// The command fails: its "response" carries @p error. Returns false, so that a handler can
    /// end with `return call.fail(...)`.
    bool fail(const QString& error);
    bool failed() const { return !m_error.isEmpty(); }

    /// The chat named by the body's "chatName" that the sender takes part in; fails the call
    /// (and gives null) when there is no such chat or the sender is not in it.
    Chat* chat(const QString& key = QStringLiteral("chatName"));
    /// The same for a group of which the sender is at least admin.
    Chat* groupAsAdmin();
    /// The sender's role in a group is admin or owner.
    bool isAdmin(const Chat& chat) const;
    /// The sender may do what @p right names in the chat (always in a dialog).
    bool may(const Chat& chat, const QString& right) const;

    /// The replies, each an event name and its JSON text, the "response" last.
    QVector<QPair<QString, QString>> answers() const;

private:
    ServerState& m_state;
    ChatOutbox m_outbox;
    QString m_user;
    QString m_taskRef;
    QString m_ximssSessionId;
    QString m_id;
    QJsonObject m_body;
    QVector<QPair<QString, QJsonObject>> m_replies;
    QString m_error;
};

using ChatCommand = void (*)(ChatCall&);
/// The service's commands by event name.
using ChatCommandTable = QHash<QString, ChatCommand>;

/// The commands of each family (the files beside this one).
void registerChatListCommands(ChatCommandTable& table);
void registerChatMessageCommands(ChatCommandTable& table);
void registerChatGroupCommands(ChatCommandTable& table);
void registerChatSessionCommands(ChatCommandTable& table);
/// The conference participants whose client is gone (the SFU had no ICE check from any of
/// their transports for a few seconds) leave their conferences, as if they had left.
void dropSilentConferencePeers(ServerState& state);

/// All 46 commands.
const ChatCommandTable& chatCommands();

} // namespace XimssTest
