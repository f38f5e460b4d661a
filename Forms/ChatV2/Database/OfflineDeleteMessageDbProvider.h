#pragma once

// The table "OfflineDeleteMessage": one deletion of one or more messages a row, the ids a JSON
// array of exact 64-bit numbers in the order given.

#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/Database/OfflineQueueDbProvider.h"

#include <QSqlDatabase>
#include <QVariant>

class OfflineDeleteMessageDbProvider : public OfflineQueueDbProvider<DeleteMessageOfflineActionData>
{
public:
    explicit OfflineDeleteMessageDbProvider(QSqlDatabase database);
    ~OfflineDeleteMessageDbProvider() override;

    QVariant ids() const;
    void setIds(const QVariant& value);
};
