#pragma once

// The view "v_DistinctFullBook": every distinct pair of address and display name of all the
// books, the further e-mail addresses of the cards included (each with the card's name).

#include "Database/DbProvider.h"
#include "Types/Contacts/Peer.h"

class DistinctFullBookDbProvider : public DbProvider<Peer>
{
public:
    explicit DistinctFullBookDbProvider(const QSqlDatabase& database);

    /// Creates the view when it does not exist; an existing view is kept as it is.
    bool prepare() override;
};
