#pragma once

// The chat table from the GUI thread: every operation is a task on the chat database's worker
// and answers through a QFuture (see AsyncFront.h).

#include "ChatV2/ChatInfo.h"
#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/ChatDbProvider.h"

#include <QFuture>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QThreadPool;

class AsyncChatDbProvider
{
public:
    AsyncChatDbProvider(QSqlDatabase database, QThreadPool* pool);
    ~AsyncChatDbProvider();

    AsyncChatDbProvider(const AsyncChatDbProvider&) = delete;
    AsyncChatDbProvider& operator=(const AsyncChatDbProvider&) = delete;

    /// Every stored chat, in no particular order.
    QFuture<QList<ChatV2::ChatInfo>> select() const;
    /// Inserts or replaces each chat's row, all in one transaction.
    QFuture<bool> upsert(const QList<ChatV2::ChatInfo>& chats);
    QFuture<bool> upsert(const ChatV2::ChatInfo& chat);
    QFuture<bool> remove(const QList<QString>& names);
    QFuture<bool> remove(const QString& name);
    QFuture<bool> remove(const ChatV2::ChatInfo& chat);
    QFuture<bool> remove(const QList<ChatV2::ChatInfo>& chats);

private:
    ChatDatabase::SingleProviderFront<ChatDbProvider> m_front;
};
