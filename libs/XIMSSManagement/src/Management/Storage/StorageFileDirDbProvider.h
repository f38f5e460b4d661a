#pragma once

#include "Database/DbProvider.h"
#include "Storage/StorageBase.h"

#include <QSqlDatabase>

/// The table "StorageFileDirs" of the account's "storage" database: one row per directory
/// entry, keyed by "IID", with a unique "FullName".
class StorageFileDirDbProvider : public DbProvider<Kestrune::Storage::StorageFileDir>
{
public:
    explicit StorageFileDirDbProvider(const QSqlDatabase& database);

    /// Creates the table and its unique full-name index when missing.
    bool prepare() override;
};

/// Makes the update scripts of the "storage" database available to the schema update (a
/// program that links this library statically keeps them only when this is called).
void InitStorageDatabaseScripts();
