# The account's connection to its server: server addresses, the network log and its
# masking, transport, request queue, launcher, long poll, login and session restore,
# two-factor login, the account's other sessions, and the agent with its connection
# record in the accounts database.
maerlune_core_library(XIMSSConnection
    SOURCES
        Agent/XIMSSUrls.h Agent/XIMSSUrls.cpp
        Agent/LogMasking.h Agent/LogMasking.cpp
        Agent/TransactionErrorCode.h
        Agent/AgentConnectionDbProvider.h Agent/AgentConnectionDbProvider.cpp
        Agent/AccountsDbWriter.h Agent/AccountsDbWriter.cpp
        Agent/XIMSSHttpReply.h Agent/XIMSSHttpReply.cpp
        Agent/XIMSSHttpConnection.h Agent/XIMSSHttpConnection.cpp
        Agent/XIMSSHttpAccess.h Agent/XIMSSHttpAccess.cpp
        Agent/XIMSSNetworkManager.h Agent/XIMSSNetworkManager.cpp
        Agent/NetworkLogFormat.h
        Agent/TransactionManager.h Agent/TransactionManager.cpp
        Agent/TransactionLauncher.h Agent/TransactionLauncher.cpp
        Agent/XIMSSListenManager.h Agent/XIMSSListenManager.cpp
        Agent/ConnectionManager.h Agent/ConnectionManager.cpp
        Agent/XIMSSActiveSessionInfo.h Agent/XIMSSActiveSessionInfo.cpp
        Agent/XIMSSActiveSession.h Agent/XIMSSActiveSession.cpp
    PUBLIC Qt5::Network Qt5::Sql XIMSSUtils XIMSSTypes XIMSSTransactions XIMSSDatabase XIMSSLogging
    PRIVATE LibAssertion xmlParser)
