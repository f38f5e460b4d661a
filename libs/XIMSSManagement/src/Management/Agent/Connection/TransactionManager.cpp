#include "Agent/Connection/TransactionManager.h"

#include "Agent/Connection/LogMasking.h"
#include "Agent/Connection/XIMSSHttpPackage.h"
#include "Agent/Connection/XIMSSNetworkManager.h"
#include "LibAssertion/ArgumentWarning.h"
#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/OwnThread.h"
#include "Transactions/Transaction.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Transactions/TransactionLogForm.h"
#include "Types/Agent/ArgumentGuard.h"
#include "Types/Agent/XimssUtils.h"
#include "Utils/BackgroundWorker.h"
#include "Utils/ReplyTimeout.h"

#include <QMutexLocker>
#include <QNetworkReply>
#include <QTimer>
#include <QVector>

#include <fmt/compile.h>

#include <algorithm>
#include <string_view>

namespace {

/// The text of a request's record, built on the stack as the logging macros build theirs.
using RecordText = fmt::memory_buffer;

std::string_view textOf(const RecordText& text)
{
    return std::string_view(text.data(), text.size());
}

/// The request id as a number: the one it was made as, else its text read as a decimal number
/// of 32 bits (0 when it is none). The queue reads it for every request it orders.
quint32 requestNumber(const Transaction* transaction)
{
    quint32 number = 0;
    const OutMessageBase* request = transaction->outMessage();
    if (request != nullptr && request->idNumber(&number)) {
        return number;
    }
    return AwaitedRequests::canonicalNumber(transaction->outMessageId(), &number) ? number : 0;
}

/// Send order: higher priority first, then the older (smaller) request id.
using SendKey = std::pair<int, quint32>;

SendKey sendKey(const Transaction* transaction)
{
    return { -int(transaction->priority()), requestNumber(transaction) };
}

QString displayName(const Transaction* transaction)
{
    return transaction->outMessage() ? transaction->outMessage()->printableName() : QString();
}

QString networkErrorText(const XIMSSHttpPackage* reply)
{
    // The error string of a reply names its URL, and with it the session id.
    return TransactionErrorInfo::networkErrorPrefix()
        + QStringLiteral("%1): %2").arg(
            QString::number(int(reply->error())), LogMasking::maskSessionIds(reply->errorString()));
}

} // namespace

class TransactionManager::QueueLocker
{
public:
    explicit QueueLocker(TransactionManager* manager)
        : m_manager(manager)
    {
        m_manager->m_lock.lock();
        ++m_manager->m_lockDepth;
    }
    ~QueueLocker()
    {
        // Nearly always none was cancelled: then no list changes hands.
        if (--m_manager->m_lockDepth != 0 || m_manager->m_cancelled.isEmpty()) {
            m_manager->m_lock.unlock();
            return;
        }
        const QList<Transaction*> cancelled = std::exchange(m_manager->m_cancelled, {});
        m_manager->m_lock.unlock();
        for (Transaction* transaction : cancelled) {
            transaction->breakCanceled();
        }
    }
    QueueLocker(const QueueLocker&) = delete;
    QueueLocker& operator=(const QueueLocker&) = delete;

private:
    TransactionManager* m_manager;
};

TransactionManager::TransactionManager(
    QSharedPointer<XIMSSConnectionInfo> connection, BackgroundWorker* worker, QObject* parent)
    : QObject(parent)
    , m_worker(worker)
    , m_logger(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(connection))
    , m_retryTimer(new QTimer(this))
    , m_packageTimer(new QTimer(this))
{
    m_package.reserve(MaxPackageSize);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &TransactionManager::sendMessages);
    m_packageTimer->setSingleShot(true);
    connect(m_packageTimer, &QTimer::timeout, this, &TransactionManager::onPackageTimeout);
}

TransactionManager::~TransactionManager() = default;

void TransactionManager::start(Transaction* transaction)
{
    QueueLocker locker(this);
    startOneTransaction(transaction);
}

Transaction* TransactionManager::get(const QString& id)
{
    QMutexLocker locker(&m_awaitedLock);
    return m_awaited.value(id);
}

