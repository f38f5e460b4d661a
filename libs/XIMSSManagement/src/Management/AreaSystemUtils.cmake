# System helpers of the core: background worker, reply time-outs, one-shot connections.
maerlune_core_area(XIMSSSystemUtils
    SOURCES
        Utils/SyncQueue.h
        Utils/BackgroundWorker.h Utils/BackgroundWorker.cpp
        Utils/ReplyTimeout.h Utils/ReplyTimeout.cpp
        Utils/ConnectJanitor.h Utils/ConnectJanitor.cpp
    PUBLIC_DEPS Qt5::Network Maerlune::XIMSSLogging Maerlune::LibAssertion)
