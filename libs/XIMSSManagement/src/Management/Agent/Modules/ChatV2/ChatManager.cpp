/*
 * Records chat requests as text in m_pending and hands out futures; prefsReceived() later
 * completes the waiting preference requests with one answer.
 */
#include "Agent/Modules/ChatV2/ChatManager.h"

#include <LibAssertion/Assert.h>

#include <utility>

namespace ChatV2 {

ChatManager::~ChatManager()
{
    // Releases the waiting callers: otherwise a future from getUserPrefs() would never finish once
    // the manager is gone.
    for (QFutureInterface<Prefs>& request : m_prefRequests) {
        request.reportCanceled();
        request.reportFinished();
    }
}

QFuture<Prefs> ChatManager::getUserPrefs()
{
    QFutureInterface<Prefs> request;
    request.reportStarted();
    m_prefRequests.append(request);
    m_pending << QStringLiteral("getUserPrefs");
    return request.future();
}

QFuture<void> ChatManager::updatePref(const QString& key, const QString& value)
{
    LIB_ASSERT(!key.isEmpty(), "Pref cannot be empty!");
    LIB_ASSERT(!value.isEmpty(), "Pref value cannot be empty!");
    if (key.isEmpty() || value.isEmpty())
        return {};
    m_pending << QStringLiteral("updateUserPrefs %1=%2").arg(key, value);
    QFutureInterface<void> command;
    command.reportStarted();
    return command.future();
}

void ChatManager::prefsReceived(const Prefs& prefs)
{
    m_prefManager.setPrefs(prefs);
    // The list is emptied first, so a request made while these are being answered waits for the
    // next answer.
    const QVector<QFutureInterface<Prefs>> requests = std::exchange(m_prefRequests, {});
    for (QFutureInterface<Prefs> request : requests) {
        request.reportResult(prefs);
        request.reportFinished();
    }
}

} // namespace ChatV2
