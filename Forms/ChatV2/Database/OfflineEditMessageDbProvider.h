#pragma once

// The table "OfflineEditMessage": one edit of one message a row, with the attachments and
// text objects the edit gives it as JSON arrays (NULL when empty).

#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/Database/OfflineQueueDbProvider.h"

#include <QSqlDatabase>
#include <QVariant>

class OfflineEditMessageDbProvider : public OfflineQueueDbProvider<EditMessageOfflineActionData>
{
public:
    explicit OfflineEditMessageDbProvider(QSqlDatabase database);
    ~OfflineEditMessageDbProvider() override;

    QVariant objects() const;
    void setObjects(const QVariant& value);
    QVariant files() const;
    void setFiles(const QVariant& value);
};
