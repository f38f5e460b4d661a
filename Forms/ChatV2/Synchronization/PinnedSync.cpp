#include "Forms/ChatV2/Synchronization/PinnedSync.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Synchronization/HistoryPage.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QDebug>

#include <algorithm>
#include <iterator>

PinnedSync::PinnedSync(ChatV2::ChatManager& manager, ChatItem& chat, AsyncMessageDbProvider& messageDb,
    const ChatV2::ChatInfo& localInfo, QObject* parent)
    : IMessageSync(parent)
    , m_manager(&manager)
    , m_chat(&chat)
    , m_chatName(chat.chatName())
    , m_messageDb(messageDb)
    , m_pinnedIds(chat.info().pinnedMessages())
    , m_previousPinnedIds(localInfo.pinnedMessages())
{
}

PinnedSync::~PinnedSync() = default;

void PinnedSync::start()
{
    std::sort(m_previousPinnedIds.begin(), m_previousPinnedIds.end());
    std::sort(m_pinnedIds.begin(), m_pinnedIds.end());
    ChatV2::MessageIds unpinned;
    std::set_difference(m_previousPinnedIds.cbegin(), m_previousPinnedIds.cend(), m_pinnedIds.cbegin(),
        m_pinnedIds.cend(), std::back_inserter(unpinned));
    if (m_chat) {
        for (const ChatV2::MessageId id : unpinned) {
            if (m_chat->pinnedModel()) {
                m_chat->pinnedModel()->removeMessage(id);
            }
            MessageItemModel* messages = m_chat->messageModel();
            if (messages && messages->hasMessageItem(id)) {
                ChatV2::Message message = messages->messageItem(id).toMessage();
                message.pinned = false;
                messages->replaceItem(id, message);
                m_messageDb.upsert(message);
            }
        }
    }
    if (m_pinnedIds.isEmpty()) {
        m_ended = true;
        Q_EMIT finished();
        return;
    }
    if (!m_manager) {
        return;
    }
    const QPointer<PinnedSync> self(this);
    m_outstanding = m_pinnedIds.size();
    for (const ChatV2::MessageId id : qAsConst(m_pinnedIds)) {
        // Bounded: an answer that never comes would hold the chat's sync (and its "loading")
        // for good.
        HistoryPage::request(*m_manager, m_chatName, id, 1, -1)
            .then([self, id](const QList<ChatV2::Message>& messages) {
                if (self) {
                    self->onPinnedMessage(id, messages);
                }
            })
            .fail([self]() {
                if (self) {
                    self->m_failed = true;
                }
            })
            .finally([self]() {
                if (self) {
                    --self->m_outstanding;
                    self->checkFinished();
                }
            });
    }
}

void PinnedSync::onPinnedMessage(ChatV2::MessageId requested, const QList<ChatV2::Message>& messages)
{
    if (messages.isEmpty()) {
        qInfo().noquote() << "Message" << requested << "in chat" << QStringLiteral("\"%1\"").arg(m_chatName)
                          << "doesn't exist in local history.";
        return;
    }
    const ChatV2::Message& message = messages.first();
    if (!message.isValid() || !m_chat) {
        return;
    }
    if (m_chat->pinnedModel()) {
        m_chat->pinnedModel()->createItem(message);
    }
    if (m_chat->messageModel()) {
        m_chat->messageModel()->replaceItem(message.id, message);
    }
    m_messageDb.upsert(message);
    m_pinnedIds.removeOne(message.id);
}

void PinnedSync::checkFinished()
{
    // A chat gone meanwhile ends the job too (its pins no longer matter). Replies handled
    // before their checks ran would each find the list empty: the job ends once.
    if (m_ended) {
        return;
    }
    if (m_pinnedIds.isEmpty() || !m_chat) {
        m_ended = true;
        Q_EMIT finished();
    } else if (m_outstanding == 0 && m_failed) {
        // Every request settled, one refused or unanswered in time: the history is incomplete
        // and the job stays unfinished, as a history page that failed. (A pin the server has
        // no message for keeps the job waiting.)
        m_ended = true;
        Q_EMIT historyIncomplete(m_chatName);
    }
}
