#pragma once

// Stand-in of the address-book contact (see Contacts/Peer.h).

#include "Contacts/Peer.h"

/// A contact of an address book.
class AddressPeer : public Peer
{
public:
    using Peer::Peer;
};
