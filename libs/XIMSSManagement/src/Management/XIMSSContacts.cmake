# Contacts: the tables, views and offline-change journals of the per-account "contacts"
# database (and of the local address book) over the contact records of XIMSSTypes, and the
# list models over them (Models/: the contact folder tree, the paged contact list, the combined list and its proxy,
# distinct search and address completion); the personal address books with their folder readers and the roster (Books/) and the
# offline-capable contact commands with their factory (Commands/). It stands above the folder framework, whose folder-list table the books share. The schema
# scripts of older contacts databases are its resources (":/dbupdate").
maerlune_core_library(XIMSSContacts
    FOLDERS Contacts
    SOURCES
        Contacts/Tables/PeerTableStatements.h
        Contacts/Tables/BasePeerDbProvider.h
        Contacts/Tables/AddressPeerDbProvider.h Contacts/Tables/AddressPeerDbProvider.cpp
        Contacts/Tables/DomainPeerDbProvider.h Contacts/Tables/DomainPeerDbProvider.cpp
        Contacts/Tables/DomainFolderDbProvider.h Contacts/Tables/DomainFolderDbProvider.cpp
        Contacts/Tables/RosterPeerDbProvider.h Contacts/Tables/RosterPeerDbProvider.cpp
        Contacts/Tables/AddressGroupPeerDbProvider.h Contacts/Tables/AddressGroupPeerDbProvider.cpp
        Contacts/Tables/DirectoryPeerDbProvider.h Contacts/Tables/DirectoryPeerDbProvider.cpp
        Contacts/Tables/ProfileDbProvider.h Contacts/Tables/ProfileDbProvider.cpp
        Contacts/Tables/BookFolderDbProviders.h
        Contacts/Tables/ContactSearchTable.h Contacts/Tables/ContactSearchTable.cpp
        Contacts/Tables/FullBookDbProvider.h Contacts/Tables/FullBookDbProvider.cpp
        Contacts/Tables/DistinctFullBookDbProvider.h Contacts/Tables/DistinctFullBookDbProvider.cpp
        Contacts/Tables/ContactOfflineChangesDbProviders.h Contacts/Tables/ContactOfflineChangesDbProviders.cpp
        Contacts/Tables/ContactPeerFabric.h Contacts/Tables/ContactPeerFabric.cpp
        Contacts/ContactsDatabase.h Contacts/ContactsDatabase.cpp
        Contacts/Books/AddressBookReader.h Contacts/Books/AddressBookReader.cpp
        Contacts/Books/AddressBook.h Contacts/Books/AddressBook.cpp
        Contacts/Books/LocalAddressBook.h Contacts/Books/LocalAddressBook.cpp
        Contacts/Books/RosterManager.h Contacts/Books/RosterManager.cpp
        Contacts/Books/OwnCard.h Contacts/Books/OwnCard.cpp
        Contacts/Books/AbstractPeerReader.h Contacts/Books/AbstractPeerReader.cpp
        Contacts/Books/DomainFolder.h
        Contacts/Books/DomainPageReader.h Contacts/Books/DomainPageReader.cpp
        Contacts/Books/DomainBookReader.h Contacts/Books/DomainBookReader.cpp
        Contacts/Books/DomainBook.h Contacts/Books/DomainBook.cpp
        Contacts/Books/DirectoryBookReader.h Contacts/Books/DirectoryBookReader.cpp
        Contacts/Books/DirectoryBook.h Contacts/Books/DirectoryBook.cpp
        Contacts/Commands/AddressBookCommands.h Contacts/Commands/AddressBookCommands.cpp
        Contacts/Commands/RosterCommands.h Contacts/Commands/RosterCommands.cpp
        Contacts/Commands/DirectoryCommands.h Contacts/Commands/DirectoryCommands.cpp
        Contacts/Commands/ProfileCommands.h Contacts/Commands/ProfileCommands.cpp
        Contacts/Commands/ContactCommandFactory.h
        Contacts/Models/DistinctContactsPeerModel.h Contacts/Models/DistinctContactsPeerModel.cpp
        Contacts/Models/ContactsPeerModelCompleter.h Contacts/Models/ContactsPeerModelCompleter.cpp
        Contacts/Models/ContactsPeerModel.h Contacts/Models/ContactsPeerModel.cpp
        Contacts/Models/ConcatenateContactsPeerModel.h Contacts/Models/ConcatenateContactsPeerModel.cpp
        Contacts/Models/ServerContactsPeerModel.h Contacts/Models/ServerContactsPeerModel.cpp
        Contacts/Models/ContactsFolderModel.h Contacts/Models/ContactsFolderModel.cpp
    PUBLIC XIMSSFolders XIMSSDatabase XIMSSTypes MaerluneModels XIMSSAccounts XIMSSTransactions LibAssertion
    PRIVATE XIMSSContactAvatars XIMSSLogging XIMSSLocalSettings XIMSSStorage
    RESOURCES Contacts/Resources/ContactsDatabase.qrc)
