#include "Forms/ChatV2/Synchronization/MessageSynchronizer.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Synchronization/DeletedSync.h"
#include "Forms/ChatV2/Synchronization/EditedSync.h"
#include "Forms/ChatV2/Synchronization/HistoryClearSync.h"
#include "Forms/ChatV2/Synchronization/MissedSync.h"
#include "Forms/ChatV2/Synchronization/PinnedSync.h"
#include "Forms/ChatV2/Synchronization/RedactedSync.h"

MessageSynchronizer::MessageSynchronizer(ChatV2::ChatManager& manager, ChatItem& chat,
    AsyncMessageDbProvider& messageDb, SyncJournalDbProviderAsync& journal, const ChatV2::ChatInfo& localInfo,
    const ChatV2::ChatInfoEvent::Data& data)
    : m_chatName(chat.chatName())
{
    auto* missed = new MissedSync(manager, chat, messageDb, journal, data.lastMessage.id, this);
    connect(missed, &MissedSync::historyNotStored, this, &MessageSynchronizer::historyNotStored);
    connect(missed, &MissedSync::historyIncomplete, this, &MessageSynchronizer::historyIncomplete);
    m_syncs.append(missed);
    if (!localInfo.isNull()) {
        m_syncs.append(new HistoryClearSync(chat, messageDb, data.chat.pointers().clearId, this));
        m_syncs.append(new EditedSync(manager, chat, messageDb, data.editedMessages, this));
        m_syncs.append(new DeletedSync(chat, messageDb, data.hiddenMessageIds, this));
        m_syncs.append(new RedactedSync(chat, messageDb, data.deletedMessageIds, this));
    }
    // Also for a chat new to this client (a first sign-in, a new device): its pinned messages
    // are fetched like any others, the earlier list then being empty.
    auto* pinned = new PinnedSync(manager, chat, messageDb, localInfo, this);
    connect(pinned, &PinnedSync::historyIncomplete, this, &MessageSynchronizer::historyIncomplete);
    m_syncs.append(pinned);
    // A job that ends inside start() leaves the list at once; walk a copy so that every job
    // after it is still connected and started exactly once. Its deletion is asked for before
    // this synchroniser looks at its list.
    const QList<IMessageSync*> jobs = m_syncs;
    for (IMessageSync* job : jobs) {
        connect(job, &IMessageSync::finished, job, &QObject::deleteLater);
        connect(job, &IMessageSync::finished, this, &MessageSynchronizer::finishOperation);
        job->start();
    }
}

MessageSynchronizer::~MessageSynchronizer()
{
    m_syncs.clear();
}

void MessageSynchronizer::finishOperation()
{
    auto* job = qobject_cast<IMessageSync*>(sender());
    if (job) {
        m_syncs.removeOne(job);
    }
    if (m_syncs.isEmpty()) {
        Q_EMIT finished();
    }
}
