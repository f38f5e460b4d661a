/*
 * Describes the table "DirectoryBook" to DbProvider: which accessor pair fills and reads each
 * column, and which indexes the table gets.
 */
#include "Contacts/Tables/DirectoryPeerDbProvider.h"

#include "Contacts/Tables/PeerTableStatements.h"

DirectoryPeerDbProvider::DirectoryPeerDbProvider(const QSqlDatabase& database)
    : DbProvider<DirectoryPeer>(QStringLiteral("DirectoryBook"), database)
{
    using C = DbProviderData;
    mapFieldM(
        C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &UniquePeer::setIID, &UniquePeer::iid);
    mapFieldM(C(QStringLiteral("RecName"), C::NotNull), &DirectoryPeer::setRecName, &DirectoryPeer::recName);
    mapFieldM(C(QStringLiteral("Peer"), C::NotNull), &Peer::setPeer, &Peer::getPeer);
    // The one column here without NotNull, so a record that has no name can still be stored.
    mapFieldM(C(QStringLiteral("DisplayName")), &Peer::setDisplayName, &Peer::getDisplayName);
    mapFieldM(C(QStringLiteral("Folder"), C::NotNull), &DirectoryPeer::setFolderName, &DirectoryPeer::folderName);
    mapFieldM(C(QStringLiteral("ObjectState"), C::NotNull, 0), &UniquePeer::setObjectState, &UniquePeer::objectState);
    // Two separate indexes: one that began with "Peer" would not help a lookup by "Folder" alone.
    _indexes.append({ DbIndexInfo(QStringLiteral("Peer")) });
    _indexes.append({ DbIndexInfo(QStringLiteral("Folder")) });
    PeerTableStatements::addNameIndexes(_indexes);
}
