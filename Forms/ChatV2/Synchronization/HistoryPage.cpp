/*
 * Holds one process-wide wait for history pages and sends page requests through bounded(), which
 * reads it per call.
 */
#include "Forms/ChatV2/Synchronization/HistoryPage.h"

#include "ChatV2/ChatManager.h"

#include <atomic>

namespace HistoryPage {

namespace {

constexpr int DefaultTimeoutMs = 30000;
std::atomic<int> g_timeoutMs { DefaultTimeoutMs };

} // namespace

int timeoutMs()
{
    return g_timeoutMs.load();
}

void setTimeoutMs(int milliseconds)
{
    g_timeoutMs.store(milliseconds > 0 ? milliseconds : DefaultTimeoutMs);
}

QtPromise::QPromise<QList<ChatV2::Message>> request(
    ChatV2::ChatManager& manager, const QString& chatName, qint64 tillId, qint64 limit, qint64 skip)
{
    // Skip goes before limit here, the reverse of request(); both are qint64, so a swap compiles.
    return bounded(manager.getHistory(chatName, tillId, skip, limit));
}

} // namespace HistoryPage
