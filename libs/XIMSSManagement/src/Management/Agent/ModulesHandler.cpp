/*
 * Runs two requests side by side, the account status as an agent transaction and the chat
 * service's availability as a request of its own, and joins their results. Each completion stores
 * its part under the mutex, raises its own done flag and calls checkIfFinished(). The call that
 * finds both flags set lowers m_running and goes on to the signals, so the closing steps happen
 * once per run. Only a failed status makes the run an error; a failed chat request is logged. The
 * getters take the same mutex, so they may be called while a run is under way.
 */
#include "Agent/ModulesHandler.h"

#include "Agent/MessengerInfo.h"
#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/AccountStatusMessages.h"

#include <LibAssertion/Assert.h>

#include <QMutexLocker>

TransactionErrorInfo MessengerErrorToTransactionError(const ChatV2::MessengerInfo& info)
{
    if (!info.hasError()) {
        return {};
    }
    const auto error = info.error();
    // The type is tested together with the code because the two kinds of error number separately:
    // 404 is dropped only as an HTTP status and 403 only as the service's own code. An HTTP 403 is
    // therefore still returned as an error.
    if ((error.type == IHttpApi::ErrorType::Http && error.code == 404)
        || (error.type == IHttpApi::ErrorType::Messenger && error.code == 403)) {
        return {};
    }
    return TransactionErrorInfo(error.code, error.text, QStringLiteral("getMessengerInfo"));
}

ModulesHandler::ModulesHandler(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<XIMSSConnectionInfo> info, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_info(info)
{
}

// Uses the record given at construction once the agent is gone; m_agent is a QPointer and becomes
// null by itself.
Kestrune::Logger ModulesHandler::logger() const
{
    return Kestrune::LoggerRegistry::instance()->registerNetworkLogger(m_agent ? m_agent->getConnectionInfo() : m_info);
}

// A call during a run is dropped, not queued, since both runs would share the same flags.
void ModulesHandler::start()
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_running) {
            KLOG_INFO(logger(), "Already running...");
            return;
        }
        // Reset under the same lock and before either request exists, so that a quick completion
        // cannot be wiped out. The values read last time stay readable until new ones replace
        // them.
        m_running = true;
        m_statusDone = false;
        m_chatDone = false;
        m_error = false;
        m_errorInfo = TransactionErrorInfo();
    }
    if (!m_agent) {
        return;
    }
    KLOG_INFO(logger(), "Reading account status...");
    m_agent->startTransaction(new tran_ReadStatus(this, [this](Transaction* t) { onTranFinished(t); }));

    KLOG_INFO(logger(), "Checking if ChatsV2 is available...");
    const auto record = m_agent->getConnectionInfo();
    auto* request = new ChatV2::MessengerInfo(record ? *record : XIMSSConnectionInfo(), this);
    connect(request, &ChatV2::MessengerInfo::finished, this, &ModulesHandler::onChatV2InfoReceived);
    // The run waits for this request too, so the limit of 30000 ms (30 seconds) also bounds how
    // long a silent chat service can hold back the modules.
    request->setTimeout(std::chrono::milliseconds(30000));
    request->start();
}

// On failure the values of the last successful read stay and only the error is recorded.
// m_statusDone is set either way, so a failed status still lets the run end.
void ModulesHandler::onTranFinished(Transaction* transaction)
{
    auto* status = dynamic_cast<tran_ReadStatus*>(transaction);
    if (!status) {
        LIB_ASSERT(status, "This method must not be called directly");
        return;
    }
    {
        QMutexLocker locker(&m_mutex);
        if (status->isSuccess()) {
            m_modules = status->modules().modules();
            m_options = status->options().options();
            m_rulesAllowed = status->rulesAllowed();
            m_maxPostponeDelay = status->maxPostponeDelay();
            m_pwdAllowed = status->pwdAllowed();
            m_hasPasswordRecovery = status->hasPasswordRecovery();
        } else {
            m_error = true;
            m_errorInfo = TransactionErrorInfo(transaction);
            KLOG_WARNING(logger(), "'readStatus' failed: {}", m_errorInfo.toQString());
        }
        m_statusDone = true;
    }
    // Called after the lock is released: checkIfFinished() locks m_mutex itself, and the mutex is
    // not recursive.
    checkIfFinished();
}

