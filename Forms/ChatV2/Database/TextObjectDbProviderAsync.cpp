/*
 * Hands each database call for one chat's text objects to m_front as a job and returns a future
 * for its result. The job receives the synchronous provider and calls its method of the same
 * purpose. Row lists are unwrapped from shared pointers inside the job, so the caller receives
 * plain TextObject values.
 */
#include "TextObjectDbProviderAsync.h"

#include "Forms/ChatV2/Database/SharedPointerUtils.h"

TextObjectDbProviderAsync::TextObjectDbProviderAsync(QSqlDatabase database, const QString& chatName, QThreadPool* pool)
    : m_front(database, chatName, pool)
{
}

TextObjectDbProviderAsync::~TextObjectDbProviderAsync()
{
    m_front.release(false);
}

QFuture<int> TextObjectDbProviderAsync::count() const
{
    // The -1 passed beside the job is the same value the provider's own count gives on failure, so
    // a caller has one value to test.
    return m_front.run([](TextObjectDbProvider& provider) { return provider.count(); }, -1);
}

QFuture<QList<TextObject>> TextObjectDbProviderAsync::selectNext(
    long long messageId, int limit, std::optional<ChatV2::TextObject::Type> type) const
{
    // Bounds and type are captured by value because the job may run after this call has returned.
    return m_front.run([messageId, limit, type](TextObjectDbProvider& provider) {
        return SharedPointerUtils::Unwrap(provider.selectNext(messageId, limit, type));
    });
}

QFuture<QList<TextObject>> TextObjectDbProviderAsync::select() const
{
    return m_front.run([](TextObjectDbProvider& provider) { return SharedPointerUtils::Unwrap(provider.select()); });
}

QFuture<QList<TextObject>> TextObjectDbProviderAsync::select(long long messageId) const
{
    return m_front.run(
        [messageId](TextObjectDbProvider& provider) { return SharedPointerUtils::Unwrap(provider.select(messageId)); });
}

QFuture<bool> TextObjectDbProviderAsync::remove(long long messageId)
{
    return m_front.run([messageId](TextObjectDbProvider& provider) { return provider.remove(messageId); }, false);
}

QFuture<bool> TextObjectDbProviderAsync::removeLess(long long messageId)
{
    return m_front.run([messageId](TextObjectDbProvider& provider) { return provider.removeLess(messageId); }, false);
}

QFuture<bool> TextObjectDbProviderAsync::remove(const QList<long long>& messageIds)
{
    // The list is copied into the job; a captured reference could dangle once the caller's list is
    // gone.
    return m_front.run([messageIds](TextObjectDbProvider& provider) { return provider.remove(messageIds); }, false);
}

QFuture<bool> TextObjectDbProviderAsync::remove(const QString& chatName)
{
    // The name given here decides which chat loses its rows, not the chat this object was made
    // for.
    return m_front.run([chatName](TextObjectDbProvider& provider) { return provider.remove(chatName); }, false);
}
