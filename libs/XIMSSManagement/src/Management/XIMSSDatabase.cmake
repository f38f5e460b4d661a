# Local database layer: table declarations, the SQL composer, the table template,
# connections and scripts, schema updates and the offline-change journal. The SQLite
# driver "SQLITECIPHER" is part of it.
find_package(SQLite3 REQUIRED)
maerlune_core_library(XIMSSDatabase
    SOURCES
        DbProviderData.h DbProviderData.cpp
        DbIndexInfo.h DbIndexInfo.cpp
        DbForeignKey.h DbForeignKey.cpp
        SqlQueryComposer.h SqlQueryComposer.cpp
        DbProviderBase.h DbProviderBase.cpp
        DbProvider.h
        ErrorInfo.h ErrorInfo.cpp
        NotificationError.h NotificationError.cpp
        OfflineChange.h
        OfflineChangesDbProvider.h OfflineChangesDbProvider.cpp
        UpdateDbProvider.h UpdateDbProvider.cpp
        SqliteCipherDriver.h SqliteCipherDriver.cpp
        Utils/DatabaseUtils.h Utils/DatabaseUtils.cpp
    PUBLIC Qt5::Sql XIMSSTransactions XIMSSLogging
    PRIVATE SQLite::SQLite3 XIMSSUtils LibAssertion LibCore
    RESOURCES Resources/Database/XIMSSDatabase.qrc)
