#pragma once

#include "Logging/Logger.h"
#include "Transactions/InMessageBase.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/RetryDelays.h"

#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>

#include <chrono>

class QNetworkReply;
class QTimer;
class XIMSSNetworkManager;

/// The account's long poll: one GET on the session's "get" address is open at all times while
/// connected; every message of its answer is passed on through inMessageHandler (in the
/// listener's thread, in document order) and the next poll goes out. A failed poll stops the
/// listener and emits disconnected(); reconnecting is the agent's business.
///
/// An answer that is not an XIMSS document (a proxy's page, a body that does not parse) does
/// not end the listener, but the next poll then waits, longer after each such answer, so a
/// server answering garbage at once is not polled in a tight loop.
class XIMSSListenManager : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds MaxWait { 60 };
    static constexpr std::chrono::milliseconds PollTimeout { 120000 };
    static constexpr std::chrono::milliseconds FirstInvalidReplyDelay { 1000 };
    static constexpr std::chrono::milliseconds MaxInvalidReplyDelay { 30000 };

    XIMSSListenManager(QSharedPointer<XIMSSConnectionInfo> info, QObject* parent);
    ~XIMSSListenManager() override;

    /// The pauses before the next poll after answers that are not XIMSS documents
    /// (FirstInvalidReplyDelay doubling up to MaxInvalidReplyDelay unless set). Set it
    /// before polling starts.
    void setInvalidReplyDelays(RetryDelays delays) { m_invalidReplyDelays = delays; }

Q_SIGNALS:
    void inMessageHandler(QSharedPointer<InMessageBase> message);
    /// A poll failed; the listener has stopped.
    void disconnected();

public Q_SLOTS:
    /// Starts polling with a new transport that writes the response sequence to @p dbEngine.
    void onConnect(QSharedPointer<XIMSSConnectionInfo> connection, const QSqlDatabase& dbEngine);
    /// Stops polling and drops the transport. A stop asked for is not reported as disconnected().
    /// Callable from any thread; from another thread it runs on the listener's thread.
    void onDisconnect();
    /// Sends the next poll; nothing without a transport.
    void polling();

private Q_SLOTS:
    void onFinish();

private:
    void dropTransport();

    XIMSSNetworkManager* m_transport = nullptr;
    RetryDelays m_invalidReplyDelays { FirstInvalidReplyDelay, MaxInvalidReplyDelay };
    QSharedPointer<XIMSSConnectionInfo> m_info;
    QRecursiveMutex m_mutex;
    Kestrune::Logger m_logger;
    QPointer<QNetworkReply> m_poll;
    QTimer* m_delayTimer = nullptr;
    int m_invalidReplies = 0;
};
