#pragma once

// Table "DirectoryBook": the records of the server's dataset address books.

#include "Database/DbProvider.h"
#include "Types/Contacts/DirectoryPeer.h"

class DirectoryPeerDbProvider : public DbProvider<DirectoryPeer>
{
public:
    explicit DirectoryPeerDbProvider(const QSqlDatabase& database);
};
