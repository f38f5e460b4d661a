#pragma once

// Table "Profile": the account owner's own card, one row per own address (unique "Peer";
// written by insert-or-replace and insert-or-update).

#include "Database/DbProvider.h"
#include "Types/Contacts/Profile.h"

class ProfileDbProvider : public DbProvider<Profile>
{
public:
    explicit ProfileDbProvider(const QSqlDatabase& database);
};
