#include "Forms/ChatV2/Synchronization/HistoryPage.h"

#include "ChatV2/ChatManager.h"

#include <QTimer>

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
    const QFuture<QList<ChatV2::Message>> answer = manager.getHistory(chatName, tillId, skip, limit);
    return QtPromise::QPromise<QList<ChatV2::Message>>([answer](const auto& resolve, const auto& reject) {
        // The first of the answer and the end of the wait settles the promise; the other is dropped.
        QtPromise::resolve(answer)
            .then([resolve](const QList<ChatV2::Message>& messages) { resolve(messages); })
            .fail([reject](const QException& error) {
                // Passed on with its own type, so that callers still tell a refusal by it.
                try {
                    error.raise();
                } catch (...) {
                    reject(std::current_exception());
                }
            })
            .fail([reject]() { reject(QtPromise::QPromiseUndefinedException()); });
        QTimer::singleShot(timeoutMs(), [reject]() { reject(TimeoutException()); });
    });
}

} // namespace HistoryPage
