#pragma once

// The table "OfflineMessage": messages written while offline, until the chat service took
// them. Lists are JSON arrays, an empty list NULL; "ReplyTo" is NULL only without a reply;
// "WrittenDate" is when the user wrote the message (NULL in rows of older versions).

#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/Database/OfflineQueueDbProvider.h"

#include <QSqlDatabase>
#include <QVariant>

class SendActionPayloadDbProvider : public OfflineQueueDbProvider<SendActionPayload>
{
public:
    explicit SendActionPayloadDbProvider(QSqlDatabase database);
    ~SendActionPayloadDbProvider() override;

    /// Makes the table, or gives a table of an older build the columns it lacks.
    bool prepare() override;

    QVariant objects() const;
    void setObjects(const QVariant& value);
    QVariant filePaths() const;
    void setFilePaths(const QVariant& value);
    QVariant storageFilePaths() const;
    void setStorageFilePaths(const QVariant& value);
    QVariant replyTo() const;
    void setReplyTo(const QVariant& value);
    QVariant writtenAt() const;
    void setWrittenAt(const QVariant& value);
};
