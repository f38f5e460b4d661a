#include "Contacts/Tables/FullBookDbProvider.h"

FullBookDbProvider::FullBookDbProvider(const QSqlDatabase& database)
    : DbProvider<ContactPeerItem>(QStringLiteral("v_FullBook"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("IID")), &ContactPeerItem::setIid, &ContactPeerItem::iid);
    mapFieldM(C(QStringLiteral("Peer")), &ContactPeerItem::setPeerName, &ContactPeerItem::peerName);
    mapFieldM(C(QStringLiteral("DisplayName")), &ContactPeerItem::setDisplayName, &ContactPeerItem::displayName);
    mapFieldM(C(QStringLiteral("Folder"), C::NotNull), &ContactPeerItem::setFolderName, &ContactPeerItem::folderName);
    mapFieldM(C(QStringLiteral("Type"), C::NotNull, 0), &ContactPeerItem::setType, &ContactPeerItem::type);
}

bool FullBookDbProvider::prepare()
{
    return execManipulationQuery(QStringLiteral(
        "CREATE VIEW IF NOT EXISTS %1  AS  SELECT Peer AS Peer, DisplayName, 'Roster' AS Folder, IID, 0 AS Type, "
        "Email FROM RosterBook  UNION ALL  SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 1 AS Type, "
        "Email FROM DomainBook  UNION ALL  SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 2 AS Type, "
        "Email FROM AddressBook  UNION ALL  SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 3 AS Type, '' "
        "AS Email FROM AddressBookGroup  UNION ALL  SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 4 AS "
        "Type, '' AS Email FROM DirectoryBook;")
                                     .arg(QStringLiteral("\"%1\"").arg(tableName())));
}

FullBookDbProvider::Pointer FullBookDbProvider::selectPeer(const QString& peer, ContactPeerItem::PeerType type) const
{
    return execSingleSelect(
        _composer.selectAllQuery(QStringLiteral(" WHERE Peer = ? AND Type = ?;")), { peer, int(type) });
}

FullBookDbProvider::Pointer FullBookDbProvider::selectPeerWithDisplayName(const QString& peer) const
{
    return execSingleSelect(_composer.selectAllQuery(QStringLiteral(
                                " WHERE Peer == ? AND Peer <> DisplayName AND DisplayName <> ? LIMIT ?;")),
        { peer, QStringLiteral("none"), 1 });
}

FullBookDbProvider::Vector FullBookDbProvider::selectIntersectPeers(
    const QString& condition, const QList<QVariant>& values, const QStringList& peers) const
{
    if (peers.isEmpty()) {
        return Vector();
    }
    QStringList marks;
    marks.reserve(peers.size());
    QList<QVariant> params = values;
    for (const QString& peer : peers) {
        marks << QStringLiteral("?");
        params << peer;
    }
    const QString filter = condition.isEmpty() ? QString() : QStringLiteral("%1 AND ").arg(condition);
    return execMultiSelect(_composer.selectAllQuery(
                               QStringLiteral(" WHERE %1 \"Peer\" IN (%2);").arg(filter, marks.join(QLatin1Char(',')))),
        params);
}
