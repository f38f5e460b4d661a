/*
 * Sets up and compares the stored identity of a record.
 */
#include "Types/Contacts/UniquePeer.h"

UniquePeer::UniquePeer(const QString& peer, const QString& displayName)
    : Peer(peer, displayName)
{
    // The function-local static runs the registration once, however many records are created.
    static const int stateType
        = qRegisterMetaType<Kestrune::Environment::ObjectState>("Kestrune::Environment::ObjectState");
    Q_UNUSED(stateType)
}

bool UniquePeer::equal(const UniquePeer& other) const
{
    return Peer::equal(other) && _iid == other._iid && _uid == other._uid && _size == other._size
        && _state == other._state;
}
