#pragma once

// What the contacts plug-in asks of the books that keep an account's contacts in step with
// the server. The books live in a library above the plug-in; they are made for each plug-in
// by the factory that library registers (ContactsManager::setBooksFactory).

#include "Agent/AbstractCommand.h"
#include "Types/Contacts/UniquePeer.h"
#include "Types/Mail/Mailbox.h"

#include <QSharedPointer>

class InMessageBase;

class ContactBooks
{
public:
    virtual ~ContactBooks() = default;

    /// Loads what the books stored before (the folder lists); once, from the plug-in's
    /// initialisation.
    virtual void initializeBooks() = 0;
    /// After each sign-in and each restored connection.
    virtual void booksConnected() = 0;
    /// When the connection is lost.
    virtual void booksDisconnected() = 0;
    /// Offers a server message; true when the books took it. Runs on the agent's worker.
    virtual bool booksInMessage(QSharedPointer<InMessageBase> message) = 0;
    /// The address book named by the preference "ContactsBox"; null when there is none.
    virtual QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const = 0;
    /// Writes a contact or group of @p folder locally before its save runs; false when the
    /// books do not know the folder.
    virtual bool tryStoreLocal(QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder) = 0;
    /// The same for a record whose save @p command (made for it and set up, not run)
    /// journals: the books that can write the record and the command's journal row in one
    /// database transaction do so, and announce the record after it; the caller then runs the
    /// command. False when nothing was kept: the command has ended then (or is deleted).
    virtual bool tryStoreLocalFor(
        QSharedPointer<UniquePeer> peer, QSharedPointer<Kestrune::Mail::Mailbox> folder, AbstractCommand* command)
    {
        // Books without that: the record first; the command journals itself when it runs.
        if (command && !tryStoreLocal(std::move(peer), std::move(folder))) {
            command->deleteLater();
            return false;
        }
        return command != nullptr;
    }
    /// The stored record of @p address in the books of kind @p type (a ContactPeerItem peer
    /// type), or of any kind for -1; null when there is none. Any thread.
    virtual QSharedPointer<Peer> findStoredPeer(const QString& address, int type) const = 0;
};
