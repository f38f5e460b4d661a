#pragma once

// The session limits from the GUI thread (see AsyncFront.h). The database service keeps this
// front for its whole life.

#include "ChatV2/SessionSettings.h"
#include "Forms/ChatV2/Database/AsyncFront.h"
#include "Forms/ChatV2/Database/SessionSettingsDbProvider.h"

#include <QFuture>
#include <QSqlDatabase>

class QThreadPool;

class AsyncSessionSettingsDbProvider
{
public:
    AsyncSessionSettingsDbProvider(QSqlDatabase database, QThreadPool* pool);
    ~AsyncSessionSettingsDbProvider();

    AsyncSessionSettingsDbProvider(const AsyncSessionSettingsDbProvider&) = delete;
    AsyncSessionSettingsDbProvider& operator=(const AsyncSessionSettingsDbProvider&) = delete;

    /// The stored limits; every limit unset when there is no row or the read failed.
    QFuture<ChatV2::SessionSettings> select() const;
    /// Replaces the one row: a limit unset here becomes NULL.
    QFuture<bool> upsert(const ChatV2::SessionSettings& settings);

private:
    ChatDatabase::SingleProviderFront<SessionSettingsDbProvider> m_front;
};
