# System helpers of the core: files and folders, folder walks, path and size
# checks, the background worker, reply time-outs, one-shot connections and
# the environment collectors.
maerlune_core_area(XIMSSSystemUtils
    SOURCES
        Utils/FileSystemUtils.h Utils/FileSystemUtils.cpp
        Utils/IEntryIterator.h
        Utils/EntryIterator.h Utils/EntryIterator.cpp
        Utils/DirIterator.h Utils/DirIterator.cpp
        Utils/FileIterator.h Utils/FileIterator.cpp
        Utils/SimpleFileIterator.h Utils/SimpleFileIterator.cpp
        Utils/PathValidator.h Utils/PathValidator.cpp
        Utils/FileSizeValidator.h Utils/FileSizeValidator.cpp
        Utils/SyncQueue.h
        Utils/BackgroundWorker.h Utils/BackgroundWorker.cpp
        Utils/ReplyTimeout.h Utils/ReplyTimeout.cpp
        Utils/ConnectJanitor.h Utils/ConnectJanitor.cpp
        EnvironmentInfo/CollectInfoBase.h EnvironmentInfo/CollectInfoBase.cpp
        EnvironmentInfo/SQLiteInfo.h EnvironmentInfo/SQLiteInfo.cpp
        EnvironmentInfo/GenericInfo.h EnvironmentInfo/GenericInfo.cpp
    PUBLIC_DEPS Qt5::Gui Qt5::Network Qt5::Sql Maerlune::XIMSSLogging Maerlune::LibAssertion
    PRIVATE_DEPS Maerlune::XIMSSSession)
