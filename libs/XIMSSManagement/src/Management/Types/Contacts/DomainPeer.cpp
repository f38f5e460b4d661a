/*
 * Constructs domain entries and compares them through shared pointers that may be null.
 */
#include "Types/Contacts/DomainPeer.h"

DomainPeer::DomainPeer(const QString& peer, const QString& displayName)
    : ExtendedPeer(peer, displayName)
{
}

bool DomainPeer::equal(const QSharedPointer<DomainPeer>& a, const QSharedPointer<DomainPeer>& b)
{
    // Two null pointers are equal; a null and a record are not.
    if (!a || !b) {
        return a == b;
    }
    return a->equal(*b);
}
