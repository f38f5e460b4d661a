# Local database layer: table declarations, the SQL composer, the table template,
# connections and scripts, schema updates and the offline-change journal. The SQLite
# driver "SQLITECIPHER" is part of it.
find_package(SQLite3 REQUIRED)
maerlune_core_library(XIMSSDatabase
    FOLDERS Database
    SOURCES
        Database/DbProviderData.h Database/DbProviderData.cpp
        Database/DbIndexInfo.h Database/DbIndexInfo.cpp
        Database/DbForeignKey.h Database/DbForeignKey.cpp
        Database/SqlQueryComposer.h Database/SqlQueryComposer.cpp
        Database/DbProviderBase.h Database/DbProviderBase.cpp
        Database/DbProvider.h
        Database/NativeSelect.h Database/NativeSelect.cpp
        Database/NativeWrite.h Database/NativeWrite.cpp
        Database/StatementCache.h Database/StatementCache.cpp
        Database/SchemaFacts.h Database/SchemaFacts.cpp
        Database/ReadTogether.h Database/ReadTogether.cpp
        Database/ErrorInfo.h Database/ErrorInfo.cpp
        Database/NotificationError.h Database/NotificationError.cpp
        Database/OfflineChange.h
        Database/OptionalColumns.h
        Database/OfflineChangesDbProvider.h Database/OfflineChangesDbProvider.cpp
        Database/OfflineChangeCommand.h
        Database/OfflineChangeReplay.h Database/OfflineChangeReplay.cpp
        Database/UpdateDbProvider.h Database/UpdateDbProvider.cpp
        Database/UpdateWhenChanged.h
        Database/SqliteCipherDriver.h Database/SqliteCipherDriver.cpp
        Database/WalCheckpointer.h Database/WalCheckpointer.cpp
        Database/DatabaseUtils.h Database/DatabaseUtils.cpp
    PUBLIC Qt5::Sql XIMSSTransactions XIMSSLogging
    PRIVATE SQLite::SQLite3 XIMSSUtils LibAssertion
    RESOURCES Database/Resources/XIMSSDatabase.qrc)
