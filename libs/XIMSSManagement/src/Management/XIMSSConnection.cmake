# The account's connection to its server: server addresses, the network log and its
# masking, transport, request queue, launcher, long poll, login and session restore,
# two-factor login, the trusted authority of the loopback test server, the account's other
# sessions, and the agent with its connection record in the accounts database, whose
# password and session id are kept in the desktop's secret store (DesktopSecrets, libsecret).
maerlune_core_library(XIMSSConnection
    FOLDERS Agent/Connection
    SOURCES
        Agent/Connection/XIMSSUrls.h Agent/Connection/XIMSSUrls.cpp
        Agent/Connection/LoopbackTrust.h Agent/Connection/LoopbackTrust.cpp
        Agent/Connection/DemoServer.h Agent/Connection/DemoServer.cpp
        Agent/Connection/LogMasking.h Agent/Connection/LogMasking.cpp
        Agent/Connection/TransactionErrorCode.h
        Agent/Connection/AgentConnectionDbProvider.h Agent/Connection/AgentConnectionDbProvider.cpp
        Agent/Connection/AccountsDbWriter.h Agent/Connection/AccountsDbWriter.cpp
        Agent/Connection/DesktopSecrets.h Agent/Connection/DesktopSecrets.cpp
        Agent/Connection/HttpWire.h Agent/Connection/HttpWire.cpp
        Agent/Connection/XIMSSHttpExchange.h
        Agent/Connection/XIMSSHttpReply.h Agent/Connection/XIMSSHttpReply.cpp
        Agent/Connection/XIMSSHttpPackage.h Agent/Connection/XIMSSHttpPackage.cpp
        Agent/Connection/XIMSSHttpConnection.h Agent/Connection/XIMSSHttpConnection.cpp
        Agent/Connection/XIMSSHttpAccess.h Agent/Connection/XIMSSHttpAccess.cpp
        Agent/Connection/XIMSSNetworkManager.h Agent/Connection/XIMSSNetworkManager.cpp
        Agent/Connection/NetworkLogFormat.h
        Agent/Connection/TransactionManager.h Agent/Connection/TransactionManager.cpp
        Agent/Connection/AwaitedRequests.h Agent/Connection/AwaitedRequests.cpp
        Agent/Connection/TransactionLauncher.h Agent/Connection/TransactionLauncher.cpp
        Agent/Connection/IHttpApi.h Agent/Connection/IHttpApi.cpp
        Agent/Connection/XIMSSListenManager.h Agent/Connection/XIMSSListenManager.cpp
        Agent/Connection/ConnectionManager.h Agent/Connection/ConnectionManager.cpp
        Agent/Connection/XIMSSActiveSessionInfo.h Agent/Connection/XIMSSActiveSessionInfo.cpp
        Agent/Connection/XIMSSActiveSession.h Agent/Connection/XIMSSActiveSession.cpp
    PUBLIC Qt5::Network Qt5::Sql XIMSSUtils XIMSSTypes XIMSSTransactions XIMSSDatabase XIMSSLogging
    PRIVATE LibAssertion xmlParser ${LIBSECRET_LINK_LIBRARIES})
# libsecret's flags (-pthread among them) stay with the one file that includes it, so the
# library keeps its shared precompiled header.
set_source_files_properties(Agent/Connection/DesktopSecrets.cpp PROPERTIES
    SKIP_PRECOMPILE_HEADERS ON INCLUDE_DIRECTORIES "${LIBSECRET_INCLUDE_DIRS}")
