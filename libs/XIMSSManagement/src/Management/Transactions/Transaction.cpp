#include "Transactions/Transaction.h"

#include "LibAssertion/ArgumentWarning.h"
#include "Transactions/CommonInMessages.h"
#include "Transactions/TransactionLogForm.h"

#include <QDebug>

#include <typeinfo>

namespace {
constexpr qint64 kTransactionLifetimeMs = 60000;
}

Transaction::Transaction(Priority priority, QObject* receiver, FinishCallback finish, OutMessageBase* request)
    : m_priority(priority)
    , m_request(request)
    , m_endTime(getTransactionEndTime(kTransactionLifetimeMs))
    , m_receiver(receiver)
    , m_finish(std::move(finish))
{
}

Transaction::Transaction(OutMessageBase* request)
    : Transaction(Normal, nullptr, FinishCallback(), request)
{
}

Transaction::Transaction(QObject* receiver, FinishCallback finish, OutMessageBase* request)
    : Transaction(Normal, receiver, std::move(finish), request)
{
}

Transaction::Transaction(Priority priority, OutMessageBase* request)
    : Transaction(priority, nullptr, FinishCallback(), request)
{
}

Transaction::~Transaction()
{
    delete m_request;
}

QString Transaction::toQString(Priority priority)
{
    const QLatin1String text = priorityText(priority);
    return text.isEmpty() ? QString() : QString(text);
}

QLatin1String Transaction::priorityText(Priority priority)
{
    switch (priority) {
    case Low:
        return QLatin1String("Priority::Low");
    case Normal:
        return QLatin1String("Priority::Normal");
    case High:
        return QLatin1String("Priority::High");
    }
    return QLatin1String();
}

QDateTime Transaction::getTransactionEndTime(qint64 msecs)
{
    // In UTC: every request is made with one, and each reading of the local time costs a look
    // at the system's time-zone file. Comparisons of date-times compare instants.
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() + msecs, Qt::UTC);
}

bool Transaction::isExpiried() const
{
    return m_endTime < QDateTime::currentDateTimeUtc();
}

QString Transaction::outMessageId() const
{
    return m_request ? m_request->id() : QString();
}

QString Transaction::outMessageName() const
{
    return m_request ? m_request->name() : QString();
}

QString Transaction::outMessageText() const
{
    return m_request ? m_request->toString() : QString();
}

QString Transaction::toQString() const
{
    QString text;
    writeTransactionLogForm(*this, [&text](const auto& part) { text += part; });
    return text;
}

bool Transaction::checkFinishReceiver() const
{
    return !m_receiver.isNull();
}

void Transaction::cancel()
{
    setResponseCode(499);
}

void Transaction::clearError()
{
    setResponseCode(0);
    // Empty but not null, as before; shared, so that a start makes no string.
    static const QString empty = QLatin1String("");
    m_responseText = empty;
}

void Transaction::breakTransaction(int code, const QString& text)
{
    setResponseCode(code);
    m_responseText = text;
    completeTransaction();
}

void Transaction::breakCanceled()
{
    breakTransaction(499, QStringLiteral("Stopped transaction"));
}

void Transaction::setFinishCallback(FinishCallback callback)
{
    m_finish = std::move(callback);
}

void Transaction::setFinalCallback(Badge<TransactionManager>, FinishCallback callback)
{
    m_final = std::move(callback);
}

void Transaction::setMessageCallbackOverride(MessageCallback callback)
{
    m_messageCallback = std::move(callback);
}

void Transaction::processInMessage(QSharedPointer<InMessageBase> message)
{
    if (message.isNull()) {
        LibAssertion::warnInputArgument(QStringLiteral("message"), "' is null!");
        return;
    }
    // The response class is final: its exact type is what a dynamic_cast would look for, and
    // comparing the type costs less than walking the class hierarchy for every answer.
    if (typeid(*message) == typeid(InMsg_Response)) {
        const auto* response = static_cast<const InMsg_Response*>(message.data());
        setResponseCode(response->getResponseCode());
        m_responseText = response->getResponseText();
        completeTransaction();
        return;
    }
    if (m_messageCallback) {
        m_messageCallback(message);
        return;
    }
    processInMessageCore(message);
}

void Transaction::completeTransaction()
{
    onFinished();
    if (m_finish && checkFinishReceiver()) {
        m_finish(this);
    }
    if (m_final) {
        // The final callback deletes this transaction: it is taken out to run (a transaction
        // completes once), and nothing is touched afterwards.
        const FinishCallback finalCallback = std::move(m_final);
        finalCallback(this);
    }
}

void Transaction::processInMessageCore(QSharedPointer<InMessageBase> /*message*/)
{
}

void Transaction::onFinished()
{
}
