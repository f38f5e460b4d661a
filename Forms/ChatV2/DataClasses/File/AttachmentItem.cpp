/*
 * Picks the transfer object that stands behind an attachment and turns it back into the plain
 * ChatV2 value. The constructors fix the kind together with the object's class, and the
 * conversions go by that class.
 */
#include "Forms/ChatV2/DataClasses/File/AttachmentItem.h"

#include "Forms/ChatV2/DataClasses/File/LocalAttachment.h"
#include "Forms/ChatV2/DataClasses/File/RemoteAttachment.h"
#include "Forms/ChatV2/DataClasses/File/StorageAttachment.h"

AttachmentItem::AttachmentItem()
    : m_object(QSharedPointer<IAttachment>::create())
{
}

AttachmentItem::AttachmentItem(const ChatItem* chat, const ChatV2::Attachment& attachment)
    : m_kind(Remote)
    , m_object(QSharedPointer<RemoteAttachment>::create(chat, attachment))
{
}

AttachmentItem::AttachmentItem(const ChatItem* chat, const ChatV2::AttachmentOut& description)
{
    if (!description.source.isEmpty()) {
        m_kind = Storage;
        m_object = QSharedPointer<StorageAttachment>::create(chat, description);
    } else {
        m_kind = Local;
        m_object = QSharedPointer<LocalAttachment>::create(chat, description);
    }
}

ChatV2::Attachment AttachmentItem::toAttachment() const
{
    // The cast gives null for another class, so a local, storage or null item yields a
    // default-constructed attachment.
    if (const auto* remote = qobject_cast<const RemoteAttachment*>(m_object.data())) {
        return remote->attachment();
    }
    return ChatV2::Attachment();
}

ChatV2::AttachmentOut AttachmentItem::toAttachmentOut() const
{
    if (const auto* local = qobject_cast<const LocalAttachment*>(m_object.data())) {
        return local->attachment();
    }
    if (const auto* storage = qobject_cast<const StorageAttachment*>(m_object.data())) {
        return storage->attachment();
    }
    return ChatV2::AttachmentOut();
}

std::optional<ChatV2::Thumbnail> AttachmentItem::thumbnail() const
{
    // Local and storage items both keep an outgoing description. A null item takes the other path
    // and reads the thumbnail of a default-constructed attachment.
    if (isLocal() || isStorage()) {
        return toAttachmentOut().thumbnail;
    }
    return toAttachment().thumbnail;
}
