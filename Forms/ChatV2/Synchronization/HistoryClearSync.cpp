#include "Forms/ChatV2/Synchronization/HistoryClearSync.h"

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/MessageItemModel.h"

#include <limits>

HistoryClearSync::HistoryClearSync(ChatItem& chat, AsyncMessageDbProvider& messageDb, qint64 clearId, QObject* parent)
    : BulkHistorySync(chat, messageDb, parent)
    // The bound is exclusive; a pointer at the highest id takes every message but one with that
    // very id (the bound cannot go above it).
    , m_clearBound(clearId < 0 ? 1 : (clearId < std::numeric_limits<qint64>::max() ? clearId + 1 : clearId))
{
}

HistoryClearSync::~HistoryClearSync() = default;

void HistoryClearSync::start()
{
    const qint64 bound = m_clearBound;
    applyAfter(messageDb().removeLess(bound), [bound](MessageItemModel& model) { model.removeMessagesLess(bound); });
}
