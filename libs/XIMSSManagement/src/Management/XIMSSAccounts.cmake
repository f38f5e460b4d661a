# Accounts, agents and server preferences: the account agent with its plug-ins, status
# reading and settings, the account registry with the database factory, the server
# preference store, the offline-capable command, and the server strings. The agent creates
# the S/MIME plug-in of every account itself, so the certificates, their tables and model
# and the crypto manager (Crypto/) live here too; the key passwords go to the desktop's
# secret store through libsecret.
#
# Stand-ins (smallest forms of the module plug-ins that later subsystems replace):
# Calls/ExternalVcsManager, Contacts/ContactsManager, Storage/StorageManager,
# Calendar/CalendarsManager, Calls/CallManager,
# Chat/DialogsManager, ChatV2/ChatManager, Tasks/TaskManager, ChatV2/MessengerInfo,
# Storage/HttpFileDownloader, Calendar/CalendarEvent, Chat/DialogHistoryNote,
# Storage/StorageFileDirItem, Storage/StorageBase, Storage/StorageCommands, Storage/StorageFileDirsModel,
# Contacts/ContactsPeerModelCompleter, Contacts/AddressBookSave, Contacts/RosterPeer,
# Contacts/RosterManager (the answers to friendship requests only).
maerlune_core_library(XIMSSAccounts
    SOURCES
        Agent/IBasePlugin.h Agent/DatabaseDir.h Agent/ITolvaneAuditor.h
        Agent/ModuleDatabase.h
        Agent/XIMSSAgent.h Agent/XIMSSAgent.cpp
        Agent/XIMSSX2AuthManager.h Agent/XIMSSX2AuthManager.cpp
        Agent/ModulesHandler.h Agent/ModulesHandler.cpp
        Agent/AbstractCommand.h Agent/AbstractCommand.cpp
        Agent/AgentManager.h Agent/AgentManager.cpp
        Agent/ModulePluginStandIn.h Agent/ModulePluginStandIn.cpp
        Agent/AgentSettings.h Agent/AgentSettings.cpp
        Agent/TrustedAddresses.h Agent/TrustedAddresses.cpp
        Agent/XIMSSStringsInfo.h Agent/XIMSSStringsInfo.cpp
        Agent/XIMSSStrings.h Agent/XIMSSStrings.cpp
        Agent/XIMSSLocale.h Agent/XIMSSLocale.cpp
        Settings/PrefsObserver.h Settings/PrefSettingsDbProvider.h
        Settings/PrefSettingsManager.h Settings/PrefSettingsManager.cpp
        ChatV2/MessengerInfo.h ChatV2/MessengerInfo.cpp
        Storage/HttpFileDownloader.h Storage/HttpFileDownloader.cpp
        Storage/UploadManager.h Storage/UploadManager.cpp
        Storage/StorageFileDirItem.h Storage/StorageFileDirsModel.h Storage/StorageFileDirsModel.cpp
        Calls/ExternalVcsManager.h
        Contacts/ContactsManager.h Contacts/ContactsManager.cpp
        Contacts/RosterManager.h Contacts/RosterManager.cpp Contacts/RosterPeer.h
        Contacts/ContactsPeerModelCompleter.h Contacts/ContactsPeerModelCompleter.cpp
        Contacts/AddressBookSave.h
        Storage/StorageManager.h Storage/StorageManager.cpp
        Storage/StorageBase.h Storage/StorageCommands.h Storage/StorageCommands.cpp
        Folders/ISubscriptionManager.h
        Calendar/CalendarsManager.h Calendar/CalendarEvent.h
        Calendar/EventProxyModelBase.h
        Crypto/Certificate.h Crypto/Certificate.cpp
        Crypto/SecretStore.h Crypto/SecretStore.cpp
        Crypto/CertificateDbProvider.h Crypto/CertificateDbProvider.cpp
        Crypto/CryptoManager.h Crypto/CryptoManager.cpp
        Crypto/CertificateModel.h Crypto/CertificateModel.cpp
        Calls/CallManager.h
        Chat/DialogsManager.h Chat/DialogsManager.cpp Chat/DialogHistoryNote.h
        ChatV2/ChatManager.h
        Tasks/TaskManager.h
    PUBLIC Qt5::Network Qt5::Sql Qt5::Xml XIMSSConnection XIMSSDatabase XIMSSTypes XIMSSUtils XIMSSEnvironmentInfo LibCore
    PRIVATE XIMSSLocalSettings XIMSSLogging LibAssertion ${LIBSECRET_LINK_LIBRARIES}
    RESOURCES Resources/Database/Accounts.qrc)
# libsecret's flags (-pthread among them) stay with the one file that includes it, so the
# library keeps its shared precompiled header.
set_source_files_properties(Crypto/SecretStore.cpp PROPERTIES
    SKIP_PRECOMPILE_HEADERS ON INCLUDE_DIRECTORIES "${LIBSECRET_INCLUDE_DIRS}")
