#pragma once

// The account owner's own card.

#include "Types/Contacts/ExtendedPeer.h"

class Profile : public ExtendedPeer
{
public:
    using ExtendedPeer::ExtendedPeer;
};

Q_DECLARE_METATYPE(QSharedPointer<Profile>)