void TransactionManager::startOneTransaction(Transaction* transaction)
{
    LibAssertion::Assert(transaction != nullptr, "transaction", LIBASSERTION_LOCATION);
    if (!transaction) {
        return;
    }
    transaction->setFinalCallback({}, [this](Transaction* finished) { onTransactionCompleted(finished); });
    if (m_stopping) {
        KLOG_DEBUG(m_logger, "Skipping {} because we're already stopping!", displayName(transaction));
        m_cancelled.append(transaction);
        return;
    }
    transaction->clearError();
    // Every request's record, "<log form> added!", its parts written into its text in one go.
    if (m_logger.shouldLog(Kestrune::LoggerLevel::info)) {
        RecordText text;
        withTransactionLogForm(
            *transaction, [&text](const auto&... parts) { Kestrune::Detail::appendParts(text, parts..., " added!"); });
        m_logger.logText(KLOG_SOURCE_LOC, Kestrune::LoggerLevel::info, textOf(text));
    }
    m_queue.append(transaction);
    noteQueueChanged();
    if (m_transport && m_package.isEmpty()) {
        scheduleSend();
    }
}

void TransactionManager::scheduleSend()
{
    // Queued even on the manager's own thread: requests started in one go (one event of that
    // thread) leave together, and a start never re-enters the send path of its caller.
    if (!m_sendScheduled.exchange(true)) {
        laterOnOwnThread(this, [this]() { sendScheduled(); });
    }
}

void TransactionManager::noteQueueChanged()
{
    const bool waiting = !m_queue.isEmpty();
    if (waiting != m_announcedWaiting) {
        m_announcedWaiting = waiting;
        Q_EMIT requestsWaiting(waiting);
    }
}

void TransactionManager::sendScheduled()
{
    QueueLocker locker(this);
    m_sendScheduled = false;
    // The state may have moved on since the call was asked for: nothing to do is no failure.
    if (m_transport && !m_queue.isEmpty()) {
        sendMessages();
    }
}

void TransactionManager::sortQueue()
{
    // The front of the queue up to m_sortedCount is in send order already: what is left after a
    // package is taken off the front stays in order, and only the arrivals behind it need a
    // sort. The keys are read once per transaction, not per comparison.
    const int size = m_queue.size();
    const int sorted = std::min(m_sortedCount, size);
    if (sorted == size) {
        m_sortedCount = size;
        return;
    }
    const auto sortKeyed = [this](int from) {
        QVector<std::pair<SendKey, Transaction*>> keyed;
        keyed.reserve(m_queue.size() - from);
        for (int i = from; i < m_queue.size(); ++i) {
            keyed.append({ sendKey(m_queue[i]), m_queue[i] });
        }
        const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        // Arrivals of one priority come in the order of their ids as a rule: nothing to move.
        if (!std::is_sorted(keyed.begin(), keyed.end(), byKey)) {
            std::sort(keyed.begin(), keyed.end(), byKey);
            for (int i = 0; i < keyed.size(); ++i) {
                m_queue[from + i] = keyed[i].second;
            }
        }
        return keyed.isEmpty() ? SendKey() : keyed.first().first;
    };
    const SendKey firstArrival = sortKeyed(sorted);
    // Arrivals that all go after the sorted front (the usual case: same priority, newer ids)
    // leave it as it is; otherwise the whole queue is sorted again.
    if (sorted > 0 && firstArrival < sendKey(m_queue[sorted - 1])) {
        sortKeyed(0);
    }
    m_sortedCount = size;
}

void TransactionManager::sendMessages()
{
    QueueLocker locker(this);
    if (!m_transport) {
        KLOG_CRITICAL(m_logger, "Manager pointer is not valid! Sent transaction failed!");
        return;
    }
    if (m_queue.isEmpty() || !m_package.isEmpty()) {
        return;
    }
    if (!m_resumeAt.hasExpired()) {
        // Still pausing after a failed package; the retry timer sends when the pause is over.
        if (!m_retryTimer->isActive()) {
            m_retryTimer->start(std::max<qint64>(m_resumeAt.remainingTime(), 0));
        }
        return;
    }
    sortQueue();
    const int count = std::min<int>(m_queue.size(), MaxPackageSize);
    const QList<Transaction*> package = m_queue.mid(0, count);
    m_queue.erase(m_queue.begin(), m_queue.begin() + count);
    m_sortedCount -= count;
    noteQueueChanged();
    doSendMessages(package);
}

