#pragma once

// Stand-in of a contact group of an address book: a Peer with its members in group order.
// The contact-records subsystem replaces it.

#include "Types/Contacts/UniquePeer.h"

#include <QList>
#include <QSharedPointer>

class AddressGroupPeer : public UniquePeer
{
public:
    using UniquePeer::UniquePeer;
    QList<QSharedPointer<Peer>> members() const { return m_members; }
    void setMembers(const QList<QSharedPointer<Peer>>& members) { m_members = members; }
    void addMember(const QSharedPointer<Peer>& member) { m_members.append(member); }

private:
    QList<QSharedPointer<Peer>> m_members;
};
