#include "Contacts/Tables/DistinctFullBookDbProvider.h"

DistinctFullBookDbProvider::DistinctFullBookDbProvider(const QSqlDatabase& database)
    : DbProvider<Peer>(QStringLiteral("v_DistinctFullBook"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("PeerEmail")), &Peer::setPeer, &Peer::getPeer);
    mapFieldM(C(QStringLiteral("DisplayName")), &Peer::setDisplayName, &Peer::getDisplayName);
}

bool DistinctFullBookDbProvider::prepare()
{
    return execManipulationQuery(QStringLiteral(
        "CREATE VIEW IF NOT EXISTS %1    AS    SELECT Peer AS PeerEmail, DisplayName FROM RosterBook    UNION    "
        "SELECT Peer AS PeerEmail, DisplayName FROM DomainBook    UNION    SELECT Peer AS PeerEmail, DisplayName "
        "FROM AddressBook    UNION    SELECT Peer AS PeerEmail, DisplayName FROM AddressBookGroup    UNION    "
        "SELECT Peer AS PeerEmail, DisplayName FROM DirectoryBook   UNION    SELECT DISTINCT "
        "json_extract(json_each.value,'$.email') AS PeerEmail, DisplayName FROM RosterBook, json_each(Email) WHERE "
        "PeerEmail <> Peer   UNION    SELECT DISTINCT json_extract(json_each.value,'$.email') AS PeerEmail, "
        "DisplayName FROM DomainBook, json_each(Email) WHERE PeerEmail <> Peer    UNION    SELECT DISTINCT "
        "json_extract(json_each.value,'$.email') AS PeerEmail, DisplayName FROM AddressBook, json_each(Email) WHERE "
        "PeerEmail <> Peer  ;")
                                     .arg(QStringLiteral("\"%1\"").arg(tableName())));
}
