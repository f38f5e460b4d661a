#include "ChatV2/Commands/NetworkCommandBase.h"

#include "Agent/Connection/TransactionLauncher.h"
#include "Agent/XIMSSAgent.h"
#include "ChatV2/Commands/TaskSendEvent.h"
#include "ChatV2/JsonHelpers.h"
#include "Logging/Logger.h"
#include "Logging/LoggerRegistry.h"

#include <LibAssertion/Assert.h>

#include <QDateTime>
#include <QPointer>

#include <atomic>

namespace ChatV2 {

NetworkCommandBase::NetworkCommandBase(
    Kestrune::Environment::XIMSSAgent* agent, const QString& taskRef, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_taskRef(taskRef)
    , m_sequence(nextId())
    , m_id(QString::number(m_sequence))
{
}

NetworkCommandBase::~NetworkCommandBase() = default;

qint64 NetworkCommandBase::nextId() const
{
    // Ids of one run rise by one a command; a later run starts above them unless the earlier
    // one sent more than a command a microsecond over its whole life.
    static std::atomic<qint64> counter { QDateTime::currentMSecsSinceEpoch() * 1000 };
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

QJsonObject NetworkCommandBase::toQJsonObject() const
{
    return body().toJsonObject();
}

QString NetworkCommandBase::jsonText() const
{
    QCborMap json = body();
    json.insert(QStringLiteral("id"), m_id);
    return QString::fromUtf8(JsonHelpers::toCompactJson(json));
}

Transaction* NetworkCommandBase::prepareTransaction(bool withCallback)
{
    Transaction::FinishCallback callback;
    if (withCallback) {
        // The transaction calls back only while its receiver, this command, exists.
        callback = [this](Transaction* transaction) { onFinished(transaction); };
    }
    auto* request = new tran_TaskSendEvent::OutMsg_TaskSendEvent(
        QStringLiteral("taskSendEvent"), m_taskRef, eventName(), jsonText());
    return new TaskSendEvent(this, std::move(callback), request);
}

void NetworkCommandBase::exec(bool separateConnection)
{
    m_errorCode = 0;
    m_errorText.clear();
    LIB_ASSERT(m_agent != nullptr, "Agent must be set before calling this method!");
    if (m_agent == nullptr) {
        return;
    }
    Transaction* transaction = prepareTransaction(true);
    if (!separateConnection) {
        m_agent->startTransaction(transaction);
        return;
    }
    auto* launcher = new TransactionLauncher(m_agent->getConnectionInfo(), m_agent->database(), nullptr);
    // The launcher never owns its transaction, and it signals every message of the reply: both
    // go once the transaction has completed (its completion ran before that signal).
    auto* own = static_cast<TaskSendEvent*>(transaction);
    connect(launcher, &TransactionLauncher::finished, launcher, [launcher, own]() {
        if (!own->isCompleted()) {
            return;
        }
        disconnect(launcher, &TransactionLauncher::finished, launcher, nullptr);
        launcher->deleteLater();
        delete own;
    });
    launcher->start(transaction);
}

void NetworkCommandBase::onFinished(Transaction* transaction)
{
    if (transaction == nullptr || dynamic_cast<TaskSendEvent*>(transaction) == nullptr) {
        return;
    }
    if (!transaction->isSuccess()) {
        m_errorCode = transaction->responseCode();
        m_errorText = transaction->responseText();
        const QString userName = m_agent != nullptr && m_agent->getConnectionInfo()
            ? m_agent->getConnectionInfo()->getUserName()
            : QString();
        const Kestrune::Logger logger
            = Kestrune::LoggerRegistry::instance()->namedOrDefault(QStringLiteral("network-%1").arg(userName));
        const OutMessageBase* request = transaction->outMessage();
        KLOG_INFO(logger, "Command {} has failed with error {}/{}",
            request != nullptr ? request->printableName().toStdString() : std::string(), m_errorCode,
            m_errorText.toStdString());
    }
    Q_EMIT finished();
}

} // namespace ChatV2
