#pragma once

// The chat service's events about messages, and the history page reply.

#include "ChatV2/Attachment.h"
#include "ChatV2/Events/EventBase.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"
#include "ChatV2/TextObject.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace ChatV2 {

/// "message": a new message in a chat, with the sender's own id of it (when the service
/// echoes one) and the chat's unread count (0 until set, and always present).
class MessageEvent : public EventBase, public ChatNamed
{
public:
    enum class Optional : qint32 { SenderMessageId = 0, Unread = 1 };

    MessageEvent() { m_optionals.insert(Optional::Unread, qint64(0)); }

    EventType type() const override { return EventType::Message; }
    Message message() const { return m_message; }
    void setMessage(const Message& message) { m_message = message; }

    bool hasOptional(Optional optional) const { return m_optionals.contains(optional); }
    /// Reported and empty when absent.
    QString senderMessageId() const;
    void setSenderMessageId(const QString& id) { m_optionals.insert(Optional::SenderMessageId, id); }
    qint64 unreadCount() const;
    void setUnreadCount(qint64 count) { m_optionals.insert(Optional::Unread, count); }

private:
    Message m_message;
    QMap<Optional, QVariant> m_optionals;
};

/// "messageUpdated" for an edit.
class MessageUpdatedEvent : public EventBase, public ChatNamed
{
public:
    EventType type() const override { return EventType::MessageUpdated; }
    MessageId messageId() const { return m_messageId; }
    void setMessageId(MessageId id) { m_messageId = id; }
    QString body() const { return m_body; }
    void setBody(const QString& body) { m_body = body; }
    QList<TextObject> objects() const { return m_objects; }
    void setObjects(const QList<TextObject>& objects) { m_objects = objects; }
    QList<Attachment> attachments() const { return m_attachments; }
    void setAttachments(const QList<Attachment>& attachments) { m_attachments = attachments; }
    QDateTime editDate() const { return m_editDate; }
    void setEditDate(const QDateTime& date) { m_editDate = date; }

private:
    MessageId m_messageId = -1;
    QString m_body;
    QList<TextObject> m_objects;
    QList<Attachment> m_attachments;
    QDateTime m_editDate;
};

/// "messageUpdated" with "deleted": messages deleted for everyone.
class MessageRedactedEvent : public EventBase, public ChatNamed
{
public:
    EventType type() const override { return EventType::MessageUpdated; }
    MessageIds messageIds() const { return m_messageIds; }
    void setMessageIds(const MessageIds& ids) { m_messageIds = ids; }

private:
    MessageIds m_messageIds;
};

/// "messageUpdated" with "pinned": a message pinned or unpinned.
class MessagePinnedEvent : public EventBase, public ChatNamed
{
public:
    EventType type() const override { return EventType::MessageUpdated; }
    MessageId messageId() const { return m_messageId; }
    void setMessageId(MessageId id) { m_messageId = id; }
    bool pinned() const { return m_pinned; }
    void setPinned(bool pinned) { m_pinned = pinned; }

private:
    MessageId m_messageId = -1;
    bool m_pinned = false;
};

/// "messageRemoved": messages removed from a chat's history, or the whole history.
class MessageRemovedEvent : public EventBase, public ChatNamed
{
public:
    enum class Field : qint32 { RemoveAll = 0, MessageIds = 1 };

    EventType type() const override { return EventType::MessageRemoved; }
    bool hasField(Field field) const { return m_fields.contains(field); }
    /// The stored flag; false when absent, without a report.
    bool isRemoveAll() const { return m_fields.value(Field::RemoveAll, false).toBool(); }
    void setRemoveAll(bool all) { m_fields.insert(Field::RemoveAll, all); }
    /// Reported and empty when absent.
    ChatV2::MessageIds messageIds() const;
    void setMessageIds(const ChatV2::MessageIds& ids) { m_fields.insert(Field::MessageIds, QVariant::fromValue(ids)); }

private:
    QMap<Field, QVariant> m_fields;
};

/// "messages": a page of history. Not a SyncEventBase: its request id is numeric, -1 until set.
class MessagesEvent : public EventBase, public ChatNamed
{
public:
    EventType type() const override { return EventType::Messages; }
    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QList<Message> messages() const { return m_messages; }
    void setMessages(const QList<Message>& messages) { m_messages = messages; }

private:
    qint64 m_id = -1;
    QList<Message> m_messages;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::MessageEvent)
Q_DECLARE_METATYPE(ChatV2::MessageUpdatedEvent)
Q_DECLARE_METATYPE(ChatV2::MessageRedactedEvent)
Q_DECLARE_METATYPE(ChatV2::MessagePinnedEvent)
Q_DECLARE_METATYPE(ChatV2::MessageRemovedEvent)
Q_DECLARE_METATYPE(ChatV2::MessagesEvent)
