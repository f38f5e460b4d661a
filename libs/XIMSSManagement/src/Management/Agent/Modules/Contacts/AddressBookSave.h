#pragma once

// Stand-in of the command that stores a contact (new or changed) in its address book: it
// keeps the record in the contacts manager's in-memory book. The address books and contact
// sync module replaces it with the offline-capable server command.

#include "Agent/Modules/Contacts/ContactsManager.h"

#include <QPointer>

class AddressBookSave
{
public:
    AddressBookSave(ContactsManager* manager, QSharedPointer<Peer> peer)
        : m_manager(manager)
        , m_peer(std::move(peer))
    {
    }
    void exec()
    {
        if (m_manager && m_peer)
            m_manager->storeRecord(m_peer);
    }

private:
    QPointer<ContactsManager> m_manager;
    QSharedPointer<Peer> m_peer;
};
