#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesValidator.h"

#include "Agent/XIMSSAgent.h"
#include "Transactions/CliRequests.h"
#include "Transactions/CliVerifyAccountIdentity.h"

#include <QtCore/QDebug>

using Kestrune::Mail::Address;

namespace {

bool refusedAsSender(const Transaction* transaction)
{
    return transaction->responseCode() == 500
        && (transaction->responseText() == QLatin1String("not allowed From: address")
            || transaction->responseText() == QLatin1String("not allowed From: name"));
}

} // namespace

IdentitiesValidator::IdentitiesValidator(
    Kestrune::Environment::XIMSSAgent* agent, const QVector<Address>& addresses, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_addresses(addresses)
{
}

void IdentitiesValidator::exec()
{
    QMutexLocker locker(&m_mutex);
    m_pending.clear();
    m_valid.clear();
    m_invalid.clear();
    // Offline the server cannot be asked: as with a connection lost during the check, the
    // addresses go through (the server checks the sender again when mail is sent).
    if (!m_agent || m_agent->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        qInfo() << "No connection: identities are not verified";
        m_valid = m_addresses;
        QMetaObject::invokeMethod(
            this, [this] { finishWhenDone(); }, Qt::QueuedConnection);
        return;
    }
    QVector<Transaction*> started;
    for (const Address& address : qAsConst(m_addresses)) {
        auto command = QSharedPointer<CliVerifyAccountIdentity>::create(m_agent->peer(), address);
        if (!command->isSendable()) {
            qWarning().noquote() << "Identity with a control character is not sent:" << address.getPeer();
            m_invalid << address;
            continue;
        }
        auto* transaction = new tran_CliExecute(command, this, [this](Transaction* done) { onCompleted(done); });
        m_pending << transaction;
        started << transaction;
    }
    if (m_pending.isEmpty()) {
        finishWhenDone();
        return;
    }
    for (Transaction* transaction : qAsConst(started))
        m_agent->startTransaction(transaction);
}

void IdentitiesValidator::onCompleted(Transaction* transaction)
{
    const auto* execute = dynamic_cast<const tran_CliExecute*>(transaction);
    const auto command = execute ? execute->command().dynamicCast<CliVerifyAccountIdentity>()
                                 : QSharedPointer<CliVerifyAccountIdentity>();
    if (!command) {
        QMetaObject::invokeMethod(this, &IdentitiesValidator::finished, Qt::QueuedConnection);
        return;
    }
    // The reply is sorted on the validator's own thread, so that its signals reach the tab
    // there; the transaction itself is not touched after this call.
    const Address address = command->identity();
    const bool success = transaction->isSuccess();
    const bool refused = refusedAsSender(transaction);
    QMetaObject::invokeMethod(
        this,
        [this, transaction, address, success, refused] {
            QMutexLocker locker(&m_mutex);
            if (success) {
                qInfo().noquote() << "Set new identity " << address.toString() << " success!";
                m_valid << address;
            } else if (refused) {
                qWarning().noquote() << "Set new identity " << address.toString() << " failed!";
                m_invalid << address;
            } else {
                m_valid << address;
            }
            if (!m_pending.removeOne(transaction))
                qWarning() << "Transaction remove failed!";
            if (m_pending.isEmpty())
                finishWhenDone();
        },
        Qt::QueuedConnection);
}

void IdentitiesValidator::finishWhenDone()
{
    if (!m_valid.isEmpty())
        Q_EMIT validIdentities(m_valid);
    if (!m_invalid.isEmpty())
        Q_EMIT invalidIdentities(m_invalid);
    Q_EMIT finished();
}
