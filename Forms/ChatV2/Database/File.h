#pragma once

#include "ChatV2/Attachment.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

/// A row of the table "File": one attachment of one stored message of a chat (the chat is the
/// table object's).
struct File
{
    qint64 messageId = 0;
    ChatV2::Attachment attachment;

    bool operator==(const File& other) const { return messageId == other.messageId && attachment == other.attachment; }
};

/// A row of the view "FileView": an attachment with its message's date and sender's name. It
/// never carries a thumbnail.
struct FileExt
{
    QString realName;
    QDateTime date;
    File file;
};

Q_DECLARE_METATYPE(File)
Q_DECLARE_METATYPE(FileExt)
