#pragma once

// The job that empties the messages deleted for everyone ("deletedMsgs" of the chat's details):
// they keep their place (id, sender, date) in the chat's stored messages and message model, lose
// their content, files and text objects, and are marked deleted.

#include "Forms/ChatV2/Synchronization/BulkHistorySync.h"

#include <QList>

class RedactedSync : public BulkHistorySync
{
    Q_OBJECT

public:
    RedactedSync(ChatItem& chat, AsyncMessageDbProvider& messageDb, const QList<qint64>& ids, QObject* parent);
    ~RedactedSync() override;

    void start() override;

private:
    QList<qint64> m_ids;
};
