#pragma once

// One attachment of a message as a small value: its kind and the shared transfer object.
// Copies share the transfer object, so a state change is seen through every copy.

#include "ChatV2/Attachment.h"
#include "ChatV2/MessageOut.h"
#include "Forms/ChatV2/DataClasses/File/IAttachment.h"
#include "Transactions/Badge.h"

#include <QSharedPointer>

#include <optional>

class ChatItem;
class SendAction;

class AttachmentItem
{
public:
    enum Kind { Local = 0, Storage = 1, Remote = 2 };

    /// The null item: a plain transfer object that does nothing.
    AttachmentItem();
    AttachmentItem(const ChatItem* chat, const ChatV2::Attachment& attachment);
    /// A file-storage item when the description names a source, else a local one.
    AttachmentItem(const ChatItem* chat, const ChatV2::AttachmentOut& description);

    QString name() const { return m_object->name(); }
    qint64 size() const { return m_object->size(); }
    QString id() const { return m_object->id(); }
    QString path() const { return m_object->path(); }
    QSize resolution() const { return m_object->resolution(); }
    bool isVoiceMessage() const { return m_object->isVoiceMessage(); }
    bool isNull() const { return m_object->isNull(); }
    QString mimeType() const { return m_object->type(); }
    bool isLocal() const { return m_kind == Local; }
    bool isStorage() const { return m_kind == Storage; }
    bool isRemote() const { return m_kind == Remote; }
    ChatV2::Attachment toAttachment() const;
    ChatV2::AttachmentOut toAttachmentOut() const;
    std::optional<ChatV2::Thumbnail> thumbnail() const;
    IAttachment::State state() const { return m_object->state(); }
    FileError::Value error() const { return m_object->error(); }
    qint64 progress() const { return m_object->progress(); }
    void start(const QString& path) { m_object->start(path); }
    void retry() { m_object->retry(); }
    void stop() { m_object->stop(); }
    void setError(Badge<SendAction>, FileError::Value error) { m_object->markFailed(error); }

    /// The shared transfer object, for its signals.
    IAttachment* object() const { return m_object.data(); }

private:
    // A null item has no kind of its own; it reads as neither local, storage nor remote.
    int m_kind = -1;
    QSharedPointer<IAttachment> m_object;
};
