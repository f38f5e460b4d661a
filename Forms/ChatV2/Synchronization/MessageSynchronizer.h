#pragma once

// The history synchronisation of one chat after its details arrived from the server: it
// creates the chat's jobs (missed messages always; for a chat known before the reply also the
// cleared history, edits, hidden and deleted messages and pins), starts them all at once and
// announces finished() when the last of them has ended. Created without a Qt parent by the
// bridge, which deletes it after finished() and also, with its running jobs, when the chat is
// removed or the bridge goes (the jobs keep references to the chat's database accesses, which
// must outlive the synchroniser). GUI thread only.

#include "ChatV2/ChatInfo.h"
#include "ChatV2/Events.h"

#include <QList>
#include <QObject>
#include <QString>

class AsyncMessageDbProvider;
class ChatItem;
class IMessageSync;
class SyncJournalDbProviderAsync;
namespace ChatV2 {
class ChatManager;
}

class MessageSynchronizer : public QObject
{
    Q_OBJECT

public:
    /// @p localInfo is the chat's record before the reply was applied (null for a chat the
    /// client did not know); @p data is the server's reply, already applied to @p chat.
    MessageSynchronizer(ChatV2::ChatManager& manager, ChatItem& chat, AsyncMessageDbProvider& messageDb,
        SyncJournalDbProviderAsync& journal, const ChatV2::ChatInfo& localInfo,
        const ChatV2::ChatInfoEvent::Data& data);
    /// Deletes the jobs that still run.
    ~MessageSynchronizer() override;

    /// The chat's name, as it was at construction.
    QString chatName() const { return m_chatName; }
    /// The jobs that have not ended yet, in creation order.
    QList<IMessageSync*> syncs() const { return m_syncs; }

    /// Takes note of the job that sent finished(); a job seen before removes nothing.
    void finishOperation();

Q_SIGNALS:
    /// Every job has ended. Sent again when a job ends a second time after the last one.
    void finished();
    /// A job could not store the history it fetched (the disk is full); it tries again.
    void historyNotStored(const QString& chatName);
    /// A job's run is over without all of the history (MissedSync::historyIncomplete, PinnedSync::historyIncomplete).
    void historyIncomplete(const QString& chatName);

private:
    QString m_chatName;
    QList<IMessageSync*> m_syncs;
};
