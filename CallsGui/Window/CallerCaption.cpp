#include "CallsGui/Window/CallerCaption.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Types/Contacts/Peer.h"
#include "Utils/StringUtils.h"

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
    // Without a name of the call's own (a number dialled, a call from an address typed), the
    // name the call log gives the address, as the history lists the person.
    QString own
        = peer->getDisplayName().compare(address, Qt::CaseInsensitive) == 0 ? QString() : peer->getDisplayName();
    if (own.trimmed().isEmpty() && !address.isEmpty()) {
        if (const CallManager* calls = AgentManager::instance()->getCallManager()) {
            own = calls->nameInHistory(address);
        }
    }
    return IsolatedName(Peer::caption(own, record ? record->getDisplayName() : QString(), address));
}

} // namespace Calls
