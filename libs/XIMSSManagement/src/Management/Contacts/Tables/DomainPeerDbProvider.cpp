#include "Contacts/Tables/DomainPeerDbProvider.h"

#include "Contacts/Tables/PeerTableStatements.h"

DomainPeerDbProvider::DomainPeerDbProvider(const QSqlDatabase& database)
    : BasePeerDbProvider<DomainPeer>(QStringLiteral("DomainBook"), database)
{
    using C = DbProviderData;
    mapFieldM(C(QStringLiteral("Folder"), C::NotNull), &DomainPeer::setFolderName, &DomainPeer::folderName);
    _composer.setUniqueFields({ QStringLiteral("Folder"), QStringLiteral("Peer") });
    _indexes.append({ DbIndexInfo(QStringLiteral("Peer")) });
    _indexes.append({ DbIndexInfo(QStringLiteral("Folder")), DbIndexInfo(QStringLiteral("Peer")) });
    _indexes.append({ DbIndexInfo(QStringLiteral("ObjectState")), DbIndexInfo(QStringLiteral("Folder")) });
    PeerTableStatements::addNameIndexes(_indexes);
}

int DomainPeerDbProvider::lastIid() const
{
    return int(
        execSelectCount(QStringLiteral("SELECT max(IID) FROM %1 ;").arg(PeerTableStatements::quoted(*this)), {}, 0));
}

DomainPeerDbProvider::Vector DomainPeerDbProvider::selectByPeer(const QString& peer) const
{
    return execMultiSelect(
        QStringLiteral("SELECT * FROM %1 WHERE \"Peer\" = ?;").arg(PeerTableStatements::quoted(*this)), { peer });
}

DomainPeerDbProvider::Pointer DomainPeerDbProvider::selectByPeer(const QString& folder, const QString& peer) const
{
    return execSingleSelect(QStringLiteral("SELECT * FROM %1 WHERE \"Folder\" = ? AND \"Peer\" = ?;")
                                .arg(PeerTableStatements::quoted(*this)),
        { folder, peer });
}

DomainPeerDbProvider::Vector DomainPeerDbProvider::selectBy(
    const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return execMultiSelect(QStringLiteral("SELECT * FROM %1 WHERE \"Folder\" = ? AND \"ObjectState\" = ?;")
                               .arg(PeerTableStatements::quoted(*this)),
        { folder, int(state) });
}

bool DomainPeerDbProvider::updateAvatar(const QByteArray& avatar, int iid) const
{
    return execManipulationQuery(
        QStringLiteral("UPDATE %1 SET \"Avatar\" = ? WHERE \"IID\" = ?;").arg(PeerTableStatements::quoted(*this)),
        { avatar, iid });
}

bool DomainPeerDbProvider::updateObjectState(const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return PeerTableStatements::updateObjectState(*this, folder, state);
}

bool DomainPeerDbProvider::removeBy(const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return execManipulationQuery(QStringLiteral("DELETE FROM %1 WHERE \"Folder\" = ? AND \"ObjectState\" = ?;")
                                     .arg(PeerTableStatements::quoted(*this)),
        { folder, int(state) });
}
