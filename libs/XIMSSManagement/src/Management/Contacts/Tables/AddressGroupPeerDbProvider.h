#pragma once

// Table "AddressBookGroup": the contact groups of the server address books, with the member
// list kept as JSON text in "PeerList".

#include "Database/DbProvider.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Contacts/AddressGroupPeer.h"

#include <QByteArray>

class AddressGroupPeerDbProvider : public DbProvider<AddressGroupPeer>
{
public:
    explicit AddressGroupPeerDbProvider(const QSqlDatabase& database);

    Vector selectObjectState(const QString& folder, int state) const;
    Pointer selectByUid(const QString& folder, int uid) const;
    bool updateObjectState(const QString& folder, Kestrune::Environment::ObjectState state) const;
    bool updateObjectStateForSync(const QString& folder, Kestrune::Environment::ObjectState state) const;
    bool updateMailbox(const QString& oldFolder, const QString& newFolder) const;

    /// The stored member list: an indented JSON array of {"peer", "disName"} objects.
    static QByteArray serializeMembers(const AddressGroupPeer& group);
    /// Replaces the group's members from their stored text; text that is not a JSON array
    /// leaves the group without members.
    static void deserializeMembers(AddressGroupPeer& group, const QByteArray& stored);
};