void TransactionManager::doSendMessages(QList<Transaction*> transactions)
{
    // The requests' elements are written as UTF-8 straight into the body. Their ids go with the
    // package: the answers' messages share them instead of making strings of their own.
    QByteArray body;
    body.reserve(64 * transactions.size());
    QVector<QString> ids;
    ids.reserve(transactions.size());
    for (Transaction* transaction : qAsConst(transactions)) {
        if (const OutMessageBase* request = transaction->outMessage()) {
            request->appendUtf8(body);
            ids.append(request->id());
        }
    }
    m_package = transactions;
    m_packageReply = m_transport->sendPackage(body, std::move(ids));
    // A timer still running for an earlier package waits on for this one when it fires.
    m_packageDeadline = QDeadlineTimer(m_packageTimeout);
    if (!m_packageTimer->isActive()) {
        m_packageTimer->start(m_packageTimeout);
    }
    // Logged once the package is on its way (its answer is handled on this thread, after this
    // line): the line costs no time between a request's start and its post. One record for the
    // package: a record of its own for each request cost a third of a request's processor time.
    // The names are written straight into the record's text.
    if (m_logger.shouldLog(Kestrune::LoggerLevel::info)) {
        RecordText text;
        fmt::format_to(fmt::appender(text), FMT_COMPILE("Preparing package with {} request(s): "), transactions.size());
        for (int i = 0; i < transactions.size(); ++i) {
            if (i > 0) {
                Kestrune::Detail::appendPart(text, ", ");
            }
            Kestrune::Detail::appendPart(text, displayName(transactions.at(i)));
        }
        m_logger.logText(KLOG_SOURCE_LOC, Kestrune::LoggerLevel::info, textOf(text));
    }
}

void TransactionManager::onReplyFinished(XIMSSHttpPackage* reply)
{
    QueueLocker locker(this);
    if (reply != m_packageReply) {
        return;
    }
    m_packageReply = nullptr;

    if (reply->error() != QNetworkReply::NoError) {
        if (reply->statusCode() == 400) {
            breakAllSentTransactions(reply);
        } else {
            requeueFailedPackage(reply);
        }
        if (!m_queue.isEmpty()) {
            scheduleSend();
        }
        return;
    }

    m_consecutiveFailures = 0;
    m_resumeAt = QDeadlineTimer();
    const QList<Transaction*> package = std::exchange(m_package, {});
    {
        QMutexLocker awaitedLocker(&m_awaitedLock);
        for (Transaction* transaction : package) {
            if (transaction->isCanceled()) {
                // Ended once the queue lock is let go (their completion takes the awaited lock
                // again, and the locks of their owners).
                m_cancelled.append(transaction);
                continue;
            }
            m_awaited.insert(transaction);
        }
    }
    // What was started while the package was in flight goes out now, not at the next tick,
    // and before the messages of this reply are handed out: the server works on the next
    // package while this one's answers are read.
    if (!m_queue.isEmpty()) {
        sendMessages();
    }
}

void TransactionManager::setPackageTimeout(std::chrono::milliseconds timeout)
{
    m_packageTimeout = timeout;
}

void TransactionManager::onPackageTimeout()
{
    // The package's reply and the logger change on this thread only. The abort settles the
    // reply through onReplyFinished() at once, which takes the queue lock itself.
    XIMSSHttpPackage* const package = m_packageReply;
    if (!package || !package->isRunning()) {
        return;
    }
    if (!m_packageDeadline.hasExpired()) {
        // Sent after the one the timer was started for.
        m_packageTimer->start(std::chrono::milliseconds(std::max<qint64>(m_packageDeadline.remainingTime(), 0)));
        return;
    }
    ReplyTimeout::logExpiry(m_logger, QNetworkAccessManager::PostOperation, package->url());
    package->abort();
}

