# Accounts, agents and server preferences: the account agent with its plug-ins, status
# reading and settings, the account registry with the database factory, the server
# preference store, the offline-capable command, and the server strings. The agent creates
# the S/MIME plug-in of every account itself, so the certificates, their tables and model
# and the crypto manager (Crypto/) live here too; the key passwords go to the desktop's
# secret store (XIMSSConnection's DesktopSecrets).
#
# The module plug-ins under Agent/Modules/: Calls/CallManager (binds the session for calls,
# sends the call requests, reads the call events and keeps the call history table,
# Calls/CallHistoryDbProvider), Calls/ExternalVcsManager (the server's external
# video-conference systems, kept in "ExternalVCS") and Contacts/ContactsManager (on
# Agent/ModulePluginBase; it holds the address books and the roster of XIMSSContacts through
# Contacts/ContactBooks, with its in-memory book of the domain and directory kinds). The
# messengers register through the agent's plug-in factories (XIMSSMessenger, XIMSSChat);
# Storage/UploadManager and Storage/HttpFileDownloader live here, as the skin files of the
# session use them.
# S/MIME signatures are checked with OpenSSL's CMS.
find_package(OpenSSL REQUIRED)
maerlune_core_library(XIMSSAccounts
    FOLDERS Agent Settings/Preferences Crypto
    SOURCES
        Agent/IBasePlugin.h Agent/DatabaseDir.h Agent/ITolvaneAuditor.h
        Agent/ModuleDatabase.h
        Agent/XIMSSAgent.h Agent/XIMSSAgent.cpp
        Agent/XIMSSX2AuthManager.h Agent/XIMSSX2AuthManager.cpp
        Agent/ModulesHandler.h Agent/ModulesHandler.cpp
        Agent/AbstractCommand.h Agent/AbstractCommand.cpp
        Agent/AgentManager.h Agent/AgentManager.cpp
        Agent/ModulePluginBase.h Agent/ModulePluginBase.cpp
        Agent/AgentSettings.h Agent/AgentSettings.cpp
        Agent/TrustedAddresses.h Agent/TrustedAddresses.cpp
        Agent/XIMSSStringsInfo.h Agent/XIMSSStringsInfo.cpp
        Agent/XIMSSStrings.h Agent/XIMSSStrings.cpp
        Settings/Preferences/PrefsObserver.h Settings/Preferences/PrefSettingsDbProvider.h
        Settings/Preferences/PrefSettingsManager.h Settings/Preferences/PrefSettingsManager.cpp
        Agent/MessengerInfo.h Agent/MessengerInfo.cpp
        Agent/Modules/Storage/HttpFileDownloader.h Agent/Modules/Storage/HttpFileDownloader.cpp
        Agent/Modules/Storage/HttpFileDownloaderBuffered.h Agent/Modules/Storage/HttpFileDownloaderBuffered.cpp
        Agent/Modules/Storage/HttpFileUploader.h Agent/Modules/Storage/HttpFileUploader.cpp
        Agent/Modules/Storage/UploadManager.h Agent/Modules/Storage/UploadManager.cpp
        Agent/Modules/Calls/ExternalVcsManager.h Agent/Modules/Calls/ExternalVcsManager.cpp
        Agent/Modules/Contacts/DirectoryBookInfo.h Agent/Modules/Contacts/ContactsSettings.h Agent/Modules/Contacts/ContactsSettings.cpp
        Agent/Modules/Contacts/ContactsManager.h Agent/Modules/Contacts/ContactsManager.cpp
        Agent/Modules/Contacts/ContactBooks.h
        Agent/Modules/ISubscriptionManager.h
        Crypto/Certificate.h Crypto/Certificate.cpp
        Crypto/SecretStore.h Crypto/SecretStore.cpp
        Crypto/CertificateDbProvider.h Crypto/CertificateDbProvider.cpp
        Crypto/CryptoManager.h Crypto/CryptoManager.cpp
        Crypto/CertificateModel.h Crypto/CertificateModel.cpp
        Crypto/SmimeSignature.h Crypto/SmimeSignature.cpp
        Agent/Modules/Calls/CallManager.h Agent/Modules/Calls/CallManager.cpp
        Agent/Modules/Calls/CallHistoryDbProvider.h Agent/Modules/Calls/CallHistoryDbProvider.cpp
        Agent/Modules/ChatV2/PrefManager.h Agent/Modules/ChatV2/PrefManager.cpp
    PUBLIC Qt5::Network Qt5::Sql XIMSSConnection XIMSSDatabase XIMSSTypes XIMSSUtils XIMSSEnvironmentInfo LibCore
    PRIVATE Qt5::Xml XIMSSLocalSettings XIMSSLogging LibAssertion OpenSSL::Crypto
    RESOURCES Agent/Resources/Accounts.qrc)
