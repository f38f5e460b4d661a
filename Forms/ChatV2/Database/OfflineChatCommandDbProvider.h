#pragma once

// The table "OfflineChatCommand": one change of a chat that is not a message a row (a pin, an
// unpin, a new group), its kind in "Kind" ("pin", "unpin", "createGroup"), a new group's members
// as a JSON array (NULL when empty). A row of an unknown kind reads as a pin of message 0, which
// the server refuses.

#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/Database/OfflineQueueDbProvider.h"

#include <QSqlDatabase>
#include <QVariant>

class OfflineChatCommandDbProvider : public OfflineQueueDbProvider<ChatCommandOfflineActionData>
{
public:
    explicit OfflineChatCommandDbProvider(QSqlDatabase database);
    ~OfflineChatCommandDbProvider() override;

    QVariant kind() const;
    void setKind(const QVariant& value);
    QVariant members() const;
    void setMembers(const QVariant& value);
};
