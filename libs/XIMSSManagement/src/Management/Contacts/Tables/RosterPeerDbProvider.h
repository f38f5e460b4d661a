#pragma once

// Table "RosterBook": the members of the instant-messaging roster. "SubStatus" holds the
// member's presence status (not its subscription state).

#include "Contacts/Tables/BasePeerDbProvider.h"
#include "Types/Contacts/RosterPeer.h"

class RosterPeerDbProvider : public BasePeerDbProvider<RosterPeer>
{
public:
    explicit RosterPeerDbProvider(const QSqlDatabase& database);
};
