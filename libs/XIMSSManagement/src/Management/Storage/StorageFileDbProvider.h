#pragma once

#include "Database/DbProvider.h"
#include "Storage/StorageBase.h"

#include <QSqlDatabase>

/// The table "StorageFiles" of the account's "storage" database: one row per file entry,
/// keyed by "IID", with a unique "FullName". Rows carry no parent; the manager rebuilds the
/// tree from the full names.
class StorageFileDbProvider : public DbProvider<Kestrune::Storage::StorageFile>
{
public:
    explicit StorageFileDbProvider(const QSqlDatabase& database);

    /// Creates the table and its unique full-name index when missing.
    bool prepare() override;
};
