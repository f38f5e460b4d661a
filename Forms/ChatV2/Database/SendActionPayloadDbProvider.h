#pragma once

// The table "OfflineMessage": messages written while offline, until the chat service took
// them. Lists are JSON arrays, an empty list NULL; "ReplyTo" is NULL only without a reply.

#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/Database/OfflineQueueDbProvider.h"

#include <QSqlDatabase>
#include <QVariant>

class SendActionPayloadDbProvider : public OfflineQueueDbProvider<SendActionPayload>
{
public:
    explicit SendActionPayloadDbProvider(QSqlDatabase database);
    ~SendActionPayloadDbProvider() override;

    QVariant objects() const;
    void setObjects(const QVariant& value);
    QVariant filePaths() const;
    void setFilePaths(const QVariant& value);
    QVariant storageFilePaths() const;
    void setStorageFilePaths(const QVariant& value);
    QVariant replyTo() const;
    void setReplyTo(const QVariant& value);
};
