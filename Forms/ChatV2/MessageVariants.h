/*
 * Answers one message interface from three sources: a ChatV2::Message, a ChatV2::MessageOut, and
 * nothing at all. The first two classes hold their message by value and read it on each call, so
 * flags such as edited or forwarded follow from the data and cannot drift from it. LocalMessage
 * gets its id, author and date through its constructor instead. Where a source has nothing to
 * offer, its getters give empty values, 0 or false; the preview pointer is then null.
 */
#pragma once

// The three messages a MessageItem can stand for.

#include "ChatV2/Message.h"
#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/IMessage.h"

#include <memory>

/// A message the chat service delivered or the local database held; owns its link preview.
class RemoteMessage : public IMessage
{
public:
    explicit RemoteMessage(const ChatV2::Message& message);
    ~RemoteMessage() override;

    QString chatName() const override { return m_message.chatName; }
    ChatV2::User author() const override { return m_message.sender; }
    qint64 id() const override { return m_message.id; }
    /// When its sender wrote it, where this client knows that; the service's date otherwise.
    QDateTime date() const override { return m_message.writtenDate.isValid() ? m_message.writtenDate : m_message.date; }
    QString text() const override { return m_message.body; }
    qint64 replyId() const override { return m_message.replyId; }
    ChatV2::User forwardAuthor() const override { return m_message.origFrom; }
    QString originalChatName() const override { return m_message.origChatName; }
    qint64 originalMessageID() const override { return m_message.origMsgId; }
    QDateTime editDate() const override { return m_message.editDate; }
    QList<ChatV2::TextObject> objects() const override { return m_message.objects; }
    ChatV2::ServiceOperation serviceOperation() const override { return m_message.serviceOperation; }
    bool isDeleted() const override { return m_message.deleted; }
    // No flag of its own: a valid edit date is what marks an edit.
    bool isEdited() const override { return m_message.editDate.isValid(); }
    bool isPinned() const override { return m_message.pinned; }
    // Only the original sender's user name decides; an original chat name or message id without it
    // does not make a forward.
    bool isForward() const override { return !m_message.origFrom.userName().isEmpty(); }
    bool isServiceMessage() const override { return m_message.serviceOperation.isValid(); }
    // 0 and negative ids both mean no reply.
    bool hasReply() const override { return m_message.replyId > 0; }
    // Can be const because the constness of the unique_ptr does not reach the object it points to:
    // the preview changes, m_message does not.
    void setWebSnippet(const WebSnippet& snippet) const override;
    // Stays owned by this message and is valid only as long as it lives; callers must not delete
    // it.
    WebSnippetData* webSnippet() const override { return m_snippet.get(); }

    // Returns a copy, so changing the result leaves this message as it was.
    ChatV2::Message message() const { return m_message; }

private:
    ChatV2::Message m_message;
    // Created in the constructor and never replaced, so webSnippet() keeps giving the same
    // non-null pointer. It also makes the class non-copyable.
    std::unique_ptr<WebSnippetData> m_snippet;
};

/// An outgoing message that exists only on this client until the server reports it back.
class LocalMessage : public IMessage
{
public:
    /// Dated @p written (now when null).
    LocalMessage(const ChatV2::MessageOut& message, qint64 id, const ChatV2::User& author,
        const QDateTime& written = QDateTime());

    QString chatName() const override { return m_message.chatName; }
    ChatV2::User author() const override { return m_author; }
    qint64 id() const override { return m_id; }
    QDateTime date() const override { return m_date; }
    QString text() const override { return m_message.body; }
    // An unset reply id reads as 0; hasReply() asks the optional itself.
    qint64 replyId() const override { return m_message.replyId.value_or(0); }
    ChatV2::User forwardAuthor() const override { return ChatV2::User(); }
    QString originalChatName() const override { return QString(); }
    qint64 originalMessageID() const override { return 0; }
    QDateTime editDate() const override { return QDateTime(); }
    QList<ChatV2::TextObject> objects() const override { return m_message.textObjects; }
    ChatV2::ServiceOperation serviceOperation() const override { return ChatV2::ServiceOperation(); }
    bool isDeleted() const override { return false; }
    bool isEdited() const override { return false; }
    bool isPinned() const override { return false; }
    bool isForward() const override { return false; }
    bool isServiceMessage() const override { return false; }
    bool hasReply() const override { return m_message.replyId.has_value(); }
    // The preview is dropped: there is no object here to hold it.
    void setWebSnippet(const WebSnippet&) const override { }
    // Null, unlike for a RemoteMessage, so code that works with any IMessage has to check before
    // using it.
    WebSnippetData* webSnippet() const override { return nullptr; }

    ChatV2::MessageOut message() const { return m_message; }

private:
    ChatV2::MessageOut m_message;
    qint64 m_id;
    ChatV2::User m_author;
    // Set once at construction and held in UTC: a time written as 14:00 at UTC+2 is kept as 12:00
    // UTC. When no valid time was given, it is the moment of construction, not of the call to
    // date().
    QDateTime m_date;
};

/// No message.
class NullMessage : public IMessage
{
public:
    QString chatName() const override { return QString(); }
    ChatV2::User author() const override { return ChatV2::User(); }
    // The same 0 that replyId() uses for no message.
    qint64 id() const override { return 0; }
    QDateTime date() const override { return QDateTime(); }
    QString text() const override { return QString(); }
    qint64 replyId() const override { return 0; }
    ChatV2::User forwardAuthor() const override { return ChatV2::User(); }
    QString originalChatName() const override { return QString(); }
    qint64 originalMessageID() const override { return 0; }
    QDateTime editDate() const override { return QDateTime(); }
    QList<ChatV2::TextObject> objects() const override { return {}; }
    ChatV2::ServiceOperation serviceOperation() const override { return ChatV2::ServiceOperation(); }
    bool isDeleted() const override { return false; }
    bool isEdited() const override { return false; }
    bool isPinned() const override { return false; }
    bool isForward() const override { return false; }
    bool isServiceMessage() const override { return false; }
    bool hasReply() const override { return false; }
    void setWebSnippet(const WebSnippet&) const override { }
    WebSnippetData* webSnippet() const override { return nullptr; }
};
