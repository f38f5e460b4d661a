#pragma once

#include "ChatV2/Attachment.h"
#include "ChatV2/Ids.h"
#include "ChatV2/ServiceOperation.h"
#include "ChatV2/TextObject.h"
#include "ChatV2/User.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// One message of a chat.
struct Message
{
    QString chatName;
    User sender;
    /// The server's id, increasing within a chat.
    MessageId id = 0;
    QDateTime date;
    QString body;
    /// The message it answers; 0 for none.
    qint64 replyId = 0;
    QList<Attachment> files;
    QList<TextObject> objects;
    /// Empty for an ordinary message.
    ServiceOperation serviceOperation;
    /// Null unless edited.
    QDateTime editDate;
    /// For a forwarded message: its sender, its id in the chat it came from, and that chat.
    User origFrom;
    qint64 origMsgId = 0;
    QString origChatName;
    bool pinned = false;
    /// Deleted for everyone: the content is gone, the id stays.
    bool deleted = false;
    /// When its sender wrote it, for a message this client sent from its queue; null otherwise.
    /// The client's own (the service never carries it); shown in place of the service's date, so
    /// that a message written offline keeps the time it was written.
    QDateTime writtenDate;

    /// A chat is named and the id is above 0.
    bool isValid() const { return !chatName.isEmpty() && id > 0; }

    bool operator==(const Message& other) const;
    bool operator!=(const Message& other) const { return !(*this == other); }
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::Message)
Q_DECLARE_METATYPE(QList<ChatV2::Message>)
