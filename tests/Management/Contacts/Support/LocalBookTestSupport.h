#pragma once

// The local address book of the test's home folder, opened and given entries as a downloaded
// or converted copy holds them.

#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Types/Contacts/DomainPeer.h"

#include <QSharedPointer>
#include <QString>

namespace LocalBookTest {

/// Opens the local address book and stores an entry of @p address and @p name in its local
/// folder "People" (object state osIgnoreSync); false when the database is not open or the
/// row is refused.
inline bool openWithEntry(const QString& address, const QString& name)
{
    LocalAddressBook::instance()->init();
    const QSqlDatabase local = LocalAddressBook::instance()->dbEngine();
    if (!local.isOpen()) {
        return false;
    }
    auto entry = QSharedPointer<DomainPeer>::create(address, name);
    entry->setFolderName(LocalAddressBook::localMailboxPrefix() + QStringLiteral("/People"));
    entry->setObjectState(Kestrune::Environment::osIgnoreSync);
    return DomainPeerDbProvider(local).insert(entry);
}

} // namespace LocalBookTest
