#include "FileDbProviderAsync.h"

#include "Forms/ChatV2/Database/SharedPointerUtils.h"

FileDbProviderAsync::FileDbProviderAsync(QSqlDatabase database, const QString& chatName, QThreadPool* pool)
    : m_front(database, chatName, pool)
{
}

FileDbProviderAsync::~FileDbProviderAsync()
{
    m_front.release(false);
}

QFuture<QList<File>> FileDbProviderAsync::select() const
{
    return m_front.run([](FileDbProvider& provider) { return SharedPointerUtils::Unwrap(provider.select()); });
}

QFuture<QList<File>> FileDbProviderAsync::select(qint64 messageId) const
{
    return m_front.run(
        [messageId](FileDbProvider& provider) { return SharedPointerUtils::Unwrap(provider.select(messageId)); });
}

QFuture<bool> FileDbProviderAsync::remove(qint64 messageId)
{
    return m_front.run([messageId](FileDbProvider& provider) { return provider.remove(messageId); }, false);
}

QFuture<bool> FileDbProviderAsync::remove(const QList<qint64>& messageIds)
{
    return m_front.run([messageIds](FileDbProvider& provider) { return provider.remove(messageIds); }, false);
}

QFuture<bool> FileDbProviderAsync::removeLess(qint64 messageId)
{
    return m_front.run([messageId](FileDbProvider& provider) { return provider.removeLess(messageId); }, false);
}

QFuture<bool> FileDbProviderAsync::remove(const QString& chatName)
{
    return m_front.run([chatName](FileDbProvider& provider) { return provider.remove(chatName); }, false);
}
