/*
 * Maps contact groups to their table and converts the member list to and from the JSON text of one
 * column. The constructor registers the columns with the base provider, which then reads and
 * writes a group through the registered accessors. The folder and state queries pass this provider
 * to the shared PeerTableStatements helpers.
 */
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"

#include "Contacts/Tables/PeerTableStatements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

AddressGroupPeerDbProvider::AddressGroupPeerDbProvider(const QSqlDatabase& database)
    : DbProvider<AddressGroupPeer>(QStringLiteral("AddressBookGroup"), database)
{
    using C = DbProviderData;
    mapFieldM(
        C(QStringLiteral("IID"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &UniquePeer::setIID, &UniquePeer::iid);
    mapFieldM(C(QStringLiteral("Peer")), &Peer::setPeer, &Peer::getPeer);
    mapFieldM(C(QStringLiteral("DisplayName")), &Peer::setDisplayName, &Peer::getDisplayName);
    mapFieldM(C(QStringLiteral("Description")), &AddressGroupPeer::setNote, &AddressGroupPeer::note);
    mapFieldM(C(QStringLiteral("UID")), &UniquePeer::setUID, &UniquePeer::uid);
    mapFieldM(C(QStringLiteral("Folder"), C::NotNull), &AddressGroupPeer::setFolderName, &AddressGroupPeer::folderName);
    // The member list has no setter and getter pair of its own, so two lambdas convert it on the
    // group that _object points to when they run; _object must therefore be set before either is
    // called.
    mapField(
        QStringLiteral("PeerList"),
        [this](const QVariant& value) { deserializeMembers(*_object, value.toByteArray()); },
        [this]() { return QVariant(serializeMembers(*_object)); });
    mapFieldM(C(QStringLiteral("ObjectState"), C::NotNull, 0), &UniquePeer::setObjectState, &UniquePeer::objectState);
    PeerTableStatements::addNameIndexes(_indexes);
    PeerTableStatements::addPeerIndex(_indexes);
}

AddressGroupPeerDbProvider::Vector AddressGroupPeerDbProvider::selectObjectState(const QString& folder, int state) const
{
    return PeerTableStatements::selectObjectState(*this, folder, state);
}

AddressGroupPeerDbProvider::Pointer AddressGroupPeerDbProvider::selectByUid(const QString& folder, int uid) const
{
    return PeerTableStatements::selectByUid(*this, folder, uid);
}

bool AddressGroupPeerDbProvider::updateObjectState(
    const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return PeerTableStatements::updateObjectState(*this, folder, state);
}

// Needed here because this class derives directly from DbProvider and so does not inherit the
// method of the same name from BasePeerDbProvider.
bool AddressGroupPeerDbProvider::updateObjectStateForSync(
    const QString& folder, Kestrune::Environment::ObjectState state) const
{
    return PeerTableStatements::updateObjectStateForSync(*this, folder, state);
}

bool AddressGroupPeerDbProvider::updateMailbox(const QString& oldFolder, const QString& newFolder) const
{
    return PeerTableStatements::updateMailbox(*this, oldFolder, newFolder);
}

QByteArray AddressGroupPeerDbProvider::serializeMembers(const AddressGroupPeer& group)
{
    QJsonArray members;
    // A null member is written with two empty strings, so the stored list keeps the group's length
    // and order. The key names must stay the same as in deserializeMembers(), or stored lists
    // would read back blank.
    for (const QSharedPointer<Peer>& member : group) {
        members.append(QJsonObject { { QStringLiteral("peer"), member ? member->getPeer() : QString() },
            { QStringLiteral("disName"), member ? member->getDisplayName() : QString() } });
    }
    return QJsonDocument(members).toJson();
}

void AddressGroupPeerDbProvider::deserializeMembers(AddressGroupPeer& group, const QByteArray& stored)
{
    // Clearing comes before parsing, so empty or broken text does not leave the members of an
    // earlier read in place.
    group.clear();
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(stored, &error);
    if (error.error != QJsonParseError::NoError) {
        return;
    }
    // A document holding an object gives an empty array here, and so no members.
    const QJsonArray members = document.array();
    for (const QJsonValue& value : members) {
        // An element that is no object, or lacks a key, still adds a member with empty text: [1,
        // {"peer": "x"}] gives two members, the first blank and the second with peer "x" and no
        // name.
        const QJsonObject object = value.toObject();
        auto member = QSharedPointer<Peer>::create();
        member->setPeer(object.value(QStringLiteral("peer")).toString());
        member->setDisplayName(object.value(QStringLiteral("disName")).toString());
        group.append(member);
    }
}
