#pragma once

#include "ChatV2/Attachment.h"
#include "ChatV2/Ids.h"
#include "ChatV2/TextObject.h"

#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>

#include <optional>

namespace ChatV2 {

/// A file of a new message: either just uploaded (upload id) or taken from the server's file
/// storage (source).
struct AttachmentOut
{
    QString name;
    QString uploadId;
    /// A reference into the server's file storage, sent when there is no upload id.
    QString source;
    QString mimeType;
    std::optional<QSize> size;
    /// Written as the voice-message mark whenever it holds a value.
    std::optional<bool> voiceMessage;
    /// The thumbnail data and its MIME type.
    std::optional<Thumbnail> thumbnail;
};

/// A new message.
struct MessageOut
{
    QString chatName;
    QString body;
    /// Written whenever given, 0 included.
    std::optional<MessageId> replyId;
    QList<AttachmentOut> files;
    QList<TextObject> textObjects;
    /// The sending client's own id of the message, so that it recognises the message when the
    /// service reports it back.
    QString senderMessageId;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::MessageOut)
