/*
 * Offers the chat table's operations as futures by queueing lambdas on a front that owns the
 * provider. Each lambda captures its arguments by value, because it runs on the worker after the
 * call has returned. The overloads for a single chat or name delegate to the list versions.
 */
#include "AsyncChatDbProvider.h"

#include "Forms/ChatV2/Database/SharedPointerUtils.h"

AsyncChatDbProvider::AsyncChatDbProvider(QSqlDatabase database, QThreadPool* pool)
    : m_front(database, pool)
{
}

AsyncChatDbProvider::~AsyncChatDbProvider()
{
    m_front.release(false);
}

QFuture<QList<ChatV2::ChatInfo>> AsyncChatDbProvider::select() const
{
    return m_front.run([](ChatDbProvider& provider) { return SharedPointerUtils::Unwrap(provider.select()); });
}

QFuture<bool> AsyncChatDbProvider::upsert(const QList<ChatV2::ChatInfo>& chats)
{
    // The trailing false is the answer when the provider could not be built, so callers see a
    // failed write.
    return m_front.run(
        [chats](ChatDbProvider& provider) { return provider.replace(SharedPointerUtils::Wrap(chats)); }, false);
}

QFuture<bool> AsyncChatDbProvider::upsert(const ChatV2::ChatInfo& chat)
{
    return upsert(QList<ChatV2::ChatInfo> { chat });
}

QFuture<bool> AsyncChatDbProvider::remove(const QList<QString>& names)
{
    return m_front.run([names](ChatDbProvider& provider) { return provider.removeByName(names); }, false);
}

QFuture<bool> AsyncChatDbProvider::remove(const QString& name)
{
    return remove(QList<QString> { name });
}

QFuture<bool> AsyncChatDbProvider::remove(const ChatV2::ChatInfo& chat)
{
    return remove(chat.chatName());
}

QFuture<bool> AsyncChatDbProvider::remove(const QList<ChatV2::ChatInfo>& chats)
{
    // Rows are removed by chat name alone; the other fields of the given chats play no part.
    QList<QString> names;
    for (const ChatV2::ChatInfo& chat : chats) {
        names.append(chat.chatName());
    }
    return remove(names);
}
