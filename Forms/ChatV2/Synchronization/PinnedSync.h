#pragma once

// The job that brings a chat's pinned messages in line with the server: messages pinned before
// the server's details and no longer pinned leave the pinned-message model and lose their
// pinned mark in the message model and the chat database; every message pinned now is fetched
// again, all requests at once, and put into the pinned-message model, the message model (when
// it holds the message) and the chat database. The job ends when every pinned message has
// arrived (inside start() when none is pinned), once; a pinned message that does not arrive
// keeps the job from ending.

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
};
