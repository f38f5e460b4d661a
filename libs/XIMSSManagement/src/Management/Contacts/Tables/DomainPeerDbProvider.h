#pragma once

// Table "DomainBook": the entries of the domain directory, one row per address and folder
// (the pair is unique; insert-or-update resolves on it).

#include "Contacts/Tables/BasePeerDbProvider.h"
#include "Types/Contacts/DomainPeer.h"

#include <QByteArray>

class DomainPeerDbProvider : public BasePeerDbProvider<DomainPeer>
{
public:
    explicit DomainPeerDbProvider(const QSqlDatabase& database);

    /// The largest "IID"; -1 for an empty table or a failed read.
    int lastIid() const;
    /// Every entry of @p peer, in any folder.
    Vector selectByPeer(const QString& peer) const;
    /// The entry of @p peer in @p folder; null when there is none.
    Pointer selectByPeer(const QString& folder, const QString& peer) const;
    Vector selectBy(const QString& folder, Kestrune::Environment::ObjectState state) const;
    bool updateAvatar(const QByteArray& avatar, int iid) const;
    bool updateObjectState(const QString& folder, Kestrune::Environment::ObjectState state) const;
    bool removeBy(const QString& folder, Kestrune::Environment::ObjectState state) const;
};
