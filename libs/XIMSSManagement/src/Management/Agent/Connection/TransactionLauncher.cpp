/*
 * Sends one transaction as a POST through a transport it owns, and turns what comes back into
 * messages for the transaction or into a break, each followed by finished(). A start resets the
 * state; the transport's signals and the reply's own finished signal then lead to
 * processReceiveData() or breakCurrent(). m_currentEnded keeps a transaction from being broken
 * twice in one start, and m_finishedSinceStart tells loop() that there is nothing left to wait
 * for. The blocking forms put a launcher on the stack and run loop() on it.
 */
#include "Agent/Connection/TransactionLauncher.h"

#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "LibAssertion/Assert.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/Transaction.h"
#include "Utils/ReplyTimeout.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QPointer>

namespace {

/// The account's network logger when it exists already, else the default logger.
Kestrune::Logger launcherLogger(const QSharedPointer<XIMSSConnectionInfo>& info)
{
    // A null info gives an empty user name, and so the logger name "network-".
    const QString userName = info ? info->getUserName() : QString();
    return Kestrune::LoggerRegistry::instance()->namedOrDefault(QStringLiteral("network-%1").arg(userName));
}

} // namespace

TransactionLauncher::TransactionLauncher(
    QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db, QObject* parent)
    : QObject(parent)
    , m_info(info)
    , m_transport(new XIMSSNetworkManager(info, db, this))
    , m_logger(launcherLogger(info))
{
    connect(
        m_transport, &XIMSSNetworkManager::transactionErrorCode, this, &TransactionLauncher::onTransactionErrorCode);
    connect(m_transport, &XIMSSNetworkManager::messageReceived, this, &TransactionLauncher::processReceiveData);
}

// The transport is a child object, so it is deleted by the QObject base destructor, when this
// class's own members are already gone.
TransactionLauncher::~TransactionLauncher()
{
    // Replies aborted by the transport's destruction no longer reach a transaction.
    m_transport->disconnect(this);
}

void TransactionLauncher::setResponseTimeout(std::chrono::milliseconds timeout)
{
    m_responseTimeout = timeout;
}

void TransactionLauncher::start(Transaction* transaction)
{
    startCommon(transaction, XIMSS::Urls::sessionUrl(m_info), QStringLiteral("application/xml"));
}

void TransactionLauncher::startPreSession(Transaction* transaction)
{
    startCommon(transaction, XIMSS::Urls::preSessionUrl(m_info), QStringLiteral("text/xml"));
}

void TransactionLauncher::startCommon(Transaction* transaction, const QUrl& url, const QString& contentType)
{
    LibAssertion::Assert(transaction != nullptr, "transaction", "Transaction equal nullptr!", LIBASSERTION_LOCATION);
    if (!transaction) {
        return;
    }
    LibAssertion::Assert(url.isValid(), "url.isValid()", "Url is not valid!", LIBASSERTION_LOCATION);

    // Set before the POST, because breakCurrent() acts only on a current transaction that has not
    // ended, and a failed put() calls it right away.
    _currentTransaction = transaction;
    m_currentEnded = false;
    m_finishedSinceStart = false;

    QNetworkReply* reply = m_transport->put(url, transaction->outMessageText().toUtf8(), contentType);
    // Without a reply no finished signal would follow, so the transaction is broken here and
    // finished() is emitted before the start returns.
    if (!reply) {
        breakCurrent(NetworkFailure, tr("Network error!"));
        KLOG_INFO(m_logger, "Post '{}' failed!", "QNetworkReply");
        return;
    }
    new ReplyTimeout(reply, m_responseTimeout);

    // Runs after the transport has handled the reply (its own connection was made first).
    connect(reply, &QNetworkReply::finished, this, [this, transaction]() {
        // The pointer comparison keeps the reply of an earlier start from breaking a different
        // transaction started since.
        if (_currentTransaction == transaction && !m_currentEnded) {
            KLOG_INFO(m_logger, "No response to {} in the reply!", transaction->outMessageName());
            breakCurrent(InvalidResponse, tr("Invalid response from server!"));
        }
    });
}

// Once the transaction has ended, this skips the break but still emits finished(), so one start
// can emit the signal more than once.
void TransactionLauncher::breakCurrent(int code, const QString& text)
{
    if (_currentTransaction && !m_currentEnded) {
        // Set before the call, so that a failure reported from within breakTransaction() does not
        // break the transaction again.
        m_currentEnded = true;
        _currentTransaction->breakTransaction(code, text);
    }
    m_finishedSinceStart = true;
    Q_EMIT finished();
}

void TransactionLauncher::processReceiveData(QSharedPointer<InMessageBase> message)
{
    LibAssertion::Assert(_currentTransaction != nullptr, "_currentTransaction", LIBASSERTION_LOCATION);
    if (!_currentTransaction) {
        return;
    }
    if (!message) {
        breakCurrent(UnknownResponse, tr("Unknown response from server!"));
        return;
    }
    KLOG_INFO(m_logger, "Receive {}", message->printableName());
    if (!m_currentEnded) {
        // Data messages leave the flag unset and further messages are still delivered. After the
        // "response", later messages of the reply are not passed on.
        if (message->name() == QLatin1String("response")) {
            m_currentEnded = true;
        }
        _currentTransaction->processInMessage(message);
    }
    // Reached for data messages too, so finished() does not by itself mean that the response has
    // come.
    m_finishedSinceStart = true;
    Q_EMIT finished();
}

void TransactionLauncher::onTransactionErrorCode(TransactionErrorCode code, const QString& errorText)
{
    breakCurrent(code, errorText);
    KLOG_INFO(m_logger, "Transaction error code '{}' error text '{}'!", int(code), errorText);
}

void TransactionLauncher::loop(TransactionLauncher* launcher)
{
    LibAssertion::Assert(launcher != nullptr, "launcher", "Input argument equal nullptr!", LIBASSERTION_LOCATION);
    // A start that failed at once has emitted finished() already; a loop entered now would wait
    // for a signal that has passed.
    if (!launcher || launcher->m_finishedSinceStart) {
        return;
    }
    QEventLoop loop;
    connect(launcher, &TransactionLauncher::finished, &loop, &QEventLoop::quit);
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    }
    loop.exec();
}

// Tests the arguments again after the asserts: with a null one the blocking call returns without
// sending, and a transaction that was given is not broken.
bool TransactionLauncher::checkBlockingArguments(
    Transaction* transaction, const QSharedPointer<XIMSSConnectionInfo>& info)
{
    LibAssertion::Assert(transaction != nullptr, "transaction", "Transaction equal nullptr!", LIBASSERTION_LOCATION);
    LibAssertion::Assert(!info.isNull(), "connectionInfo", "Connection info is null!", LIBASSERTION_LOCATION);
    return transaction && info;
}

void TransactionLauncher::startBlocking(
    Transaction* transaction, QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db)
{
    if (!checkBlockingArguments(transaction, info)) {
        return;
    }
    // The launcher and its transport live only for this call, while the transaction stays with the
    // caller.
    TransactionLauncher launcher(info, db, nullptr);
    launcher.start(transaction);
    loop(&launcher);
}

// Differs from startBlocking() only in the address and the content type, "text/xml" instead of
// "application/xml".
void TransactionLauncher::startBlockingPreSession(
    Transaction* transaction, QSharedPointer<XIMSSConnectionInfo> info, const QSqlDatabase& db)
{
    if (!checkBlockingArguments(transaction, info)) {
        return;
    }
    TransactionLauncher launcher(info, db, nullptr);
    launcher.startPreSession(transaction);
    loop(&launcher);
}
