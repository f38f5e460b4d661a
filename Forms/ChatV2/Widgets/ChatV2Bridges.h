#pragma once

// The chat module's work that goes on whether or not its page has been opened: one chat bridge
// per account, all on one database thread (the accounts present at start begin from their
// chat database), the notifications of new messages of every account, the count of the
// current account's unread chats for the sidebar badge, and what the module lends the rest of
// the program from the start (group invitation links opened anywhere, group chats as
// conference rooms). The main window makes it at start; the chat page, made when first shown,
// shows its bridges. GUI thread only.

#include "Forms/ChatV2/MessageItem.h"

#include <QtCore/QMap>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtGui/QPixmap>

#include <functional>

class ChatManagerBridge;
class ChatV2ConferenceProviderFactory;
class GroupInvitationUrlHandler;
class QThreadPool;

namespace ChatV2 {
class ChatManager;
}

namespace Kestrune::Environment {
class XIMSSAgent;
}

class ChatV2Bridges : public QObject
{
    Q_OBJECT

public:
    /// Makes the bridges of the accounts already known (from their databases) and follows the
    /// account registry.
    explicit ChatV2Bridges(QObject* parent = nullptr);
    ~ChatV2Bridges() override;

    /// The bridge of the current account; null without a current account or its bridge.
    ChatManagerBridge* currentBridge() const;
    /// The bridge of the account @p peer; null when it has none.
    ChatManagerBridge* bridge(const QString& peer) const { return m_bridges.value(peer); }
    int bridgeCount() const { return int(m_bridges.size()); }
    QThreadPool* threadPool() const { return m_threadPool; }

    /// Chats of the current account with unread messages that are neither hidden nor muted.
    int unreadCount() const;

    /// Whether @p message raises a notification (own, muted, hidden, looked at, service kinds).
    bool canShowNotification(ChatV2::ChatManager& manager, const MessageItem& message) const;
    /// Tells whether the user is looking at the chat of that name (the page, once made, sets it);
    /// without it no chat is looked at.
    void setLookedAt(std::function<bool(const QString& chatName)> lookedAt) { m_lookedAt = std::move(lookedAt); }

Q_SIGNALS:
    /// A new-message notification of the account @p agent.
    void notification(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& subtitle,
        const QPixmap& image, std::function<void()> callback);
    /// The count of unreadCount() changed (or the current account did).
    void unreadCountChanged(int count);
    /// A notification of the chat @p chatName was clicked, and the current account has that chat.
    void notifiedChatClicked(const QString& chatName);
    /// A group invitation link opened anywhere asks for the group @p chatName.
    void invitationLinkOpened(const QString& chatName);
    /// @p bridge goes with its account now: whoever shows it lets go of it.
    void bridgeAboutToBeRemoved(ChatManagerBridge* bridge);

private:
    void createBridge(Kestrune::Environment::XIMSSAgent* agent, bool offline);
    void onAgentChanged();
    void onAgentRemoved(const QString& peer);
    void countUnread();
    void onMessage(ChatV2::ChatManager& manager, const MessageItem& message);
    void prepareNotification(ChatV2::ChatManager& manager, const MessageItem& message);
    void makeNotification(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& subtitle,
        const QPixmap& image, std::function<void()> callback);

    QThreadPool* m_threadPool;
    QMap<QString, ChatManagerBridge*> m_bridges;
    /// The connections to the current account's bridge.
    QList<QMetaObject::Connection> m_connections;
    std::function<bool(const QString&)> m_lookedAt;
    QSharedPointer<GroupInvitationUrlHandler> m_invitationLinks;
    QSharedPointer<ChatV2ConferenceProviderFactory> m_conferenceRooms;
};
