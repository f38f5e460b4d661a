#pragma once

// A small contact book for the contact widgets' tests: an address book with a contact of
// two e-mail addresses, a contact whose name is its address and a group, and the domain
// book with one colleague. The records are written to the account's contacts database (a
// real SQLite file in a folder of the test's own), which the contact lists read, and kept in
// the contacts manager's book for the widgets that look contacts up there.

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Mail/Mailbox.h"

#include <QTemporaryDir>

#include <memory>

namespace ContactsTest {

struct Book
{
    explicit Book(bool withDomainRoot = true,
        AgentModules::Modules modules = AgentModules::Module::Contacts | AgentModules::Module::Mail)
        : agent(std::make_unique<Kestrune::Environment::XIMSSAgent>(account(modules)))
        , contacts((prepareDatabases(), new ContactsManager(agent.get())))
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

        const QSqlDatabase db = contacts->getDbEngine();
        auto colleague = QSharedPointer<DomainPeer>::create(ann->getPeer(), ann->getDisplayName());
        colleague->setFolderName(QStringLiteral("Domain"));
        DomainPeerDbProvider(db).insert(colleague);
        AddressPeerDbProvider cards(db);
        bo->setFolderName(QStringLiteral("Contacts"));
        cards.insert(bo);
        cy->setFolderName(QStringLiteral("Contacts"));
        cards.insert(cy);
        team->setFolderName(QStringLiteral("Contacts"));
        AddressGroupPeerDbProvider(db).insert(team);
    }

    /// Every account of the process keeps its databases in one folder of the test's own, and
    /// each contacts manager lays out its contacts database when it starts.
    static void prepareDatabases()
    {
        static QTemporaryDir folder;
        if (AgentManager::instance()->databaseFolder() != folder.path()) {
            AgentManager::instance()->init(folder.path(), false);
            ContactsDatabase::registerAccountPreparation();
        }
    }

    static QSharedPointer<XIMSSConnectionInfo> account(AgentModules::Modules modules)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        // Each book is an account of its own, with a contacts database of its own.
        static int accounts = 0;
        info->setUserName(QStringLiteral("me%1@example.test").arg(++accounts));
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
