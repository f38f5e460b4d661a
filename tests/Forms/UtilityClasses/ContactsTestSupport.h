#pragma once

// A small contact book for the contact widgets' tests: an address book with a contact of
// two e-mail addresses, a contact whose name is its address and a group, and the domain
// book with one colleague.

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Mail/Mailbox.h"

#include <memory>

namespace ContactsTest {

struct Book
{
    explicit Book(bool withDomainRoot = true,
        AgentModules::Modules modules = AgentModules::Module::Contacts | AgentModules::Module::Mail)
        : agent(std::make_unique<Kestrune::Environment::XIMSSAgent>(account(modules)))
        , contacts(new ContactsManager(agent.get()))
    {
        addressBook = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Contacts"));
        domain = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Domain"));
        contacts->addFolder(addressBook);
        contacts->addFolder(domain, withDomainRoot);
        contacts->setDefaultAddressBook(addressBook);

        ann = QSharedPointer<AddressPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"));
        ann->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@example.test")));
        contacts->addRecord(ann, ContactsManager::Domain, QStringLiteral("Domain"));

        bo = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@home.test"), QStringLiteral("Bo Berg"));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("bo@home.test")));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo@work.test")));
        contacts->addRecord(bo, ContactsManager::AddressBook, QStringLiteral("Contacts"));

        cy = QSharedPointer<AddressPeer>::create(QStringLiteral("cy@example.test"));
        contacts->addRecord(cy, ContactsManager::AddressBook, QStringLiteral("Contacts"));

        team = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("team@groups.test"), QStringLiteral("Team"));
        team->setMembers({ ann, cy });
        contacts->addRecord(team, ContactsManager::AddressBookGroup, QStringLiteral("Contacts"));

        agent->attachPlugin(contacts);
    }

    static QSharedPointer<XIMSSConnectionInfo> account(AgentModules::Modules modules)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("me@example.test"));
        info->setAvailableModules(modules);
        return info;
    }

    std::unique_ptr<Kestrune::Environment::XIMSSAgent> agent;
    ContactsManager* contacts;
    QSharedPointer<Kestrune::Mail::Mailbox> addressBook;
    QSharedPointer<Kestrune::Mail::Mailbox> domain;
    QSharedPointer<AddressPeer> ann;
    QSharedPointer<AddressPeer> bo;
    QSharedPointer<AddressPeer> cy;
    QSharedPointer<AddressGroupPeer> team;
};

} // namespace ContactsTest
