#pragma once

// A small contact book for the contact widgets' tests: an address book "Contacts" with a
// contact of two e-mail addresses, a contact whose name is its address and a group, and the
// domain folder "Domain" with one colleague. The folders and records are written to the
// account's contacts database (a real SQLite file in a folder of the test's own) before the
// account's contacts manager loads its books from it, as it does at every start: the lists
// read the stored books, and the manager finds the records there. "ContactsBox" names the
// address book, so new contacts go to it.

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/DomainFolder.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/BookFolderDbProviders.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Contacts/Tables/DomainFolderDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Contacts/Tables/RosterPeerDbProvider.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DomainPeer.h"
#include "Types/Contacts/RosterPeer.h"
#include "Types/Mail/Mailbox.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <memory>

namespace ContactsTest {

struct Book
{
    /// Without @p withDomainFolder the account has no domain folder (and so no domain root);
    /// @p roster is stored as the roster the account had when it last signed in.
    explicit Book(bool withDomainFolder = true,
        AgentModules::Modules modules = AgentModules::Module::Contacts | AgentModules::Module::Mail,
        const QList<QSharedPointer<RosterPeer>>& roster = {})
        : agent(std::make_unique<Kestrune::Environment::XIMSSAgent>(accountsDatabase(), account(modules)))
    {
        auto* prefs = new PrefSettingsManager(agent.get(), nullptr);
        agent->attachPlugin(prefs);
        prefs->setValue(QStringLiteral("ContactsBox"), QStringLiteral("Contacts"), false);
        contacts = new ContactsManager(agent.get());
        const QSqlDatabase db = contacts->getDbEngine();

        addressBook = QSharedPointer<Kestrune::Mail::Mailbox>::create(QStringLiteral("Contacts"));
        AddressBookFolderDbProvider(db).insert(addressBook);
        if (withDomainFolder) {
            domain = QSharedPointer<DomainFolder>::create(QStringLiteral("Domain"));
            DomainFolderDbProvider(db).insert(domain);
        }

        ann = QSharedPointer<DomainPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"));
        ann->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("ann@example.test")));
        ann->setFolderName(QStringLiteral("Domain"));
        if (withDomainFolder)
            DomainPeerDbProvider(db).insert(ann);

        bo = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@home.test"), QStringLiteral("Bo Berg"));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("bo@home.test")));
        bo->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo@work.test")));
        cy = QSharedPointer<AddressPeer>::create(QStringLiteral("cy@example.test"));
        team = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("team@groups.test"), QStringLiteral("Team"));
        team->setMembers({ ann, cy });
        for (const auto& record : { bo, cy })
            store(record);
        store(team);
        for (const auto& entry : roster)
            RosterPeerDbProvider(db).insert(entry);

        agent->attachPlugin(contacts);
        contacts->initialize();
    }

    /// Writes @p record into the address book "Contacts" (a new row, or the row it has),
    /// as a record the server holds.
    void store(const QSharedPointer<AddressPeer>& record) const
    {
        record->setFolderName(QStringLiteral("Contacts"));
        record->setObjectState(Kestrune::Environment::osSynced);
        AddressPeerDbProvider cards(contacts->getDbEngine());
        record->iid() > 0 ? cards.update(record) : cards.insert(record);
    }
    void store(const QSharedPointer<AddressGroupPeer>& record) const
    {
        record->setFolderName(QStringLiteral("Contacts"));
        record->setObjectState(Kestrune::Environment::osSynced);
        AddressGroupPeerDbProvider groups(contacts->getDbEngine());
        record->iid() > 0 ? groups.update(record) : groups.insert(record);
    }
    /// The contact and group changes journalled for the server (the saves waiting to be sent).
    int journalledChanges() const
    {
        const QSqlDatabase db = contacts->getDbEngine();
        const QString folder = QStringLiteral("Contacts");
        return AddressPeerDbProviderOffline(db).selectByMailbox(folder).size()
            + AddressGroupPeerDbProviderOffline(db).selectByMailbox(folder).size();
    }

    /// Every account of the process keeps its databases in one folder of the test's own, and
    /// each contacts manager lays out its contacts database and makes its books when it starts.
    static QSqlDatabase accountsDatabase()
    {
        static QTemporaryDir folder;
        static const QString name = QStringLiteral("contacts-test-accounts");
        if (AgentManager::instance()->databaseFolder() != folder.path()) {
            AgentManager::instance()->init(folder.path(), false);
            ContactsDatabase::registerAccountPreparation();
            AddressBook::registerBooks();
            DomainBook::registerBook();
            DirectoryBook::registerBook();
            RosterManager::registerRoster();
        }
        if (!QSqlDatabase::contains(name)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(folder.filePath(QStringLiteral("accounts.db")));
            db.open();
        }
        return QSqlDatabase::database(name);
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
    ContactsManager* contacts = nullptr;
    QSharedPointer<Kestrune::Mail::Mailbox> addressBook;
    QSharedPointer<DomainFolder> domain;
    QSharedPointer<DomainPeer> ann;
    QSharedPointer<AddressPeer> bo;
    QSharedPointer<AddressPeer> cy;
    QSharedPointer<AddressGroupPeer> team;
};

} // namespace ContactsTest
