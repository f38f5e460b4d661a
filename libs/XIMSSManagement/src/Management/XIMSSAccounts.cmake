# Accounts, agents and server preferences: the account agent with its plug-ins, status
# reading and settings, the account registry with the database factory, the server
# preference store, the offline-capable command, and the server strings.
#
# Stand-ins (smallest forms of the module plug-ins that later subsystems replace):
# Calls/ExternalVcsManager, Contacts/ContactsManager, Storage/StorageManager,
# Calendar/CalendarsManager, Crypto/CryptoManager, Calls/CallManager,
# Chat/DialogsManager, ChatV2/ChatManager, Tasks/TaskManager, ChatV2/MessengerInfo,
# Storage/HttpFileDownloader, Storage/UploadManager, Storage/EmailAttachment,
# Storage/StorageFileDirItem, Storage/StorageBase, Storage/StorageCommands,
# Contacts/AddressGroupPeer, Contacts/ContactsPeerModelCompleter.
maerlune_core_library(XIMSSAccounts
    SOURCES
        Agent/IBasePlugin.h Agent/ObjectState.h Agent/DatabaseDir.h Agent/ITolvaneAuditor.h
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
        Storage/UploadManager.h Storage/UploadManager.cpp Storage/EmailAttachment.h
        Storage/StorageFileDirItem.h
        Calls/ExternalVcsManager.h
        Contacts/ContactsManager.h Contacts/AddressGroupPeer.h
        Contacts/ContactsPeerModelCompleter.h Contacts/ContactsPeerModelCompleter.cpp
        Storage/StorageManager.h Storage/StorageManager.cpp
        Storage/StorageBase.h Storage/StorageCommands.h Storage/StorageCommands.cpp
        Storage/ISubscriptionManager.h
        Calendar/CalendarsManager.h
        Calendar/EventProxyModelBase.h
        Crypto/CryptoManager.h
        Calls/CallManager.h
        Chat/DialogsManager.h
        ChatV2/ChatManager.h
        Tasks/TaskManager.h
    PUBLIC Qt5::Network Qt5::Sql Qt5::Xml XIMSSConnection XIMSSDatabase XIMSSTypes XIMSSUtils XIMSSEnvironmentInfo LibCore
    PRIVATE XIMSSLocalSettings XIMSSLogging LibAssertion
    RESOURCES Resources/Database/Accounts.qrc)
