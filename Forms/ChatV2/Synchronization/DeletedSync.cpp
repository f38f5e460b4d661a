/*
 * Removes a fixed list of message ids, first from the database and then one by one from the
 * message model.
 */
#include "Forms/ChatV2/Synchronization/DeletedSync.h"

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/MessageItemModel.h"

DeletedSync::DeletedSync(ChatItem& chat, AsyncMessageDbProvider& messageDb, const QList<qint64>& ids, QObject* parent)
    : BulkHistorySync(chat, messageDb, parent)
    , m_ids(ids)
{
}

DeletedSync::~DeletedSync() = default;

void DeletedSync::start()
{
    // The model step captures this local copy and so needs no pointer to the job.
    const QList<qint64> ids = m_ids;
    applyAfter(messageDb().remove(ids), [ids](MessageItemModel& model) {
        for (const qint64 id : ids) {
            model.removeMessage(id);
        }
    });
}
