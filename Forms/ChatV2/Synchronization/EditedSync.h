#pragma once

// The job that refreshes the stored copies of messages edited on the server since they were
// stored: it reads the stored copies of the edited messages the server listed, picks those whose
// stored edit date is older than the server's (a copy never edited counts as older), fetches
// each again, one request at a time with a return to the event loop in between, stores it and
// replaces it in the message model. Messages not stored locally are not fetched. The job ends
// once the last stale message has been handled, and also when the read of the stored copies
// failed (then nothing is fetched).

#include "Forms/ChatV2/Synchronization/IMessageSync.h"

#include "ChatV2/Message.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class AsyncMessageDbProvider;
class ChatItem;
namespace ChatV2 {
class ChatManager;
}

class EditedSync : public IMessageSync
{
    Q_OBJECT

public:
    /// @p editedDates: the server's edit date by message id.
    EditedSync(ChatV2::ChatManager& manager, ChatItem& chat, AsyncMessageDbProvider& messageDb,
        QMap<qint64, QDateTime> editedDates, QObject* parent);
    ~EditedSync() override;

    void start() override;

    /// The ids found stale, ascending (filled once the stored copies were read).
    QList<qint64> staleIds() const { return m_staleIds; }

private:
    void fetchLocal(const QList<ChatV2::Message>& stored);
    Q_INVOKABLE void fetchRemote();
    void saveMessage(const ChatV2::Message& message);

    QPointer<ChatV2::ChatManager> m_manager;
    AsyncMessageDbProvider& m_messageDb;
    QPointer<ChatItem> m_chat;
    QString m_chatName;
    QMap<qint64, QDateTime> m_editedDates;
    QList<qint64> m_staleIds;
    /// The position of the next stale id to fetch.
    int m_cursor = 0;
};
