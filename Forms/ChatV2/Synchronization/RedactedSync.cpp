/*
 * Redacts the given ids in the database and hands applyAfter() the matching change to the message
 * model.
 */
#include "Forms/ChatV2/Synchronization/RedactedSync.h"

#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/MessageItemModel.h"

RedactedSync::RedactedSync(ChatItem& chat, AsyncMessageDbProvider& messageDb, const QList<qint64>& ids, QObject* parent)
    : BulkHistorySync(chat, messageDb, parent)
    , m_ids(ids)
{
}

RedactedSync::~RedactedSync() = default;

void RedactedSync::start()
{
    // The lambda captures this copy rather than the job, so it needs no live m_ids.
    const QList<qint64> ids = m_ids;
    applyAfter(messageDb().redact(ids), [ids](MessageItemModel& model) {
        for (const qint64 id : ids) {
            model.redactMessage(id);
        }
    });
}
