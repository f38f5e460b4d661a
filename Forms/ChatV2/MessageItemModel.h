#pragma once

// The messages of one chat in ascending id order, as the QML feed shows them: the loaded
// history plus the user's messages still being sent (local ids: the newest id + 1078). It
// also keeps who quotes whom and one SourceMessageModel per quoted message once known, and
// asks for an unknown quoted message with fetchSourceMessage. It talks to no server and no
// database: others push content in. GUI thread only.

#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"
#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/MessageItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QSet>
#include <QVariantMap>

#include <optional>

class ChatGlobalContext;
class ChatItem;
class SourceMessageModel;

class MessageItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /// The distance of a local id from the newest id of the model.
    static constexpr qint64 LocalIdOffset = 1078;

    enum Roles {
        IdRole = Qt::UserRole + 1,
        DisplayNameRole,
        UserNameRole,
        ForwardDisplayNameRole,
        ForwardUserNameRole,
        OriginalChatNameRole,
        OriginalMessageIdRole,
        DateRole,
        DateDayRole,
        ContentRole,
        PlainContentRole,
        IsFromGroupRole,
        IsDeletedRole,
        IsDeletableRole,
        IsServiceMessageRole,
        IsFromMeRole,
        IsAnswerableRole,
        IsEditedRole,
        IsEditableRole,
        IsAbortableRole,
        IsPinnedRole,
        IsPinableRole,
        IsForwardRole,
        IsForwardableRole,
        IsReturnedRole,
        StatusRole,
        ReplyModelRole,
        HasFilesRole,
        AttachmentModelRole,
        AvatarIdRole,
        ForwardAvatarIdRole,
        IsLocalRole,
        LinksCountRole,
        WebSnippetRole,
        ErrorRole,
        /// The author's display name is also another member's: the feed shows the address too.
        SharedDisplayNameRole,
        /// Messages are known to be missing between the row before and this one: the feed
        /// shows its loading line above the row until they come.
        GapBeforeRole,
    };

    MessageItemModel(ChatItem& chat, QObject* parent = nullptr);
    ~MessageItemModel() override;

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariantMap get(int row) const;
    /// Of @p row only what decides whether the next row opens a group of messages: "dateDay",
    /// "isServiceMessage" and "userName" (the feed's rows ask it of their previous row; get()
    /// would render every role, the content's markup and the reply and file models included).
    Q_INVOKABLE QVariantMap groupKeys(int row) const;
    Q_INVOKABLE int messageItemIndex(ChatV2::MessageId id) const;
    Q_INVOKABLE int firstUnreadIndex() const;
    Q_INVOKABLE int unreadCount() const;

    bool hasMessages() const { return !m_items.isEmpty(); }
    bool hasMessageItem(ChatV2::MessageId id) const { return messageItemIndex(id) != -1; }
    MessageItem messageItem(ChatV2::MessageId id) const;
    MessageItem firstMessageItem() const;
    MessageItem lastMessageItem() const;
    /// The newest row's item itself, null when empty: for the chat list's sort, which asks often.
    const MessageItem* lastItem() const { return m_items.isEmpty() ? nullptr : &m_items.last(); }
    MessageItem lastEditableItem() const;
    bool isEditableMessage(const MessageItem& item) const;
    /// True when another member of the chat shows under the same display name as @p user
    /// (compared without case and bidirectional controls, spaces simplified).
    bool isSharedDisplayName(const ChatV2::User& user) const;
    QVariant messageStatus(const MessageItem& item) const;
    int calculateInsertRow(ChatV2::MessageId id) const;
    SourceMessageModel* repliesModel(const MessageItem& item) const;
    ChatV2::MessageIds sourceMessageIds() const { return m_replies.keys(); }
    /// The service lines "Pinned" and "Unpinned" that quote the message @p id, ascending.
    ChatV2::MessageIds pinLinesAbout(ChatV2::MessageId id) const;
    bool hasUnread() const;
    /// The confirmed messages of others newer than @p id: those unread once @p id is read.
    int countFromOthersAfter(ChatV2::MessageId id) const;
    /// The id above the newest read one, where the unread divider goes; -1 for none.
    ChatV2::MessageId firstUnreadId() const;
    bool hasMyUnreadMention() const;

    MessageItem createItem(const ChatV2::Message& message, std::optional<MessageItem::Kind> kind = std::nullopt);
    /// A local item dated @p written (now when null) under the newest id + LocalIdOffset.
    void createItem(const ChatV2::MessageOut& out, const QDateTime& written = QDateTime());
    /// A message without a written date keeps the one of the item it replaces.
    void replaceItem(ChatV2::MessageId id, const ChatV2::Message& message);
    void redactMessage(ChatV2::MessageId id);
    void removeMessage(ChatV2::MessageId id);
    /// Removes every leading row below @p bound; all rows when every id is below it.
    void removeMessagesLess(ChatV2::MessageId bound);
    void removeAllMessages();
    void updateMessages(ChatV2::MessageId fromId, ChatV2::MessageId toId);
    void updateMessage(ChatV2::MessageId id);
    void addSourceMessage(const ChatV2::Message& message);

    /// Tells holes between rows: from now on two neighbouring rows whose ids are more than one
    /// apart have a gap between them unless markComplete() covers the ids between. Only the
    /// chat's own history model tracks them (pins and search results are no history), and
    /// only its service lines tell the chat whether the own user is still a member.
    void setTracksGaps(bool tracks);
    /// Every message with an id above @p above up to @p upTo is in the model or does not exist
    /// (a span stored whole, a page the server answered whole, a removed message).
    void markComplete(ChatV2::MessageId above, ChatV2::MessageId upTo);
    /// Whether messages are known to be missing between @p row and the row before it.
    bool hasGapBefore(int row) const;

Q_SIGNALS:
    void fetchSourceMessage(ChatV2::MessageId id);

private:
    void insert(const MessageItem& item);
    /// The row of the newest message at or below the user's read pointer; -1 when none is.
    int newestReadRow() const;
    bool isComplete(ChatV2::MessageId above, ChatV2::MessageId below) const;
    void gapsChanged(int firstRow, int lastRow);
    /// A new row of the history: a pin line quotes its message as it is now, and a message
    /// has the lines that quote it follow it.
    void followQuotes(const MessageItem& item);

    ChatItem& m_chat;
    const ChatGlobalContext& m_context;
    QList<MessageItem> m_items;
    QMap<ChatV2::MessageId, QSet<ChatV2::MessageId>> m_replies;
    QMap<ChatV2::MessageId, SourceMessageModel*> m_sources;
    bool m_tracksGaps = false;
    // Spans (start, end]: the ids above start up to end are known, disjoint and not touching,
    // keyed by start.
    QMap<ChatV2::MessageId, ChatV2::MessageId> m_complete;
    // The pin lines of the history by the message they quote.
    QMap<ChatV2::MessageId, QSet<ChatV2::MessageId>> m_pinLines;
};
