#pragma once

// Stand-in of a contact group of an address book: a Peer with its members in group order.
// The contact-records subsystem replaces it.

#include "Contacts/Peer.h"

#include <QList>
#include <QSharedPointer>

class AddressGroupPeer : public Peer
{
public:
    using Peer::Peer;
    QList<QSharedPointer<Peer>> members() const { return m_members; }
    void setMembers(const QList<QSharedPointer<Peer>>& members) { m_members = members; }

private:
    QList<QSharedPointer<Peer>> m_members;
};
