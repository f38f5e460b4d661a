/*
 * Turns the outcome of login transactions into signals. startAuth, sendSecret and resetSession
 * each hand a transaction to the agent, and all of them finish in onInternalTransactionFinished,
 * which tells them apart by their dynamic type. The attempt counter is the only state that
 * changes; it limits sendSecret and falls when a completion fails.
 */
#include "Agent/XIMSSX2AuthManager.h"

#include "Agent/XIMSSAgent.h"
#include "LibAssertion/ArgumentWarning.h"
#include "LibAssertion/Assert.h"
#include "Transactions/SessionRequests.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Transactions/TwoFactorRequests.h"
#include "Types/Agent/ArgumentGuard.h"

#include <QDebug>

namespace XIMSS {

X2AuthManager::X2AuthManager(Kestrune::Environment::XIMSSAgent* agent, const X2Auth& x2Auth, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , _x2Auth(x2Auth)
{
    // Success reaches the forms and the agent on either road: a completed code, or the
    // server's own report that the second factor was completed.
    connect(m_agent, &Kestrune::Environment::XIMSSAgent::asyncAuthorized, this, &X2AuthManager::authorized);
    connect(this, &X2AuthManager::authorized, m_agent, &Kestrune::Environment::XIMSSAgent::x2AuthComplete);
}

void X2AuthManager::startAuth(const QString& type, int addressIndex)
{
    if (type.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("type"), "' is empty!");
        return;
    }
    LibAssertion::Assert(!_x2Auth.isNull(), "!_x2Auth.isNull()", LIBASSERTION_LOCATION);
    m_agent->startTransaction(new tran_x2AuthStart(
        addressIndex, type, this, [this](Transaction* transaction) { onInternalTransactionFinished(transaction); }));
}

void X2AuthManager::sendSecret(const QString& secret)
{
    // The counter falls when a failure comes back, not when a code is sent. After five failures it
    // has gone from 5 to 0, and further calls only log; nothing in this class raises it again.
    if (m_attemptsLeft.load() <= 0) {
        qWarning() << "Attempting to complete X2A with 0 attempts remaining...";
        return;
    }
    m_agent->startTransaction(new tran_x2AuthComplete(
        secret, this, [this](Transaction* transaction) { onInternalTransactionFinished(transaction); }));
}

// Success raises no signal; a failure is reported through serverError.
void X2AuthManager::resetSession()
{
    m_agent->startTransaction(
        new tran_Bye(this, [this](Transaction* transaction) { onInternalTransactionFinished(transaction); }));
}

void X2AuthManager::onInternalTransactionFinished(Transaction* transaction)
{
    if (!transaction) {
        return;
    }
    if (auto* start = dynamic_cast<tran_x2AuthStart*>(transaction)) {
        if (start->isSuccess()) {
            if (start->isUser()) {
                Q_EMIT needSecret(start->type(), start->addressIndex());
            } else {
                // No code is needed from the user, so an empty one is submitted at once. Its
                // failure costs an attempt like any other: the first one emits incorrectSecret(4).
                sendSecret(QString());
            }
            return;
        }
    } else if (dynamic_cast<tran_x2AuthComplete*>(transaction)) {
        if (transaction->isSuccess()) {
            Q_EMIT authorized();
        } else {
            // Every failed completion counts as a wrong code, whatever its cause.
            Q_EMIT incorrectSecret(--m_attemptsLeft);
        }
        return;
    } else if (transaction->isSuccess()) {
        return;
    }
    // Reached by a failed start and by other failed requests, such as the one from resetSession. A
    // failed completion has already returned, so it raises incorrectSecret and not serverError as
    // well.
    const QString text = TransactionErrorInfo(transaction).toQString();
    qCritical().noquote() << text;
    Q_EMIT serverError(text);
}

} // namespace XIMSS
