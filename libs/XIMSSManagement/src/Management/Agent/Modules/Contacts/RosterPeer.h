#pragma once

// Stand-in of a roster entry's contact record; the contact-records subsystem replaces it.

#include "Types/Contacts/Peer.h"

#include <QMetaType>
#include <QSharedPointer>

/// The contact record of an entry of the account's instant-messaging roster.
class RosterPeer : public Peer
{
public:
    using Peer::Peer;
};

Q_DECLARE_METATYPE(QSharedPointer<RosterPeer>)
