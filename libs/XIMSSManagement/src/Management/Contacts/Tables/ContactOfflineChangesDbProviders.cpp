/*
 * Deletes and selects queued contact changes, using the IID of the changed book row to link
 * journal and book table.
 */
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"

FolderOfflineChangesDbProvider::FolderOfflineChangesDbProvider(
    const QString& baseName, const QString& bookTable, const QSqlDatabase& database)
    : OfflineChangesDbProvider(baseName, database, DbForeignKey())
    , m_bookTable(bookTable)
{
}

bool FolderOfflineChangesDbProvider::deleteByObject(int iid) const
{
    return execManipulationQuery(QStringLiteral("DELETE FROM \"%1\" WHERE \"IID\" = ?;").arg(tableName()), { iid });
}

QVector<QSharedPointer<OfflineChange>> FolderOfflineChangesDbProvider::selectByMailbox(const QString& folder) const
{
    // For a change whose book row is gone the join gives a NULL folder, which never equals the
    // bound one, so WHERE drops it.
    return execMultiSelect(
        QStringLiteral("SELECT ch.ID, ch.IID, ch.Command, ch.Param, ch.ErrorInfo FROM \"%1\" ch LEFT "
                       "JOIN \"%2\" ev ON ch.IID = ev.IID WHERE ev.Folder = ?;")
            .arg(tableName(), m_bookTable),
        { folder });
}
