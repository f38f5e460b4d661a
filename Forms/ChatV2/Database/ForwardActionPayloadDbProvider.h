#pragma once

// The table "OfflineForwardMessage": one forwarded message a row ("MsgIDs" holds one id).

#include "Database/DbProvider.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"

#include <QSqlDatabase>

class ForwardActionPayloadDbProvider : public DbProvider<ForwardActionPayload>
{
public:
    explicit ForwardActionPayloadDbProvider(QSqlDatabase database);
    ~ForwardActionPayloadDbProvider() override;
};
