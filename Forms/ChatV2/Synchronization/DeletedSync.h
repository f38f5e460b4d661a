#pragma once

// The job that removes the messages hidden for the user ("hiddenMsgs" of the chat's details)
// from the chat's stored messages and from its message model.

#include "Forms/ChatV2/Synchronization/BulkHistorySync.h"

#include <QList>

class DeletedSync : public BulkHistorySync
{
    Q_OBJECT

public:
    DeletedSync(ChatItem& chat, AsyncMessageDbProvider& messageDb, const QList<qint64>& ids, QObject* parent);
    ~DeletedSync() override;

    void start() override;

private:
    QList<qint64> m_ids;
};
