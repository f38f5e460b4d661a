# The file storage core: the storage entries and their tables in the account's "storage"
# database, the storage manager (the account's plug-in that mirrors the server's file tree,
# lists and merges it, and keeps the quota) and its requests.
#
# Stand-ins kept until their parts of the storage core are built: Storage/StorageCommands,
# Storage/StorageFileDirItem, Storage/StorageFileDirsModel (with the picker's proxy and finder).
maerlune_core_library(XIMSSStorage
    FOLDERS Storage
    SOURCES
        Storage/ServerSpecialAndVirtualEntries.h Storage/ServerSpecialAndVirtualEntries.cpp
        Storage/StorageBase.h Storage/StorageBase.cpp
        Storage/StorageFileDbProvider.h Storage/StorageFileDbProvider.cpp
        Storage/StorageFileDirDbProvider.h Storage/StorageFileDirDbProvider.cpp
        Storage/FileListTransaction.h Storage/FileListTransaction.cpp
        Storage/FileDirInfoTransaction.h Storage/FileDirInfoTransaction.cpp
        Storage/StorageManager.h Storage/StorageManager.cpp Storage/StorageManagerTree.cpp
        Storage/StorageManagerListing.cpp
        Storage/StorageCommands.h Storage/StorageCommands.cpp
        Storage/StorageFileDirItem.h
        Storage/StorageFileDirsModel.h Storage/StorageFileDirsModel.cpp
    PUBLIC Qt5::Sql XIMSSAccounts XIMSSDatabase XIMSSTransactions XIMSSTypes LibCore
    PRIVATE XIMSSLogging XIMSSUtils LibAssertion xmlParser
    RESOURCES Storage/Resources/StorageDatabase.qrc)
