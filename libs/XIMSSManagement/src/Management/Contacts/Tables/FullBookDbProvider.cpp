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

namespace {

// The books of the view, each as a select of the view's columns, in the view's order.
const char* const BookSelects[] = {
    "SELECT Peer AS Peer, DisplayName, 'Roster' AS Folder, IID, 0 AS Type, Email FROM RosterBook",
    "SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 1 AS Type, Email FROM DomainBook",
    "SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 2 AS Type, Email FROM AddressBook",
    "SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 3 AS Type, '' AS Email FROM AddressBookGroup",
    "SELECT Peer AS Peer, DisplayName, Folder AS Folder, IID, 4 AS Type, '' AS Email FROM DirectoryBook",
};

} // namespace

bool FullBookDbProvider::prepare()
{
    QStringList books;
    for (const char* select : BookSelects) {
        books << QLatin1String(select);
    }
    return execManipulationQuery(
        QStringLiteral("CREATE VIEW IF NOT EXISTS %1  AS  %2;")
            .arg(QStringLiteral("\"%1\"").arg(tableName()), books.join(QStringLiteral("  UNION ALL  "))));
}

QString FullBookDbProvider::pageByNameQuery(
    const QString& filter, const QList<QVariant>& filterValues, int limit, int offset, QList<QVariant>& values)
{
    // The order is the compound's own: each book is read along its name index and the books
    // are merged, instead of sorting the whole view for every page.
    QStringList books;
    values.clear();
    for (const char* select : BookSelects) {
        books << QStringLiteral("SELECT \"IID\", \"Peer\", \"DisplayName\", \"Folder\", \"Type\" FROM (%1)%2")
                     .arg(
                         QLatin1String(select), filter.isEmpty() ? QString() : QStringLiteral(" WHERE %1").arg(filter));
        values << filterValues;
    }
    values << limit << offset;
    return books.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY \"DisplayName\" LIMIT ? OFFSET ?;");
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