void TransactionManager::requeueFailedPackage(XIMSSHttpPackage* reply)
{
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        KLOG_DEBUG(m_logger, "Requests timed out!");
    }
    const QList<Transaction*> package = std::exchange(m_package, {});

    // A server that fails at once is not asked again every tick: wait, longer after each failure.
    ++m_consecutiveFailures;
    const auto delay = m_retryDelays.after(m_consecutiveFailures);
    m_resumeAt = QDeadlineTimer(delay);

    // The same requests under the same ids: the server may have done them already and answers
    // a repeated id with its first answer. Once stopping, they end here with 499.
    for (Transaction* transaction : package) {
        startOneTransaction(transaction);
    }
}

void TransactionManager::breakAllSentTransactions(XIMSSHttpPackage* reply)
{
    const QList<Transaction*> package = std::exchange(m_package, {});
    const QString text = networkErrorText(reply);
    const Kestrune::Logger logger = m_logger;
    m_worker->run([package, text, logger]() {
        KLOG_CRITICAL(logger, "Failed package with {} request(s):", package.size());
        for (Transaction* transaction : package) {
            KLOG_CRITICAL(logger, "  {}", displayName(transaction));
        }
        for (Transaction* transaction : package) {
            transaction->breakTransaction(404, text);
        }
    });
}

void TransactionManager::breakAllQueuedTransactions()
{
    const QList<Transaction*> queue = std::exchange(m_queue, {});
    m_sortedCount = 0;
    noteQueueChanged();
    const Kestrune::Logger logger = m_logger;
    if (queue.isEmpty()) {
        return;
    }
    m_worker->run([queue, logger]() {
        // A disconnect (every Exit) ends what was queued: an expected end, not a fault.
        KLOG_INFO(logger, "Aborting sending transactions: {} queued request(s) end.", queue.size());
        for (Transaction* transaction : queue) {
            transaction->breakTransaction(404, TransactionErrorInfo::disconnectedText());
        }
    });
}

void TransactionManager::breakAwaitedTransactions()
{
    QVector<std::pair<QString, Transaction*>> awaited;
    {
        QMutexLocker awaitedLocker(&m_awaitedLock);
        awaited = m_awaited.entries();
    }
    if (awaited.isEmpty()) {
        return;
    }
    // The server of the old session will never answer them. The job runs after every message
    // of that session that was posted before it, so a response already received still counts;
    // what is still registered then is taken out and ended.
    const Kestrune::Logger logger = m_logger;
    m_worker->run([this, awaited, logger]() {
        QList<Transaction*> ended;
        {
            QMutexLocker awaitedLocker(&m_awaitedLock);
            for (const auto& [id, transaction] : awaited) {
                if (m_awaited.take(id, transaction)) {
                    ended.append(transaction);
                }
            }
        }
        // In the order they were sent.
        std::sort(ended.begin(), ended.end(),
            [](const Transaction* a, const Transaction* b) { return requestNumber(a) < requestNumber(b); });
        for (Transaction* transaction : ended) {
            KLOG_INFO(logger, "Session ended before the response to {}", displayName(transaction));
            transaction->breakTransaction(404, TransactionErrorInfo::sessionEndedText());
        }
    });
}

Kestrune::Logger TransactionManager::takeAwaited(const Transaction* transaction)
{
    // On the worker: the logger is copied under the leaf lock that a new connection sets it
    // under, in the same hold that takes the request out of the awaited ones.
    QMutexLocker awaitedLocker(&m_awaitedLock);
    m_awaited.take(transaction);
    return m_logger;
}

void TransactionManager::onTransactionCompleted(Transaction* transaction)
{
    LibAssertion::Assert(transaction != nullptr, "transaction", LIBASSERTION_LOCATION);
    if (!transaction) {
        return;
    }
    const Kestrune::Logger logger = takeAwaited(transaction);
    quint32 number = 0;
    const OutMessageBase* request = transaction->outMessage();
    if (transaction->isSuccess() && request != nullptr && request->idNumber(&number)) {
        // The id as the number it was made as: the same digits as its text, without a copy of it.
        if (logger.shouldLog(Kestrune::LoggerLevel::info)) {
            const fmt::format_int digits(number);
            RecordText text;
            Kestrune::Detail::appendParts(text, "Completed: ", request->printableName(),
                " (id: ", QLatin1String(digits.data(), int(digits.size())), ")");
            logger.logText(KLOG_SOURCE_LOC, Kestrune::LoggerLevel::info, textOf(text));
        }
    } else if (transaction->isSuccess()) {
        KLOG_INFO_PARTS(logger, "Completed: ", displayName(transaction), " (id: ", transaction->outMessageId(), ")");
    } else {
        KLOG_INFO(logger, FMT_COMPILE("Failed: {} (id: {}, code: {}, response: {})"), displayName(transaction),
            transaction->outMessageId(), transaction->responseCode(), transaction->responseText());
    }
    // Out of every collection: nothing else reaches it. Deleted outside the lock, as its
    // callbacks' captures may start other requests when they go.
    delete transaction;
}

