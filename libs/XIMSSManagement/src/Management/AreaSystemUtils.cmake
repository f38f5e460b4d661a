# System helpers of the core: files and folders, background worker, reply
# time-outs and one-shot connections.
maerlune_core_area(XIMSSSystemUtils
    SOURCES
        Utils/FileSystemUtils.h Utils/FileSystemUtils.cpp
        Utils/SyncQueue.h
        Utils/BackgroundWorker.h Utils/BackgroundWorker.cpp
        Utils/ReplyTimeout.h Utils/ReplyTimeout.cpp
        Utils/ConnectJanitor.h Utils/ConnectJanitor.cpp
    PUBLIC_DEPS Qt5::Gui Qt5::Network Maerlune::XIMSSLogging Maerlune::LibAssertion)
