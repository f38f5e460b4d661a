#pragma once

// The job that brings a chat's pinned messages in line with the server: messages pinned before
// the server's details and no longer pinned leave the pinned-message model and lose their
// pinned mark in the message model and the chat database; every message pinned now is fetched
// again, all requests at once, each waited for a bounded time (HistoryPage), and put into the
// pinned-message model, the message model (when it holds the message) and the chat database.
// The job ends once, when every pinned message has arrived (inside start() when none is
// pinned); a pinned message the server answers without keeps it waiting. Once every request
// has settled, one refused or not answered in time, it reports historyIncomplete() instead
// and stays unfinished, as a failed history page.

#include "Forms/ChatV2/Synchronization/IMessageSync.h"

#include "ChatV2/ChatInfo.h"
#include "ChatV2/Ids.h"
#include "ChatV2/Message.h"

#include <QPointer>
#include <QString>

class AsyncMessageDbProvider;
class ChatItem;
namespace ChatV2 {
class ChatManager;
}

class PinnedSync : public IMessageSync
{
    Q_OBJECT

public:
    /// The pinned ids now are @p chat's (which already carries the server's details); those
    /// before are @p localInfo's.
    PinnedSync(ChatV2::ChatManager& manager, ChatItem& chat, AsyncMessageDbProvider& messageDb,
        const ChatV2::ChatInfo& localInfo, QObject* parent);
    ~PinnedSync() override;

    void start() override;

Q_SIGNALS:
    /// Pinned messages could not be had (a request refused or unanswered in time).
    void historyIncomplete(const QString& chatName);

private:
    void onPinnedMessage(ChatV2::MessageId requested, const QList<ChatV2::Message>& messages);
    void checkFinished();

    QPointer<ChatV2::ChatManager> m_manager;
    QPointer<ChatItem> m_chat;
    QString m_chatName;
    AsyncMessageDbProvider& m_messageDb;
    ChatV2::MessageIds m_pinnedIds;
    ChatV2::MessageIds m_previousPinnedIds;
    bool m_ended = false;
    int m_outstanding = 0; ///< requests not yet settled
    bool m_failed = false; ///< a request was refused or not answered in time
};
