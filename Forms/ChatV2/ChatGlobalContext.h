#pragma once

// The account's shared chat knowledge that the view models consult instead of asking the
// chat service: the chat session, one ChatContext per chat (display name, typing and
// recording users), every reported presence, and the chat open in the chat view. GUI thread
// only; owned by the account's bridge (a context made without one serves the shared empty
// items and talks to no server).

#include "ChatV2/ChatState.h"
#include "ChatV2/Events.h"
#include "ChatV2/Session.h"
#include "ChatV2/User.h"
#include "Forms/ChatV2/ChatContext.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class ChatItem;
class ChatManagerBridge;
class XIMSSConnectionInfo;

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace ChatV2 {
class ChatManager;
}

class ChatGlobalContext : public QObject
{
    Q_OBJECT

public:
    /// Looks up the account's chat service client, asks the server for presence and read
    /// signals ("signalBind"), and ends a user's typing state when a message of the user
    /// reaches the views through @p bridge.
    ChatGlobalContext(Kestrune::Environment::XIMSSAgent* agent, ChatManagerBridge& bridge);
    /// A context of no account: no agent, bridge or chat service client; it sends nothing.
    ChatGlobalContext();
    ~ChatGlobalContext() override;

    /// Stores the session, adds the own user's context and marks the own user online.
    void setSession(const ChatV2::Session& session);
    /// Inserts the chat's context, or assigns over the existing one (its lists become empty,
    /// its timers stay).
    void createChatContext(const ChatV2::ChatInfo& info);
    bool hasContext(const QString& chatName) const { return m_contexts.find(chatName) != m_contexts.end(); }
    void onChatAdded(const ChatV2::ChatAddedEvent& event);
    void onChatUpdated(const ChatV2::ChatUpdatedEvent& event);
    void onUserStatus(const ChatV2::UserStatusEvent& event);
    /// The connection to the chat service is gone: what it told of other users' presence no
    /// longer holds, so every other user reads as offline (with the last-online time known)
    /// until the next connection tells again. The own user stays online.
    void forgetStatuses();
    /// A typing or recording report; dropped for an unknown chat.
    void setState(const QString& chatName, const ChatV2::ChatState& state);
    void setStatus(const QString& userName, const ChatV2::UserStatus& status);
    void setDisplayName(const QString& chatName, const QString& displayName);
    /// The chat shown in the chat view; null for none. Turns null when the item goes.
    void setChat(ChatItem* chat);
    ChatItem* chat() const;

    /// Offline without a last-online time for a user never reported.
    ChatV2::UserStatus status(const QString& userName) const;
    /// Empty for an unknown chat.
    QString displayName(const QString& chatName) const;
    QStringList typing(const QString& chatName) const;
    QStringList typing() const;
    QStringList recording(const QString& chatName) const;
    QStringList recording() const;
    bool hasChatContext(const QString& chatName) const { return m_contexts.count(chatName) > 0; }

    ChatV2::Session session() const { return m_session; }
    Kestrune::Environment::XIMSSAgent* agent() { return m_agent; }
    const Kestrune::Environment::XIMSSAgent* agent() const { return m_agent; }
    ChatV2::ChatManager* manager() const { return m_manager; }
    ChatManagerBridge* bridge() { return m_bridge; }
    const ChatManagerBridge* bridge() const { return m_bridge; }
    /// The agent's shared connection data; null without an agent.
    QSharedPointer<XIMSSConnectionInfo> ximssSessionPtr() const;
    /// A copy of the agent's connection data; an empty one without an agent.
    XIMSSConnectionInfo ximssSession() const;

Q_SIGNALS:
    void statusChanged(const QString& userName);
    void stateChanged(const QString& chatName);
    void membersChanged(const QString& chatName);
    void displayNameChagned(const QString& chatName);

private:
    ChatContext& contextFor(const QString& chatName, const ChatContext& value);

    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    ChatV2::ChatManager* m_manager = nullptr;
    ChatManagerBridge* m_bridge = nullptr;
    ChatV2::Session m_session;
    QPointer<ChatItem> m_chat;
    // Contexts keep their address for their relay connection: held by pointer.
    std::map<QString, std::unique_ptr<ChatContext>> m_contexts;
    QMap<QString, ChatV2::UserStatus> m_statuses;
};
