#include "Types/Contacts/ContactPeerItem.h"

#include "Types/Contacts/AddressGroupPeer.h"

ContactPeerItem::ContactPeerItem(QSharedPointer<Peer> peer, PeerType type, const QString& folderName)
    : m_peer(std::move(peer))
    , m_type(type)
    , m_folderName(folderName)
{
    if (const auto group = m_peer.dynamicCast<AddressGroupPeer>()) {
        for (const QSharedPointer<Peer>& member : group->members())
            if (member)
                m_children.append(ChildEntryPeerItem(member->getDisplayName(), member->getPeer(), false));
    } else if (const auto card = m_peer.dynamicCast<ExtendedPeer>()) {
        const QVector<ExtendedEMail> emails = card->getEmailsList();
        if (emails.size() > 1)
            for (const ExtendedEMail& email : emails)
                m_children.append(ChildEntryPeerItem(card->getDisplayName(), email.getValue(), true, email.type()));
    }
}

int ContactPeerItem::iid() const
{
    const auto stored = m_peer.dynamicCast<UniquePeer>();
    return stored ? stored->iid() : 0;
}
