#pragma once

// Table "AddressBook": the contacts of the server address books, one row per contact card,
// keyed by "IID" and found by folder and message UID.

#include "Contacts/Tables/BasePeerDbProvider.h"
#include "Types/Contacts/AddressPeer.h"

class AddressPeerDbProvider : public BasePeerDbProvider<AddressPeer>
{
public:
    explicit AddressPeerDbProvider(const QSqlDatabase& database);

    /// The folder's contacts in @p state.
    Vector selectObjectState(const QString& folder, int state) const;
    /// The contact of message @p uid in @p folder; null when there is none.
    Pointer selectByUid(const QString& folder, int uid) const;
    /// The newest contact of address @p peer in @p folder stored under a UID above @p uid (a
    /// card the server stored after the one of @p uid); null when there is none.
    Pointer selectLaterCard(const QString& folder, const QString& peer, int uid) const;
    bool updateObjectState(const QString& folder, Kestrune::Environment::ObjectState state) const;
    /// Moves every contact of @p oldFolder to @p newFolder (a renamed folder).
    bool updateMailbox(const QString& oldFolder, const QString& newFolder) const;
};
