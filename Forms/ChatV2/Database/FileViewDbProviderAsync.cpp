/*
 * Hands each read of the chat's attachment view to the front as a job on the provider and returns
 * its future; page rows are unwrapped from shared pointers into plain FileExt values inside the
 * job.
 */
#include "FileViewDbProviderAsync.h"

#include "Forms/ChatV2/Database/SharedPointerUtils.h"

FileViewDbProviderAsync::FileViewDbProviderAsync(QSqlDatabase database, const QString& chatName, QThreadPool* pool)
    : m_front(database, chatName, pool)
{
}

FileViewDbProviderAsync::~FileViewDbProviderAsync()
{
    m_front.release(false);
}

QFuture<int> FileViewDbProviderAsync::count() const
{
    return m_front.run([](FileViewDbProvider& provider) { return provider.count(); }, -1);
}

QFuture<QList<FileExt>> FileViewDbProviderAsync::selectIncludingTypes(
    qint64 messageId, const QList<QString>& types, int limit) const
{
    return m_front.run([messageId, types, limit](FileViewDbProvider& provider) {
        return SharedPointerUtils::Unwrap(provider.selectIncludingTypes(messageId, types, limit));
    });
}

QFuture<QList<FileExt>> FileViewDbProviderAsync::selectWithConfig(const FileViewDbProvider::SelectConfig& config) const
{
    // The config is captured by copy, since the caller's reference may be gone when the job runs.
    return m_front.run([config](FileViewDbProvider& provider) {
        return SharedPointerUtils::Unwrap(provider.selectWithConfig(config));
    });
}
