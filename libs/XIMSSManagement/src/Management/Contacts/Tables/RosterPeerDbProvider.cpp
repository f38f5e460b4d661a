/*
 * Adds the roster's own two columns and its indexes to what the base provider for peers sets up.
 */
#include "Contacts/Tables/RosterPeerDbProvider.h"

#include "Contacts/Tables/PeerTableStatements.h"

RosterPeerDbProvider::RosterPeerDbProvider(const QSqlDatabase& database)
    : BasePeerDbProvider<RosterPeer>(QStringLiteral("RosterBook"), database)
{
    mapField(
        QStringLiteral("RosterGroup"), [this](const QVariant& value) { _object->setGroup(value.toString()); },
        [this]() { return QVariant(_object->getGroup()); });
    // The status is stored as the number of its enum value, so renumbering XIMSS::PeerStatus would
    // change what stored rows mean.
    mapField(
        QStringLiteral("SubStatus"),
        [this](const QVariant& value) { _object->setStatus(static_cast<XIMSS::PeerStatus>(value.toInt())); },
        [this]() { return QVariant(static_cast<int>(_object->getStatus())); }, true, 0);
    _indexes.append({ DbIndexInfo(QStringLiteral("UID")) });
    PeerTableStatements::addNameIndexes(_indexes, false);
    PeerTableStatements::addPeerIndex(_indexes);
}
