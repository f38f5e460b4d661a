#include "Agent/Modules/Contacts/RosterManager.h"

#include "Agent/XIMSSAgent.h"
#include "Transactions/PresenceMessages.h"

#include <QDebug>

RosterManager::RosterManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
}

void RosterManager::acceptFriendRequest(QSharedPointer<Peer> peer)
{
    answerRequest(peer, tran_RosterSet::SubBoth);
}

void RosterManager::declineFriendRequest(QSharedPointer<Peer> peer)
{
    answerRequest(peer, tran_RosterSet::Unsubscribed);
}

void RosterManager::answerRequest(const QSharedPointer<Peer>& peer, int subscription)
{
    if (!peer) {
        qWarning().noquote() << QStringLiteral("Input argument 'peer' equal nullptr!");
        return;
    }
    if (peer->getPeer().isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument 'peer' is empty!");
        return;
    }
    QMutexLocker locker(&m_mutex);
    if (!m_agent) {
        qWarning().noquote() << QStringLiteral("Invalid pointer to XIMSSAgent");
        return;
    }
    const QString address = peer->getPeer();
    m_agent->startTransaction(new tran_RosterSet(
        peer, tran_RosterSet::Subscription(subscription), QString(), this, [address](Transaction* transaction) {
            if (!transaction->isSuccess()) {
                qWarning().noquote()
                    << QStringLiteral("Roster change for '%1' failed: %2").arg(address, transaction->responseText());
            }
        }));
}
