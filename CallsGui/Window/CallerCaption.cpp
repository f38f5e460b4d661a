#include "CallsGui/Window/CallerCaption.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Types/Contacts/Peer.h"

namespace Calls {

QString callerCaption(const QSharedPointer<Peer>& peer)
{
    if (!peer) {
        return QString();
    }
    const QString address = peer->getPeer();
    const ContactsManager* contacts = AgentManager::instance()->getContactsManager();
    const QSharedPointer<Peer> record
        = contacts && !address.isEmpty() ? contacts->findPeer(address) : QSharedPointer<Peer>();
    // A peer made from a contact record carries the record's name: it is no name of the peer's own.
    const QString own
        = record && record->getDisplayName() == peer->getDisplayName() ? QString() : peer->getDisplayName();
    return Peer::caption(own, record ? record->getDisplayName() : QString(), address);
}

} // namespace Calls
