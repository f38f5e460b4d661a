#include "Types/Contacts/Peer.h"

Peer::Peer(const QString& peer, const QString& name)
    : m_peer(peer)
    , m_displayName(name.isEmpty() ? peer : name)
{
}

Peer::~Peer() = default;
