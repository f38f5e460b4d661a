#include "Forms/ChatV2/Synchronization/EditedSync.h"

#include "Forms/ChatV2/Synchronization/HistoryPage.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QDebug>

EditedSync::EditedSync(ChatV2::ChatManager& manager, ChatItem& chat, AsyncMessageDbProvider& messageDb,
    QMap<qint64, QDateTime> editedDates, QObject* parent)
    : IMessageSync(parent)
    , m_manager(&manager)
    , m_messageDb(messageDb)
    , m_chat(&chat)
    , m_chatName(chat.chatName())
    , m_editedDates(std::move(editedDates))
{
}

EditedSync::~EditedSync() = default;

void EditedSync::start()
{
    const QPointer<EditedSync> self(this);
    QtPromise::resolve(m_messageDb.select(m_editedDates.keys()))
        .then([self](const QList<ChatV2::Message>& stored) {
            if (self) {
                self->fetchLocal(stored);
                self->fetchRemote();
            }
        })
        .fail([self]() {
            // Without the stored copies nothing is known to be stale: the job ends so that the
            // chat's synchroniser completes.
            if (self) {
                self->fetchLocal({});
                self->fetchRemote();
            }
        });
}

void EditedSync::fetchLocal(const QList<ChatV2::Message>& stored)
{
    QMap<qint64, QDateTime> storedDates;
    for (const ChatV2::Message& message : stored) {
        storedDates.insert(message.id, message.editDate);
    }
    m_staleIds.clear();
    for (auto it = m_editedDates.cbegin(); it != m_editedDates.cend(); ++it) {
        const auto found = storedDates.constFind(it.key());
        if (found == storedDates.cend() || !it.value().isValid()) {
            continue;
        }
        if (!found.value().isValid() || found.value() < it.value()) {
            m_staleIds.append(it.key());
        }
    }
    m_cursor = 0;
}

void EditedSync::fetchRemote()
{
    // A chat gone meanwhile ends the job: nothing of it is fetched or written any more.
    if (m_cursor >= m_staleIds.size() || !m_chat) {
        Q_EMIT finished();
        return;
    }
    const qint64 id = m_staleIds.at(m_cursor++);
    const QPointer<EditedSync> self(this);
    const auto next = [self]() {
        if (self) {
            QMetaObject::invokeMethod(self, "fetchRemote", Qt::QueuedConnection);
        }
    };
    if (!m_manager) {
        next();
        return;
    }
    // Bounded: an answer that never comes would hold the chat's sync (and its "loading") for good.
    HistoryPage::request(*m_manager, m_chatName, id, 1, -1)
        .then([self](const QList<ChatV2::Message>& messages) {
            if (self) {
                self->saveMessage(messages.isEmpty() ? ChatV2::Message() : messages.first());
            }
        })
        .fail([](const ChatV2::ResponseException& error) { qDebug() << "EditedSync:" << error.text(); })
        .finally(next);
}

void EditedSync::saveMessage(const ChatV2::Message& message)
{
    // A late answer for a chat that is gone writes nothing: its rows were deleted with it.
    if (!message.isValid() || !m_chat) {
        return;
    }
    // The write is not awaited: the model shows the fresh copy at once.
    m_messageDb.upsert(message);
    if (m_chat->messageModel()) {
        m_chat->messageModel()->replaceItem(message.id, message);
    }
}
