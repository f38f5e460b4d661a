/*
 * Hands each read or write of the settings row to the front as a lambda on the table object, with
 * the result arriving through the returned QFuture.
 */
#include "AsyncSessionSettingsDbProvider.h"

AsyncSessionSettingsDbProvider::AsyncSessionSettingsDbProvider(QSqlDatabase database, QThreadPool* pool)
    : m_front(database, pool)
{
}

AsyncSessionSettingsDbProvider::~AsyncSessionSettingsDbProvider()
{
    m_front.release(false);
}

QFuture<ChatV2::SessionSettings> AsyncSessionSettingsDbProvider::select() const
{
    return m_front.run([](SessionSettingsDbProvider& provider) {
        const auto row = provider.selectFirst();
        return row ? *row : ChatV2::SessionSettings();
    });
}

QFuture<bool> AsyncSessionSettingsDbProvider::upsert(const ChatV2::SessionSettings& settings)
{
    // settings is captured by value, since the task may run after the caller's object is gone.
    return m_front.run(
        [settings](SessionSettingsDbProvider& provider) {
            return provider.replace(QSharedPointer<ChatV2::SessionSettings>::create(settings));
        },
        false);
}
