/*
 * Loads the full stored record behind an entry of the contact list. createPeer() picks the fabric
 * for the item's type, and that fabric's create() calls selectRecord() with the matching table
 * provider, which reads the row by the item's iid. A null result can stand for a null item, an
 * unfit type or a failed query, and only the failed query is logged.
 */
#include "Contacts/Tables/ContactPeerFabric.h"

#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Database/ErrorInfo.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QSqlError>

#include <memory>

namespace {

// The type check matters because each table numbers its own rows: iid 7 can be a contact in one
// table and a group in another, so a lookup in the wrong table could return an unrelated record.
template <typename Provider>
QSharedPointer<Peer> selectRecord(
    const QSqlDatabase& database, const QSharedPointer<ContactPeerItem>& item, ContactPeerItem::PeerType type)
{
    if (!item || item->type() != type) {
        return {};
    }
    const Provider provider(database);
    const auto record = provider.select(QList<QVariant> { item->iid() });
    // The error has to be read from the same provider right after its select(), as it describes
    // that provider's query.
    const QSqlError error = provider.lastError();
    if (error.isValid() && error.type() != QSqlError::NoError) {
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "{}", DBErrorInfo(error).toQString());
        return {};
    }
    return record;
}

} // namespace

ContactPeerFabric::ContactPeerFabric(const QSqlDatabase& database)
    : m_database(database)
{
}

ContactPeerFabric::~ContactPeerFabric() = default;

QSharedPointer<Peer> ContactPeerFabric::createPeer(QSharedPointer<ContactPeerItem> item, const QSqlDatabase& database)
{
    if (!item) {
        return {};
    }
    // The fabric lives only for this call; the record it returns is shared and outlives it.
    std::unique_ptr<ContactPeerFabric> fabric;
    switch (item->type()) {
    case ContactPeerItem::PeerType::Roster:
        fabric = std::make_unique<RosterPeerFabric>(database);
        break;
    case ContactPeerItem::PeerType::Domain:
        fabric = std::make_unique<DomainPeerFabric>(database);
        break;
    case ContactPeerItem::PeerType::AddressBook:
        fabric = std::make_unique<AddressBookPeerFabric>(database);
        break;
    case ContactPeerItem::PeerType::AddressBookGroup:
        fabric = std::make_unique<AddressBookGroupFabric>(database);
        break;
    case ContactPeerItem::PeerType::Directory:
        fabric = std::make_unique<DirectoryPeerFabric>(database);
        break;
    case ContactPeerItem::PeerType::Unknown:
        return {};
    }
    // The switch has no default, so a type value outside the listed ones leaves the fabric null
    // and gives a null peer.
    return fabric ? fabric->create(item) : QSharedPointer<Peer>();
}

// This and the create() methods below differ only in the provider and the expected type. The two
// must name the same kind of record, and an item of another type gives null even when create() is
// called directly.
QSharedPointer<Peer> RosterPeerFabric::create(QSharedPointer<ContactPeerItem> item)
{
    return selectRecord<RosterPeerDbProvider>(m_database, item, ContactPeerItem::Roster);
}

QSharedPointer<Peer> DomainPeerFabric::create(QSharedPointer<ContactPeerItem> item)
{
    return selectRecord<DomainPeerDbProvider>(m_database, item, ContactPeerItem::Domain);
}

QSharedPointer<Peer> AddressBookPeerFabric::create(QSharedPointer<ContactPeerItem> item)
{
    return selectRecord<AddressPeerDbProvider>(m_database, item, ContactPeerItem::AddressBook);
}

QSharedPointer<Peer> AddressBookGroupFabric::create(QSharedPointer<ContactPeerItem> item)
{
    return selectRecord<AddressGroupPeerDbProvider>(m_database, item, ContactPeerItem::AddressBookGroup);
}

QSharedPointer<Peer> DirectoryPeerFabric::create(QSharedPointer<ContactPeerItem> item)
{
    return selectRecord<DirectoryPeerDbProvider>(m_database, item, ContactPeerItem::Directory);
}
