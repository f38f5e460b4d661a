/*
 * Adds the folder column and the indexes to the shared card columns and runs the address book's
 * queries. Most of them go through the PeerTableStatements helpers with this provider as the table
 * to work on; only the search for a later card has its own SQL.
 */
#include "Contacts/Tables/AddressPeerDbProvider.h"

#include "Contacts/Tables/PeerTableStatements.h"

AddressPeerDbProvider::AddressPeerDbProvider(const QSqlDatabase& database)
    : BasePeerDbProvider<AddressPeer>(QStringLiteral("AddressBook"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("Folder"), C::NotNull), &AddressPeer::setFolderName, &AddressPeer::folderName);
    // The pair serves lookups by folder and UID, such as the range condition in selectLaterCard().
    _indexes.append({ DbIndexInfo(QStringLiteral("Folder")), DbIndexInfo(QStringLiteral("UID")) });
    _indexes.append({ DbIndexInfo(QStringLiteral("Folder")) });
    PeerTableStatements::addNameIndexes(_indexes);
    PeerTableStatements::addPeerIndex(_indexes);
}

AddressPeerDbProvider::Vector AddressPeerDbProvider::selectObjectState(const QString& folder, int state) const
{
    return PeerTableStatements::selectObjectState(*this, folder, state);
}

AddressPeerDbProvider::Pointer AddressPeerDbProvider::selectByUid(const QString& folder, int uid) const
{
    return PeerTableStatements::selectByUid(*this, folder, uid);
}

AddressPeerDbProvider::Pointer AddressPeerDbProvider::selectLaterCard(
    const QString& folder, const QString& peer, int uid) const
{
    // The values are bound in the order of the placeholders. With cards of one address under UIDs
    // 5, 8 and 12, asking above 5 gives 12, and asking above 12 finds none, as the comparison is
    // strict.
    return execSingleSelect(
        composer().selectAllQuery(
            QStringLiteral(" WHERE \"Folder\" = ? AND \"Peer\" = ? AND \"UID\" > ? ORDER BY \"UID\" DESC LIMIT 1;")),
        { folder, peer, uid });
}

bool AddressPeerDbProvider::updateObjectState(const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return PeerTableStatements::updateObjectState(*this, folder, state);
}

bool AddressPeerDbProvider::updateMailbox(const QString& oldFolder, const QString& newFolder) const
{
    return PeerTableStatements::updateMailbox(*this, oldFolder, newFolder);
}
