#pragma once

// The table "OfflineForwardMessage": one forwarded message a row ("MsgIDs" holds one id).

#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/Database/OfflineQueueDbProvider.h"

#include <QSqlDatabase>

class ForwardActionPayloadDbProvider : public OfflineQueueDbProvider<ForwardActionPayload>
{
public:
    explicit ForwardActionPayloadDbProvider(QSqlDatabase database);
    ~ForwardActionPayloadDbProvider() override;
};
