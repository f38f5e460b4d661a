/*
 * Chooses the text that names a call's peer. The overload taking a peer gathers the candidate
 * names for its address; the one taking strings ranks them.
 */
#include "CallsGui/Window/CallerCaption.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Calls/CallManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Types/Contacts/Peer.h"
#include "Utils/StringUtils.h"

namespace Calls {

QString callerCaption(
    const QString& ownName, const QString& historyName, const QString& contactName, const QString& address)
{
    for (const QString& name : { ownName, historyName }) {
        // Tested and returned in the same simplified form, so stray blanks or line breaks never
        // reach the caption.
        if (Peer::isKnownName(name.simplified(), address)) {
            return name.simplified();
        }
    }
    return Peer::caption(QString(), contactName, address);
}

QString callerCaption(const QSharedPointer<Peer>& peer)
{
    if (!peer) {
        return QString();
    }
    const QString address = peer->getPeer();
    const ContactsManager* contacts = AgentManager::instance()->getContactsManager();
    // Without a manager or an address there is no lookup: the name stays empty and the next source
    // decides.
    const QSharedPointer<Peer> record
        = contacts && !address.isEmpty() ? contacts->findPeer(address) : QSharedPointer<Peer>();
    const CallManager* calls = AgentManager::instance()->getCallManager();
    const QString history = calls && !address.isEmpty() ? calls->nameInHistory(address) : QString();
    return IsolatedName(
        callerCaption(peer->getDisplayName(), history, record ? record->getDisplayName() : QString(), address));
}

} // namespace Calls