void TransactionManager::onConnect(QSharedPointer<XIMSSConnectionInfo> connection, const QSqlDatabase& dbEngine)
{
    LibAssertion::Assert(!connection.isNull(), "connection", LIBASSERTION_LOCATION);
    if (connection.isNull()) {
        LibAssertion::warnInputArgument(QStringLiteral("connection"), "' is null!");
        return;
    }
    QueueLocker locker(this);
    delete m_transport;
    m_transport = nullptr;
    m_stopping = false;
    {
        Kestrune::Logger logger = Kestrune::LoggerRegistry::instance()->registerNetworkLogger(connection);
        QMutexLocker awaitedLocker(&m_awaitedLock);
        m_logger = std::move(logger);
    }

    const QString sessionId = connection->getSessionId();
    if (sessionId != m_sessionId) {
        breakAwaitedTransactions();
        m_sessionId = sessionId;
    }
    m_consecutiveFailures = 0;
    m_resumeAt = QDeadlineTimer();

    m_transport = new XIMSSNetworkManager(connection, dbEngine, this);
    KLOG_INFO(m_logger, "Connected to session '{}'!", XimssUtils::shortSessionId(sessionId));
    connect(m_transport, &XIMSSNetworkManager::packageFinished, this, &TransactionManager::onReplyFinished,
        Qt::DirectConnection);
    connect(m_transport, &XIMSSNetworkManager::messagesReceived, this, &TransactionManager::messagesReceived,
        Qt::DirectConnection);
    if (!m_queue.isEmpty() && m_package.isEmpty()) {
        scheduleSend();
    }
}

void TransactionManager::onDisconnect()
{
    QueueLocker locker(this);
    KLOG_INFO(m_logger, "Disconnecting...");
    m_stopping = true;
    m_retryTimer->stop();
    m_resumeAt = QDeadlineTimer();

    sortQueue();
    QList<Transaction*> high;
    while (!m_queue.isEmpty() && m_queue.first()->priority() == Transaction::High) {
        high.append(m_queue.takeFirst());
    }
    if (!m_transport) {
        m_queue.append(high);
        high.clear();
    }
    m_sortedCount = 0;
    breakAllQueuedTransactions();

    if (high.isEmpty()) {
        doDisconnect();
        return;
    }
    m_queue = high;
    m_sortedCount = m_queue.size();
    noteQueueChanged();
    KLOG_INFO(m_logger, "Sending {} high priority transactions", high.size());
    m_disconnectContinuation = connect(
        m_transport, &XIMSSNetworkManager::packageFinished, this,
        [this]() {
            QueueLocker locker(this);
            if (!m_package.isEmpty()) {
                // Settling the reply has sent the next package already.
                return;
            }
            if (!m_queue.isEmpty()) {
                sendMessages();
            } else {
                KLOG_DEBUG(m_logger, "Priority transaction queue finished!");
                doDisconnect();
            }
        },
        Qt::DirectConnection);
    sendMessages();
}

void TransactionManager::doDisconnect()
{
    KLOG_DEBUG(m_logger, "Ready to disconnect!");
    disconnect(m_disconnectContinuation);
    if (m_transport) {
        // Stopping settles a package still in flight (its requests end with 499); the messages of
        // a reply being handled right now are still relayed until the transport goes.
        XIMSSNetworkManager* transport = std::exchange(m_transport, nullptr);
        transport->stop();
        transport->deleteLater();
    }
    Q_EMIT disconnected();
}
