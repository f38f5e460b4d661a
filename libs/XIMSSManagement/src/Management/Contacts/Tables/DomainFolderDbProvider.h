#pragma once

// Table "DomainFolder": the folders of the domain directory, keyed by their name, with the
// base DN, the paging cookie and the end of the last complete listing.

#include "Contacts/Books/DomainFolder.h"
#include "Database/DbProvider.h"

class DomainFolderDbProvider : public DbProvider<DomainFolder>
{
public:
    explicit DomainFolderDbProvider(const QSqlDatabase& database);
};
