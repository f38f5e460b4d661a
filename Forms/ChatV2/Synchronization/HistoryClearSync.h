#pragma once

// The job that drops the history the server has cleared: every stored and shown message of the
// chat up to and including the clear pointer goes (from the model in one row removal).

#include "Forms/ChatV2/Synchronization/BulkHistorySync.h"

class HistoryClearSync : public BulkHistorySync
{
    Q_OBJECT

public:
    /// @p clearId: the server's clear pointer of the chat ("clearID"; 0 when never cleared).
    HistoryClearSync(ChatItem& chat, AsyncMessageDbProvider& messageDb, qint64 clearId, QObject* parent);
    ~HistoryClearSync() override;

    void start() override;

    /// Messages with an id below this bound are removed.
    qint64 clearBound() const { return m_clearBound; }

private:
    qint64 m_clearBound = 1;
};
