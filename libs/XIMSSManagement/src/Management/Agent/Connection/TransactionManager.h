#pragma once

#include "Agent/Connection/AwaitedRequests.h"
#include "Logging/Logger.h"
#include "Transactions/InMessageBase.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/RetryDelays.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <chrono>

class BackgroundWorker;
class QTimer;
class Transaction;
class XIMSSHttpPackage;
class XIMSSNetworkManager;

/// The account's queue of XIMSS requests. It accepts transactions from any thread, sends them
/// in packages of at most 15 (higher priority first, then lower request id), one package at a
/// time, registers each delivered request under its id until its "response" arrives, and ends
/// every transaction exactly once. It owns every transaction from start() until completion.
///
/// A request started while no package is in flight goes out at once, on the manager's thread;
/// requests started while one is in flight go out together when it has been settled. The
/// agent's periodic call of sendMessages() stays as the safety net; it runs only while
/// requestsWaiting() says that the queue holds requests, so an idle account never wakes up.
///
/// A package that fails without an answer is sent again, with the same request ids, after a
/// pause that doubles with every consecutive failure, for as long as the connection lasts: the
/// server may have done what it asked, and answers a repeated id of the session with its first
/// answer, while a new id would have it done twice. Only the disconnect ends such requests.
/// Requests still waiting for a response when the account gets another session end with 404.
///
/// The slots run on the manager's own thread ("TransactionManagerThread"); bulk failures run
/// as jobs on the account's background worker, after the messages posted before them. No
/// transaction completes while the queue lock is held: start() is called under the locks of
/// the managers, and a completion takes them (see Management/LockOrder.md).
class TransactionManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxPackageSize = 15;
    /// The pause after the first failed package; it doubles up to MaxRetryDelay.
    static constexpr std::chrono::milliseconds FirstRetryDelay { 500 };
    static constexpr std::chrono::milliseconds MaxRetryDelay { 30000 };
    static constexpr std::chrono::milliseconds PackageTimeout { 60000 };

    TransactionManager(QSharedPointer<XIMSSConnectionInfo> connection, BackgroundWorker* worker, QObject* parent);
    ~TransactionManager() override;

    /// Takes ownership of @p transaction and queues it. Callable from any thread.
    void start(Transaction* transaction);
    /// The transaction awaiting its response under @p id, or null.
    Transaction* get(const QString& id);
    /// The pauses after failed packages (FirstRetryDelay doubling up to MaxRetryDelay unless
    /// set). Set it before the first request.
    void setRetryDelays(RetryDelays delays) { m_retryDelays = delays; }
    /// How long a package may wait for its answer before it is aborted (PackageTimeout unless
    /// set). Set it before the first request.
    void setPackageTimeout(std::chrono::milliseconds timeout);

Q_SIGNALS:
    /// Every message of one reply, in order (on the manager's thread, from the transport).
    void messagesReceived(const InMessages& messages);
    /// The queue has gained its first request (true) or lost its last one (false). Emitted on
    /// the thread that changed the queue, in the order of the changes.
    void requestsWaiting(bool waiting);
    /// The orderly disconnect has finished.
    void disconnected();

public Q_SLOTS:
    void onConnect(QSharedPointer<XIMSSConnectionInfo> connection, const QSqlDatabase& dbEngine);
    void onDisconnect();
    void sendMessages();
    void onReplyFinished(XIMSSHttpPackage* reply);

private:
    void startOneTransaction(Transaction* transaction);
    void doSendMessages(QList<Transaction*> transactions);
    void breakAllSentTransactions(XIMSSHttpPackage* reply);
    void breakAllQueuedTransactions();
    void breakAwaitedTransactions();
    void requeueFailedPackage(XIMSSHttpPackage* reply);
    void doDisconnect();
    void onTransactionCompleted(Transaction* transaction);
    /// Takes @p transaction out of the awaited ones (when it is registered under its id) and
    /// returns the logger of its record, both under the awaited lock.
    Kestrune::Logger takeAwaited(const Transaction* transaction);
    /// The package in flight has waited its time: aborted, so it is settled as a failure.
    void onPackageTimeout();
    void sortQueue();
    /// Asks the manager's thread to send soon, once for any number of calls before it runs.
    void scheduleSend();
    void sendScheduled();
    /// Announces a change between an empty and a non-empty queue. Called with m_lock held.
    void noteQueueChanged();

    /// Holds m_lock; when the outermost holder lets it go, the transactions cancelled meanwhile
    /// end, outside the lock: their completions take the locks of the objects that started
    /// them, which may be held by a thread waiting in start() for m_lock.
    class QueueLocker;

    QRecursiveMutex m_lock;
    /// How deep m_lock is held by its present holder; guarded by m_lock.
    int m_lockDepth = 0;
    /// Cancelled under m_lock, ended by the outermost QueueLocker once it has let m_lock go.
    QList<Transaction*> m_cancelled;
    BackgroundWorker* m_worker = nullptr;
    XIMSSNetworkManager* m_transport = nullptr;
    QList<Transaction*> m_queue;
    /// How many transactions at the front of the queue are in send order; the rest arrived
    /// since the last sort.
    int m_sortedCount = 0;
    QList<Transaction*> m_package;
    /// Guards the awaited responses, and nothing else: the background
    /// worker looks up and ends every answered request, and must not wait while the manager's
    /// thread holds m_lock to post the next package. Taken after m_lock, never before it.
    mutable QMutex m_awaitedLock;
    AwaitedRequests m_awaited;
    bool m_stopping = false;
    /// Set on the manager's thread under m_awaitedLock too (a new connection), so that the
    /// worker's completions copy it under that lock.
    Kestrune::Logger m_logger;

    /// The package in flight, or null. The transport tells the end of every package it sent
    /// (its stop and its destruction abort them), and the end clears it; the time-out reads it.
    XIMSSHttpPackage* m_packageReply = nullptr;
    /// The session the awaited requests were sent on.
    QString m_sessionId;
    int m_consecutiveFailures = 0;
    RetryDelays m_retryDelays { FirstRetryDelay, MaxRetryDelay };
    QDeadlineTimer m_resumeAt;
    QTimer* m_retryTimer = nullptr;
    /// The time-out of the package in flight: one package at a time, so one timer for all.
    /// It is not stopped when a package is settled, nor started again for the next one while it
    /// runs: it fires for the oldest deadline and waits on for the package then in flight.
    QTimer* m_packageTimer = nullptr;
    /// When the package in flight has waited its time.
    QDeadlineTimer m_packageDeadline;
    std::chrono::milliseconds m_packageTimeout = PackageTimeout;
    QMetaObject::Connection m_disconnectContinuation;
    /// A sendScheduled() call is on its way to the manager's thread.
    std::atomic_bool m_sendScheduled { false };
    /// What requestsWaiting() said last.
    bool m_announcedWaiting = false;
};
