#include "Agent/Modules/Contacts/ContactsManager.h"

#include "Transactions/PresenceMessages.h"

#include <QDebug>

bool ContactsManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    const auto presence = message.dynamicCast<InMsg_Presence>();
    if (!presence || !presence->isSubscribe()) {
        return false;
    }
    const QString peer = presence->peer();
    if (peer.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument 'peer' is empty!");
        return true;
    }
    const auto rosterPeer = findPeer(peer, Roster).dynamicCast<RosterPeer>();
    Q_EMIT subscribeRequestBy(rosterPeer, peer);
    return true;
}
