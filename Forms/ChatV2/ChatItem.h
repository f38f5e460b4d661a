#pragma once

// One chat of one account as the views see it: the chat as the server last described it, the
// group settings and members once read, and the three models the item owns (messages, pinned
// messages, members). The bridge hands every server event about the chat to processEvent;
// widgets read the getters and listen to the signals. GUI thread only.

#include "ChatV2/ChatInfo.h"
#include "ChatV2/Events.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Member.h"
#include "ChatV2/Settings.h"
#include "Forms/ChatV2/Capabilities.h"
#include "Forms/ChatV2/MessageItem.h"
#include "Forms/ChatV2/MessageStatus.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class ChatGlobalContext;
class ChatItemModel;
class ChatMemberItemModel;
class MessageItemModel;

class ChatItem : public QObject
{
    Q_OBJECT

public:
    /// Incomplete: the last history sync ended without some of the history (the server refused
    /// or never answered a page); the next connection's sync asks for it again.
    enum SyncState { Idle = 0, Syncing = 1, Incomplete = 2 };
    Q_ENUM(SyncState)

    /// The session must be in @p context already: the chat with oneself is told by it.
    ChatItem(const ChatV2::ChatInfo& info, const ChatGlobalContext& context);
    ~ChatItem() override;

    QString chatName() const { return m_info.chatName(); }
    /// "Saved Messages" for the chat with oneself, else the display name or the chat name.
    QString displayName() const;
    ChatV2::ChatType type() const { return m_info.type(); }
    bool isGroupChat() const { return m_info.type() == ChatV2::ChatType::Group; }
    QString subject() const { return m_info.displayName(); }
    QString description() const { return m_settings.description; }
    bool isHidden() const { return m_info.isHidden(); }
    bool isPinned() const { return m_info.isPinned(); }
    bool isMuted() const { return m_info.isMuted(); }
    bool hasInvitation() const { return m_info.hasInvitaion(); }
    bool hasConference() const { return m_info.hasConference(); }
    bool hasDraft() const { return m_info.hasDraft(); }
    /// The members as the user last knew them; a removed member hears of no change after
    /// the removal line, and counts the members then without themself.
    qint64 memberCount() const { return m_removed ? qMax<qint64>(0, m_info.memberCount() - 1) : m_info.memberCount(); }
    ChatV2::MemberRole userRole() const { return m_info.role(); }
    qint64 unreadCount() const { return m_info.unread(); }
    bool hasUnread() const { return m_info.unread() > 0; }
    bool hasUnreadMention() const;
    bool hasMembersDirty() const { return m_membersDirty; }
    SyncState syncState() const { return m_syncState; }
    bool isSelf() const { return m_self; }
    /// The newest membership line of the group's history says the own user was removed (or
    /// left): the chat stays readable, nothing can be sent to it.
    bool isRemovedFromGroup() const { return m_removed; }
    const ChatGlobalContext* context() const { return m_context; }
    Capabilities capabilities() const;
    bool isOnline() const;
    QDateTime lastOnline() const;
    QPixmap avatar() const;
    QPixmap avatar(const QSize& size) const;
    ChatV2::Draft draft() const { return m_info.draft(); }
    bool hasMessages() const;
    bool hasPinnedMessages() const;
    MessageItem message(ChatV2::MessageId id) const;
    MessageItem lastMessage() const;
    MessageStatus::Value lastMessageStatus() const;
    QDateTime lastActivity() const;
    /// lastActivity() as a number ordered as the dates are (no date below every date), computed
    /// again whenever what it reads changes: the chat list sorts thousands of chats on it.
    qint64 activityKey() const { return m_activityKey; }
    MessageItemModel* messageModel() { return m_messageModel; }
    const MessageItemModel* messageModel() const { return m_messageModel; }
    MessageItemModel* pinnedModel() const { return m_pinnedModel; }
    ChatMemberItemModel* memberModel() { return m_memberModel; }
    const ChatMemberItemModel* memberModel() const { return m_memberModel; }
    ChatV2::ChatInfo info() const { return m_info; }
    QList<ChatV2::Member> members() const { return m_members; }
    ChatV2::Settings settings() const { return m_settings; }

    void setAvatar(const QPixmap& pixmap);
    void setHidden(bool hidden) { m_info.setHidden(hidden); }
    void setUserRole(ChatV2::MemberRole role) { m_info.setRole(role); }
    void setSyncState(SyncState state);
    /// Keeps the current photo.
    void setChat(const ChatV2::ChatInfo& info);
    void setMembers(const QList<ChatV2::Member>& members);
    void setSettings(const ChatV2::Settings& settings);

    void processEvent(const ChatV2::DraftUpdatedEvent& event);
    void processEvent(const ChatV2::ChatUpdatedEvent& event);
    void processEvent(const ChatV2::MessageEvent& event);
    void processEvent(const ChatV2::MessagePinnedEvent& event);
    void processEvent(const ChatV2::MessageUpdatedEvent& event);
    void processEvent(const ChatV2::MessageRedactedEvent& event);
    void processEvent(const ChatV2::MessageRemovedEvent& event);
    /// The "Pinned"/"Unpinned" lines that quote the message @p id quote @p text instead (the
    /// message was edited, or deleted for everyone); the lines changed, as they are now.
    QList<ChatV2::Message> requotePinLines(ChatV2::MessageId id, const QString& text, bool hasFiles);
    /// The "Pinned"/"Unpinned" line @p line quotes @p quoted as it is now (a line comes from
    /// the server with the text the message had when it was pinned; it may have been edited or
    /// deleted for everyone since).
    void requotePinLine(ChatV2::MessageId line, const MessageItem& quoted);

Q_SIGNALS:
    void pinnedMessagesChanged(const ChatV2::MessageIds& ids);
    /// The pinned model's rows came, went or changed (the pinned sync fills it after the chat
    /// is listed, and edits and deletions change it): what shows pinned messages reads it again.
    void pinnedRowsChanged();
    void capabilitiesChanged(const Capabilities& capabilities);
    void avatarChanged(const QPixmap& value);
    void displayNameChanged(const QString& displayName);
    void nMembersChanged(qlonglong value);
    void nPeersChanged(qlonglong value);
    void muteChanged(bool isMuted);
    void syncChanged(ChatItem::SyncState state);

private:
    friend class ChatItemModel;
    friend class MessageItemModel;
    /// The kept activity key from the chat's info, draft and messages as they are now.
    void activityChanged();
    /// A service line of the history: one about the own user joining or leaving the group
    /// changes whether the user is still a member, when it is the newest such line.
    void takeMembership(const MessageItem& line);
    /// Back to the state of a new item of @p info (the shared empty item is kept clean so).
    void reset(const ChatV2::ChatInfo& info);

    ChatV2::ChatInfo m_info;
    ChatV2::Settings m_settings;
    QList<ChatV2::Member> m_members;
    bool m_self = false;
    const ChatGlobalContext* m_context = nullptr;
    /// The list that holds the item, told when the chat's name changes (it looks rows up by name).
    ChatItemModel* m_model = nullptr;
    qint64 m_activityKey = 0;
    bool m_membersDirty = true;
    bool m_removed = false;
    qint64 m_membershipLineId = 0;
    SyncState m_syncState = Idle;
    MessageItemModel* m_messageModel = nullptr;
    MessageItemModel* m_pinnedModel = nullptr;
    ChatMemberItemModel* m_memberModel = nullptr;
};

Q_DECLARE_METATYPE(const ChatItem*)
