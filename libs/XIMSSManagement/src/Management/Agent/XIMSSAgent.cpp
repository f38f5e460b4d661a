#include "Agent/XIMSSAgent.h"

#include "Agent/AccountsDbWriter.h"
#include "Agent/AgentConnectionDbProvider.h"
#include "Agent/ConnectionManager.h"
#include "Agent/NetworkLogger.h"
#include "Agent/TransactionLauncher.h"
#include "Agent/TransactionManager.h"
#include "Agent/XIMSSActiveSession.h"
#include "Agent/XIMSSAlert.h"
#include "Agent/XIMSSListenManager.h"
#include "Agent/XimssUtils.h"
#include "Logging/LogFormat.h"
#include "Transactions/CommonInMessages.h"
#include "Transactions/SessionRequests.h"
#include "Transactions/SmimeRequests.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Transactions/TwoFactorRequests.h"
#include "Utils/BackgroundWorker.h"

namespace Kestrune::Environment {

namespace {

constexpr int SendInterval = 150;

void registerMetaTypes()
{
    qRegisterMetaType<QSharedPointer<InMessageBase>>("QSharedPointer<InMessageBase>");
    qRegisterMetaType<QSharedPointer<XIMSSConnectionInfo>>("QSharedPointer<XIMSSConnectionInfo>");
    qRegisterMetaType<XIMSS::X2Auth>("XIMSS::X2Auth");
    qRegisterMetaType<XIMSSAlert>("XIMSSAlert");
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
    qRegisterMetaType<TransactionErrorCode>("TransactionErrorCode");
    qRegisterMetaType<TransactionErrorInfo>("TransactionErrorInfo");
}

} // namespace

XIMSSAgent::XIMSSAgent(QSharedPointer<XIMSSConnectionInfo> info, QObject* parent)
    : QObject(parent)
    , m_info(info)
{
    registerMetaTypes();
    m_activeSession = new XIMSSActiveSession(this);

    m_worker = BackgroundWorker::create();
    m_worker->start();

    m_managerThread.setObjectName(QStringLiteral("TransactionManagerThread"));
    m_transactionManager = new TransactionManager(info, m_worker, nullptr);
    m_transactionManager->moveToThread(&m_managerThread);
    connect(m_transactionManager, &TransactionManager::messageReceived, this, &XIMSSAgent::onIncomingMessage,
            Qt::DirectConnection);
    m_sendTimer.setInterval(SendInterval);
    connect(&m_sendTimer, &QTimer::timeout, m_transactionManager, &TransactionManager::sendMessages);
    m_managerThread.start();

    m_listenerThread.setObjectName(QStringLiteral("XIMSSListenerThread"));
    m_listener = new XIMSSListenManager(info, nullptr);
    m_listener->moveToThread(&m_listenerThread);
    connect(m_listener, &XIMSSListenManager::inMessageHandler, this, &XIMSSAgent::onIncomingMessage,
            Qt::DirectConnection);
    m_listenerDisconnected = connect(m_listener, &XIMSSListenManager::disconnected, this, &XIMSSAgent::onDisconnected);
    m_listenerThread.start();
}

XIMSSAgent::XIMSSAgent(const QSqlDatabase& db, QSharedPointer<XIMSSConnectionInfo> info, QObject* parent)
    : XIMSSAgent(info, parent)
{
    m_database = db;
    m_connectionManager = new ConnectionManager(db, info, nullptr);
    connect(m_connectionManager, &ConnectionManager::messageReceived, this, &XIMSSAgent::onIncomingMessage,
            Qt::DirectConnection);
    connect(m_connectionManager, &ConnectionManager::connected, this, &XIMSSAgent::onConnectionSuccess);
    connect(m_connectionManager, &ConnectionManager::restored, this, &XIMSSAgent::onRestoreSuccess);
    connect(m_connectionManager, &ConnectionManager::exception, this, &XIMSSAgent::connectionError);
    m_managerDisconnected =
        connect(m_transactionManager, &TransactionManager::disconnected, m_connectionManager, &ConnectionManager::start);
}

XIMSSAgent::~XIMSSAgent()
{
    m_sendTimer.stop();
    if (m_connectionManager) {
        m_connectionManager->stop();
        delete m_connectionManager;
    }
    // No job may run once the objects it reaches are gone: the worker ends first.
    delete m_worker;
    QMetaObject::invokeMethod(
        m_transactionManager, [this]() { delete m_transactionManager; }, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(m_listener, [this]() { delete m_listener; }, Qt::BlockingQueuedConnection);
    m_managerThread.quit();
    m_listenerThread.quit();
    m_managerThread.wait();
    m_listenerThread.wait();
}

Kestrune::Logger XIMSSAgent::logger() const
{
    // Asked afresh: the account's logger is named after the user once the session is known,
    // and worker jobs log from their own thread.
    return Kestrune::registerNetworkLogger(m_info);
}

void XIMSSAgent::prepareState()
{
    if (!m_connectionManager || !m_info) {
        return;
    }
    m_state = Connecting;
    m_connectionManager->setup(m_info);
    m_connectionManager->start();
}

void XIMSSAgent::prepareStateFirstAuth()
{
    if (!m_connectionManager || !m_info) {
        return;
    }
    m_state = Connecting;
    m_connectionManager->setup(m_info);
    m_info->setRemotePort(0);
    m_connectionManager->start();
}

void XIMSSAgent::setup(const QString& server, const QString& login, const QString& password, bool isMobile,
                       int remotePort)
{
    m_info = QSharedPointer<XIMSSConnectionInfo>::create();
    m_info->setAuthData(server, login, password, remotePort);
    m_info->setIsMobile(isMobile);
    prepareStateFirstAuth();
}

void XIMSSAgent::startTransaction(Transaction* transaction)
{
    m_transactionManager->start(transaction);
}

void XIMSSAgent::unlockSmime(const QString& password)
{
    startTransaction(new Kestrune::Mail::tran_SMIMEUnlock(password, this, [this](Transaction* transaction) {
        m_smimeUnlocked = transaction->isSuccess();
        if (m_smimeUnlocked)
            Q_EMIT smimeUnlockSuccess();
        else
            Q_EMIT smimeUnlockFail(TransactionErrorInfo(transaction));
        Q_EMIT smimeUnlockFinished();
    }));
}

bool XIMSSAgent::updateConnectionInfo()
{
    AgentConnectionDbProvider provider(m_database);
    if (!provider.update(m_info)) {
        KLOG_CRITICAL(logger(), "Failed to update session info: {}", provider.lastError().text());
        return false;
    }
    return true;
}

void XIMSSAgent::writeSession()
{
    // Only the session columns change, written on the thread that owns the connection.
    const auto info = m_info;
    const Kestrune::Logger log = logger();
    AccountsDbWriter::post(m_database, [info, log](const QSqlDatabase& db) {
        AgentConnectionDbProvider provider(db);
        if (!provider.updateSession(*info)) {
            KLOG_CRITICAL(log, "Failed to update session info: {}", provider.lastError().text());
        }
    });
}

void XIMSSAgent::connectEverything()
{
    const auto info = m_info;
    const QSqlDatabase db = m_database;
    QMetaObject::invokeMethod(
        m_transactionManager, [this, info, db]() { m_transactionManager->onConnect(info, db); },
        Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(
        m_listener, [this, info, db]() { m_listener->onConnect(info, db); }, Qt::BlockingQueuedConnection);
    m_sendTimer.start();
}

void XIMSSAgent::disconnectEverything()
{
    m_sendTimer.stop();
    QMetaObject::invokeMethod(m_transactionManager, &TransactionManager::onDisconnect, Qt::QueuedConnection);
    Q_EMIT disconnected();
}

void XIMSSAgent::checkSecondFactor()
{
    const XIMSS::X2Auth offer = m_info->sessionInfo().x2Auth();
    if (offer.isNull()) {
        m_state = Authorized;
        Q_EMIT authorized();
    } else {
        m_state = WaitingX2Auth;
        Q_EMIT needX2Auth(offer);
    }
}

void XIMSSAgent::onConnectionSuccess()
{
    KLOG_INFO(logger(), "Connected session success!");
    if (m_state != Connecting) {
        return;
    }
    writeSession();
    connectEverything();
    m_restored = false;
    Q_EMIT connected();
    checkSecondFactor();
    m_activeSession->set(m_info);
}

void XIMSSAgent::onRestoreSuccess()
{
    KLOG_INFO(logger(), "Restore session success!");
    if (m_state != Connecting) {
        return;
    }
    connectEverything();
    m_restored = true;
    Q_EMIT reconnected();

    tran_ReadSession read(nullptr, {});
    TransactionLauncher::startBlocking(&read, m_info, m_database);
    if (!read.isSuccess()) {
        KLOG_CRITICAL(logger(), "Failed to get session info: {}", TransactionErrorInfo(&read));
        m_state = Authorized;
        m_listener->onDisconnect();
        onDisconnected();
        return;
    }
    XIMSS::XIMSSSessionInfo session = read.sessionInfo();
    if (session.sessionId().isEmpty()) {
        session.setSessionId(m_info->getSessionId());
    }
    m_info->setSessionInfo(session);
    writeSession();
    checkSecondFactor();
    m_activeSession->set(m_info);
}

void XIMSSAgent::onDisconnected()
{
    if (m_state != WaitingX2Auth && m_state != Authorized) {
        KLOG_WARNING(logger(), "Don`t reconnected from state {}", int(m_state));
        return;
    }
    m_state = Connecting;
    disconnectEverything();
}

void XIMSSAgent::x2AuthComplete()
{
    m_state = Authorized;
    Q_EMIT authorized();
}

void XIMSSAgent::exit()
{
    if (m_state == Exiting) {
        return;
    }
    disconnect(m_listenerDisconnected);
    disconnect(m_managerDisconnected);
    m_listener->onDisconnect();
    if (m_state == Authorized) {
        // The orderly disconnect still sends the queued high-priority requests; the session
        // is ended once the transaction manager has stopped.
        m_state = Exiting;
        m_managerDisconnected =
            connect(m_transactionManager, &TransactionManager::disconnected, this, &XIMSSAgent::finishExit);
        disconnectEverything();
        return;
    }
    disconnectEverything();
    if (m_connectionManager) {
        m_connectionManager->stop();
    }
    m_state = Exited;
    Q_EMIT readyExit();
}

void XIMSSAgent::finishExit()
{
    disconnect(m_managerDisconnected);
    tran_Bye bye(nullptr, {});
    TransactionLauncher::startBlocking(&bye, m_info, m_database);
    if (!bye.isSuccess()) {
        KLOG_CRITICAL(logger(), "Failed to finish session '{}': {}", XimssUtils::shortSessionId(m_info->getSessionId()),
                      TransactionErrorInfo(&bye));
    }
    if (m_connectionManager) {
        m_connectionManager->stop();
    }
    m_state = Exited;
    Q_EMIT readyExit();
}

void XIMSSAgent::onIncomingMessage(QSharedPointer<InMessageBase> message)
{
    if (!message) {
        return;
    }
    m_worker->run([this, message]() { handleMessage(message); });
}

void XIMSSAgent::handleMessage(const QSharedPointer<InMessageBase>& message)
{
    if (!m_transactionManager) {
        return;
    }
    if (Transaction* transaction = m_transactionManager->get(message->id())) {
        transaction->processInMessage(message);
        return;
    }
    if (const auto* session = dynamic_cast<const InMsg_Session*>(message.data())) {
        KLOG_DEBUG(logger(), "Session information:\n{}", session->sessionInfo().toQString());
        m_info->setSessionInfo(session->sessionInfo());
        writeSession();
    } else if (dynamic_cast<const InMsg_x2AuthCompleted*>(message.data())) {
        Q_EMIT asyncAuthorized();
    }
    if (const auto* alertMessage = dynamic_cast<const InMsg_Alert*>(message.data())) {
        Q_EMIT alert(alertMessage->alert());
        return;
    }
    KLOG_INFO(logger(), "Received message: {}", message->printableName());
    Q_EMIT unprocessedMessage(message);
}

} // namespace Kestrune::Environment
