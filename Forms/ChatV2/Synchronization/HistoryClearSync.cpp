#include "Forms/ChatV2/Synchronization/HistoryClearSync.h"

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/MessageItemModel.h"

HistoryClearSync::HistoryClearSync(ChatItem& chat, AsyncMessageDbProvider& messageDb, qint64 clearId, QObject* parent)
    : BulkHistorySync(chat, messageDb, parent)
    , m_clearBound(clearId < 0 ? 1 : clearId + 1)
{
}

HistoryClearSync::~HistoryClearSync() = default;

void HistoryClearSync::start()
{
    const qint64 bound = m_clearBound;
    applyAfter(messageDb().removeLess(bound), [bound](MessageItemModel& model) { model.removeMessagesLess(bound); });
}
