#pragma once

// The shape of the jobs that make one bulk change in a chat's stored messages and then the
// same change in its message model: the database operation runs on the chat database's worker;
// once it has settled, whatever its result, the model step runs and the job ends. A failed
// database step (false, an exception, or a cancelled task) still ends the job, so the chat's
// synchroniser completes; the database and the model may then disagree for the messages
// concerned. A chat item destroyed meanwhile is not touched, and a job destroyed meanwhile does
// nothing.

#include "Forms/ChatV2/Synchronization/IMessageSync.h"

#include <QFuture>
#include <QPointer>

#include <functional>

class AsyncMessageDbProvider;
class ChatItem;
class MessageItemModel;

class BulkHistorySync : public IMessageSync
{
    Q_OBJECT

public:
    ~BulkHistorySync() override;

protected:
    BulkHistorySync(ChatItem& chat, AsyncMessageDbProvider& messageDb, QObject* parent);

    AsyncMessageDbProvider& messageDb() const { return m_messageDb; }
    /// Waits for @p operation, then runs @p modelStep on the chat's message model (when the
    /// chat item still exists) and emits finished().
    void applyAfter(QFuture<bool> operation, std::function<void(MessageItemModel&)> modelStep);

private:
    QPointer<ChatItem> m_chat;
    AsyncMessageDbProvider& m_messageDb;
};
