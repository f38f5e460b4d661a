/*
 * Holds what the actions share: the identifier, the promise behind future(), and the retry timer
 * with its growing pause. A derived class does its work in exec() and ends through one of the
 * report methods. The promise can end only once, so an action that completes after a refusal
 * announces it by signal instead.
 */
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/OfflineActions/RefusalErrors.h"
#include "Transactions/FutureThen.h"

#include <QUuid>

#include <algorithm>

namespace {

std::chrono::milliseconds s_firstRetryDelay { 2000 };
std::chrono::milliseconds s_maxRetryDelay { 120000 };

} // namespace

// The timer calls exec() virtually, so a retry runs the derived class's work. The pause is copied
// here; a later setRetryDelays() reaches this action's pause at its next resetRetry().
IOfflineAction::IOfflineAction(const QString& uuid, QObject* parent)
    : QObject(parent)
    , m_uuid(uuid)
    , m_retryDelay(s_firstRetryDelay)
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &IOfflineAction::exec);
}

IOfflineAction::IOfflineAction(GenerateUuid, QObject* parent)
    : IOfflineAction(newUuid(), parent)
{
}

IOfflineAction::~IOfflineAction()
{
    // Ends the promise for those still waiting on it, who would otherwise never see it finish.
    if (!m_promise.isFinished()) {
        m_promise.reportCanceled();
        m_promise.reportFinished();
    }
}

QFuture<void> IOfflineAction::future() const
{
    // QFutureInterface's future() is not const; the cast only serves to get a handle on the shared
    // state.
    return const_cast<QFutureInterface<void>&>(m_promise).future();
}

ChatManagerBridge* IOfflineAction::bridge() const
{
    return m_bridge.data();
}

void IOfflineAction::setBridge(ChatManagerBridge* bridge)
{
    m_bridge = bridge;
}

QString IOfflineAction::newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::chrono::milliseconds IOfflineAction::firstRetryDelay()
{
    return s_firstRetryDelay;
}

std::chrono::milliseconds IOfflineAction::maxRetryDelay()
{
    return s_maxRetryDelay;
}

void IOfflineAction::setRetryDelays(std::chrono::milliseconds first, std::chrono::milliseconds max)
{
    s_firstRetryDelay = first;
    // The ceiling is never below the first pause: 500 and 100 give 500 for both.
    s_maxRetryDelay = std::max(first, max);
}

void IOfflineAction::reportSuccess()
{
    m_retryTimer.stop();
    if (m_promise.isFinished()) {
        Q_EMIT endedAfterRefusal();
        return;
    }
    m_promise.reportFinished();
}

void IOfflineAction::reportRefusal(const ChatV2::ResponseException& error)
{
    // A second refusal, after a repeated exec(), finds the promise ended and adds nothing.
    if (m_promise.isFinished()) {
        return;
    }
    m_promise.reportException(error);
    m_promise.reportFinished();
}

void IOfflineAction::reportCancelled()
{
    m_retryTimer.stop();
    if (m_promise.isFinished()) {
        Q_EMIT endedAfterRefusal();
        return;
    }
    m_promise.reportException(CancelException());
    m_promise.reportFinished();
}

void IOfflineAction::retryLater()
{
    if (m_retryTimer.isActive()) {
        return;
    }
    // With the initial values the pauses run 2, 4, 8, 16, 32, 64 and then 120 seconds, since 128
    // exceeds the ceiling.
    m_retryTimer.start(m_retryDelay);
    m_retryDelay = std::min(m_retryDelay * 2, s_maxRetryDelay);
}

void IOfflineAction::resetRetry()
{
    m_retryTimer.stop();
    m_retryDelay = s_firstRetryDelay;
}

void IOfflineAction::watchRepeatableRequest(const QFuture<void>& request, std::function<void()> accepted,
    std::function<void(const ChatV2::ResponseException&)> refused)
{
    m_requestPending = true;
    Futures::Then(
        request, this,
        [this, accepted]() {
            // Cleared before the callback runs, so that a request started from there is not taken
            // for a second one in parallel.
            m_requestPending = false;
            resetRetry();
            accepted();
        },
        [this, refused](const QException* error) {
            m_requestPending = false;
            switch (OfflineActionErrors::failureOf(error)) {
            case OfflineActionErrors::Failure::Transient:
                retryLater();
                break;
            case OfflineActionErrors::Failure::Refusal:
                resetRetry();
                refused(*OfflineActionErrors::refusalOf(error));
                break;
            case OfflineActionErrors::Failure::Other:
                break;
            }
        });
}
