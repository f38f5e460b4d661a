#pragma once

// The one place where contact commands are made: ContactsManager::createPeerCommand<T>()
// reaches it through T::create().

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/Commands/AddressBookCommands.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DirectoryPeer.h"
#include "Types/Contacts/RosterPeer.h"

#include <LibAssertion/Assert.h>
#include <QObject>
#include <QSqlError>

#include <type_traits>

class DirectoryPeerDelete;

namespace ContactCommands {

/// The stored row of @p record (a contact or group) as the book holds it now, read on
/// @p database; @p record itself when it has no row or is of another kind. A record that a
/// view read before its save was booked still says "new" with no UID while its row carries
/// the UID the server gave it: a removal decided on the view's copy stayed local, and the
/// server kept the card.
inline QSharedPointer<Peer> storedRecordOf(const QSqlDatabase& database, const QSharedPointer<Peer>& record)
{
    if (const auto contact = record.dynamicCast<AddressPeer>(); contact && contact->iid() > 0) {
        const auto stored = AddressPeerDbProvider(database).select(QList<QVariant> { contact->iid() });
        return stored ? QSharedPointer<Peer>(stored) : record;
    }
    if (const auto group = record.dynamicCast<AddressGroupPeer>(); group && group->iid() > 0) {
        const auto stored = AddressGroupPeerDbProvider(database).select(QList<QVariant> { group->iid() });
        return stored ? QSharedPointer<Peer>(stored) : record;
    }
    return record;
}

/// Whether the contact or group @p record (its stored row) is one the server cannot hold: new
/// here, without a UID, and with no save that may still reach the server (one queued, or on its
/// way with its answer outstanding, maybe from an earlier run that ended first). Its removal
/// then stays here. A save that may have stored the card keeps the removal behind it in the
/// journal instead (AddressBookRemove), so that the card goes too; a journal that cannot be
/// read counts as holding such a save.
inline bool neverOnServer(const QSqlDatabase& database, const QSharedPointer<Peer>& record)
{
    const auto unique = record.dynamicCast<UniquePeer>();
    if ((!record.dynamicCast<AddressPeer>() && !record.dynamicCast<AddressGroupPeer>()) || !unique
        || unique->objectState() != Kestrune::Environment::osNew || unique->uid() > 0) {
        return false;
    }
    QSqlError failure;
    const bool saveQueued = !queuedChangeOf(database, record, QStringLiteral("save"), &failure).isNull();
    return !saveQueued && failure.type() == QSqlError::NoError;
}

/// A new command of class TCommand for @p record, not yet run (the caller runs exec()), with
/// its peerUpdated() connected to the book of the record; null when the record was deleted
/// locally instead (the removal of a contact or group that the server never had) or when
/// the account has no address books for a contact or group (nothing is saved then).
template <typename TCommand>
TCommand* createPeerCommand(ContactsManager* manager, QSharedPointer<Peer> record)
{
    static_assert(std::is_base_of_v<PeerCommand, TCommand>, "A contact command derives from PeerCommand");
    if (!manager || !record) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<AddressBookRemove, TCommand>) {
        // Whether the server has the record is read from its row, not from the caller's copy.
        record = storedRecordOf(manager->getDbEngine(), record);
    }
    auto* book = qobject_cast<AddressBook*>(manager->getAddressBook());
    const auto contact = record.dynamicCast<AddressPeer>();
    const auto group = record.dynamicCast<AddressGroupPeer>();
    if (!book && (contact || group)) {
        return nullptr;
    }
    auto* command = new TCommand(manager->agent(), manager->getDbEngine());
    LIB_ASSERT(command, "pcmd");
    command->setObject(record);
    if constexpr (std::is_base_of_v<AddressBookRemove, TCommand>) {
        if (neverOnServer(manager->getDbEngine(), record)) {
            book->tryRemoveLocal(
                contact ? contact->folderName() : group->folderName(), record.dynamicCast<UniquePeer>());
            delete command;
            return nullptr;
        }
    }
    if (contact || group) {
        QObject::connect(command, &PeerCommand::peerUpdated, book, &AddressBook::updatedPeer);
        QObject::connect(command, &PeerCommand::peerRemoved, book, &AddressBook::removedPeer);
        book->trackCommand(command);
    } else if (auto* roster = manager->getRosterManager(); roster && record.dynamicCast<RosterPeer>()) {
        QObject::connect(command, &PeerCommand::peerUpdated, roster, &RosterManager::updatedPeer);
        QObject::connect(command, &PeerCommand::peerRemoved, roster, &RosterManager::removedPeer);
    } else if (const auto entry = record.dynamicCast<DirectoryPeer>()) {
        auto* books = qobject_cast<DirectoryBook*>(manager->getDirectoryBook());
        if (books) {
            QObject::connect(command, &PeerCommand::peerUpdated, books, &DirectoryBook::updatedPeer);
            if constexpr (std::is_same_v<TCommand, DirectoryPeerDelete>) {
                if (entry->objectState() == Kestrune::Environment::osNew) {
                    // The server never had it: it goes here, with no command.
                    books->tryRemoveLocal(entry);
                    delete command;
                    return nullptr;
                }
                QObject::connect(
                    command, &AbstractCommand::succeeded, books, [books, entry]() { books->tryRemoveLocal(entry); });
            }
        }
    }
    if (auto* agent = manager->agent()) {
        QObject::connect(command, &AbstractCommand::error, agent, &Kestrune::Environment::XIMSSAgent::error);
    }
    return command;
}

/// The same for the contacts module of @p agent: how a book's journal engine rebuilds a
/// queued command; null also without an agent or contacts module.
template <typename TCommand>
TCommand* createPeerCommand(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Peer> record)
{
    return createPeerCommand<TCommand>(agent ? agent->getPlugin<ContactsManager>() : nullptr, std::move(record));
}

} // namespace ContactCommands
