#pragma once

// The plain records of the chat's offline actions, as the four offline tables keep them. The
// chat bridge's actions fill and read them; the tables store them field by field.

#include "ChatV2/Attachment.h"
#include "ChatV2/TextObject.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

/// One message to send once the chat service is reachable.
struct SendActionPayload
{
    /// The action's identifier: a UUID in text form without braces.
    QString uid;
    QString chatName;
    QString text;
    QList<ChatV2::TextObject> textObjects;
    /// Local files to upload and attach.
    QStringList filePaths;
    /// Files of the user's server file storage to attach.
    QStringList storageFilePaths;
    /// The message answered; absent for none (0 is a present id).
    std::optional<qint64> replyTo;
    /// When the user wrote the message (UTC), shown as its time also once the service has it;
    /// null in records of older versions.
    QDateTime writtenAt;
    /// The user's order of the offline actions, across the four tables and across restarts:
    /// given by the database when the record is first written (kept when it is written again),
    /// 0 until then.
    qint64 sequence = 0;
};

/// One message forwarded into another chat.
struct ForwardActionPayload
{
    QString uid;
    /// The chat the message goes to; never empty (the bridge refuses an empty one).
    QString targetChatName;
    QString displayName;
    /// The chat that holds the message.
    QString fromChatName;
    qint64 messageId = 0;
    /// The user's order of the offline actions, across the four tables and across restarts:
    /// given by the database when the record is first written (kept when it is written again),
    /// 0 until then.
    qint64 sequence = 0;
};

/// One edit of a stored message.
struct EditMessageOfflineActionData
{
    QString uid;
    QString chatName;
    qint64 messageId = 0;
    QString body;
    QList<ChatV2::Attachment> files;
    QList<ChatV2::TextObject> textObjects;
    /// The user's order of the offline actions, across the four tables and across restarts:
    /// given by the database when the record is first written (kept when it is written again),
    /// 0 until then.
    qint64 sequence = 0;
};

/// One deletion of messages of a chat.
struct DeleteMessageOfflineActionData
{
    QString uid;
    QString chatName;
    /// Never empty (the bridge refuses an empty list).
    QList<qint64> ids;
    /// For every member of the chat, not only the user.
    bool globally = false;
    /// The user's order of the offline actions, across the four tables and across restarts:
    /// given by the database when the record is first written (kept when it is written again),
    /// 0 until then.
    qint64 sequence = 0;
};

/// One change of a chat that is not a message: a message pinned or unpinned, or a new group.
struct ChatCommandOfflineActionData
{
    /// Draft: the chat's draft as it stands when the record is sent (its Draft column, kept
    /// here the moment the user left it), so that the last draft saved is the one sent.
    enum class Kind { Pin, Unpin, CreateGroup, Draft };

    QString uid;
    Kind kind = Kind::Pin;
    /// The chat of a pin or a draft; for a new group, its subject (never empty).
    QString chatName;
    /// The message pinned or unpinned; for a new group, the moment its creation was asked for
    /// (milliseconds since the epoch; 0 in records of older versions) and how many groups of
    /// the same creations done before it to pass over (ChatCommandOfflineAction::CountShift).
    qint64 messageId = 0;
    /// A new group's members (user names); empty otherwise.
    QStringList members;
    /// The user's order of the offline actions, across the offline tables and across
    /// restarts: given by the database when the record is first written, 0 until then.
    qint64 sequence = 0;
};

Q_DECLARE_METATYPE(SendActionPayload)
Q_DECLARE_METATYPE(ForwardActionPayload)
Q_DECLARE_METATYPE(EditMessageOfflineActionData)
Q_DECLARE_METATYPE(DeleteMessageOfflineActionData)
Q_DECLARE_METATYPE(ChatCommandOfflineActionData)
