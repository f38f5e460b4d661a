# The file storage core: the storage entries and their tables in the account's "storage"
# database, the storage manager (the account's plug-in that mirrors the server's file tree,
# lists and merges it, and keeps the quota) and its requests, and the tree model with its
# sort-and-filter proxies, the search of the tree by name, and the download of stored files.
# Also the attributes of entries (access passwords and access lists) with the commands that
# write them, the subscriptions to other users' entries and the walk of what a user shares.
maerlune_core_library(XIMSSStorage
    FOLDERS Storage
    SOURCES
        Storage/ServerSpecialAndVirtualEntries.h Storage/ServerSpecialAndVirtualEntries.cpp
        Storage/StorageBase.h Storage/StorageBase.cpp
        Storage/StorageFileDbProvider.h Storage/StorageFileDbProvider.cpp
        Storage/StorageFileDirDbProvider.h Storage/StorageFileDirDbProvider.cpp
        Storage/FileListTransaction.h Storage/FileListTransaction.cpp
        Storage/FileDirInfoTransaction.h Storage/FileDirInfoTransaction.cpp
        Storage/StorageLock.h Storage/StorageLock.cpp
        Storage/StorageManager.h Storage/StorageManager.cpp Storage/StorageManagerTree.cpp
        Storage/StorageManagerListing.cpp Storage/StorageManagerOperations.cpp Storage/StorageManagerReplay.cpp
        Storage/StorageManagerSharing.cpp Storage/StorageManagerSubscriptions.cpp
        Storage/StorageManagerFolderUpload.cpp Storage/LocalFolderScan.h Storage/LocalFolderScan.cpp
        Storage/FileAttributeTransactions.h Storage/FileAttributeTransactions.cpp
        Storage/FileSubscriptionTransactions.h Storage/FileSubscriptionTransactions.cpp
        Storage/StorageTreeResolver.h Storage/StorageTreeResolver.cpp
        Storage/FileOperationTransactions.h Storage/FileOperationTransactions.cpp
        Storage/StorageCommand.h Storage/StorageCommand.cpp
        Storage/StorageCommands.h Storage/StorageCommands.cpp
        Storage/StorageFileDirItem.h Storage/StorageFileDirItem.cpp
        Storage/StorageFileDirsModel.h Storage/StorageFileDirsModel.cpp
        Storage/StorageFileDirsProxyModel.h Storage/StorageFileDirsProxyModel.cpp
        Storage/StorageFileFinder.h Storage/StorageFileFinder.cpp
        Storage/FileDownloadManager.h Storage/FileDownloadManager.cpp
        Storage/FileUploadManager.h Storage/FileUploadManager.cpp
    PUBLIC Qt5::Sql XIMSSAccounts XIMSSDatabase XIMSSTransactions XIMSSTypes LibCore
    PRIVATE Qt5::Gui XIMSSFolders XIMSSLogging XIMSSUtils XIMSSTheme LibFontAwesome LibAssertion xmlParser
    RESOURCES Storage/Resources/StorageDatabase.qrc)