void ModulesHandler::onChatV2InfoReceived()
{
    // sender() is set only while a signal is being delivered, so a plain call ends in the
    // assertion branch.
    auto* request = qobject_cast<ChatV2::MessengerInfo*>(sender());
    if (!request) {
        LIB_ASSERT(request, "This method must not be called directly");
        return;
    }
    {
        QMutexLocker locker(&m_mutex);
        m_chatsAvailable = request->chatsAvailable();
        m_chatsTaskName = request->taskName();
    }
    if (request->chatsAvailable()) {
        KLOG_INFO(logger(), "ChatV2 (Backend): {}",
            QStringLiteral("is available with task name \"%1\"!").arg(request->taskName()));
    } else {
        KLOG_INFO(logger(), "ChatV2 (Backend): {}", QStringLiteral("is not available!"));
    }
    const TransactionErrorInfo failure = MessengerErrorToTransactionError(*request);
    if (!failure.isEmpty()) {
        KLOG_WARNING(logger(), "'getMessengerInfo' failed: {}", failure.toQString());
    }
    // The request is the sender of the signal being handled, so its deletion is left to the event
    // loop.
    request->deleteLater();
    {
        QMutexLocker locker(&m_mutex);
        // Raised only after the availability is stored; otherwise a status ending on the worker in
        // between could finish the run with the previous run's m_chatsAvailable.
        m_chatDone = true;
    }
    checkIfFinished();
}

// Both completions come here, possibly at once on two threads. If the status ends first,
// m_chatDone is still false and the call returns; the chat request's call then finds both flags
// set and goes on. A further caller stops at m_running.
void ModulesHandler::checkIfFinished()
{
    bool failed = false;
    TransactionErrorInfo errorInfo;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_statusDone || !m_chatDone || !m_running) {
            return;
        }
        m_running = false;
        if (!m_chatsAvailable) {
            m_modules &= ~AgentModules::Modules(AgentModules::Module::ChatsV2);
        }
        // Copied out so that the signals are emitted without the lock: a directly connected slot
        // may call a getter, which locks the same mutex.
        failed = m_error;
        errorInfo = m_errorInfo;
    }
    // The modules are read at every sign-in: a read a broken connection cut (the server gone
    // under it) is made again after the next one, and is no failure to tell. Before, it was told.
    if (failed && !errorInfo.isCutByTheConnection()) {
        Q_EMIT error(NotificationError(tr("Failed to get modules"), errorInfo));
    }
    // Comes after a failure as well. isError() stays true even for a cut read that was not told,
    // and XIMSSAgent::onModulesRead() relies on that to keep the modules it had.
    Q_EMIT finished();
}

// The returned copy is built before the locker is destroyed, so it is made entirely under the
// lock.
#define MODULES_HANDLER_GETTER(Type, name, member)                                                                     \
    Type ModulesHandler::name() const                                                                                  \
    {                                                                                                                  \
        QMutexLocker locker(&m_mutex);                                                                                 \
        return member;                                                                                                 \
    }

MODULES_HANDLER_GETTER(AgentModules::Modules, modules, m_modules)
MODULES_HANDLER_GETTER(AgentOptions::Options, options, m_options)
MODULES_HANDLER_GETTER(QString, rulesAllowed, m_rulesAllowed)
MODULES_HANDLER_GETTER(qint64, maxPostponeDelay, m_maxPostponeDelay)
MODULES_HANDLER_GETTER(QString, pwdAllowed, m_pwdAllowed)
MODULES_HANDLER_GETTER(QString, chatsTaskName, m_chatsTaskName)
MODULES_HANDLER_GETTER(bool, isError, m_error)
MODULES_HANDLER_GETTER(bool, hasPasswordRecovery, m_hasPasswordRecovery)

#undef MODULES_HANDLER_GETTER
