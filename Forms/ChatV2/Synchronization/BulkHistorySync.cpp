/*
 * Chains a model change and the finished() signal to a database future, with guarded pointers to
 * the job and the chat.
 */
#include "Forms/ChatV2/Synchronization/BulkHistorySync.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Transactions/QtPromise/QPromise.h"

BulkHistorySync::BulkHistorySync(ChatItem& chat, AsyncMessageDbProvider& messageDb, QObject* parent)
    : IMessageSync(parent)
    , m_chat(&chat)
    , m_messageDb(messageDb)
{
}

BulkHistorySync::~BulkHistorySync() = default;

void BulkHistorySync::applyAfter(QFuture<bool> operation, std::function<void(MessageItemModel&)> modelStep)
{
    const QPointer<BulkHistorySync> self(this);
    QtPromise::resolve(operation).finally([self, modelStep]() {
        if (!self) {
            return;
        }
        if (self->m_chat && self->m_chat->messageModel()) {
            modelStep(*self->m_chat->messageModel());
        }
        // Emitted after the model step, so listeners find the model already changed, and also when
        // there was no model.
        Q_EMIT self->finished();
    });
}
