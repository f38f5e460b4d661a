# The account's connection to its server.
#
# XIMSSSession: the values every layer shares — the connection record, the session
# information with its second-factor offer, the server's features, the server URLs and the
# account's network logger. It depends on Qt and logging only, so the message layer and the
# utilities can use it without linking the connection machinery.
maerlune_core_area(XIMSSSession
    SOURCES
        Agent/ArgumentGuard.h
        Agent/ClientVersion.h Agent/ClientVersion.cpp
        Agent/XimssUtils.h Agent/XimssUtils.cpp
        Agent/XIMSSFeatures.h Agent/XIMSSFeatures.cpp
        Agent/XIMSSX2Auth.h Agent/XIMSSX2Auth.cpp
        Agent/XIMSSSessionInfo.h Agent/XIMSSSessionInfo.cpp
        Agent/XIMSSConnectionInfo.h Agent/XIMSSConnectionInfo.cpp
        Agent/XIMSSUrls.h Agent/XIMSSUrls.cpp
        Agent/NetworkLogger.h Agent/NetworkLogger.cpp
        Agent/LogMasking.h Agent/LogMasking.cpp
    PUBLIC_DEPS Qt5::Xml Maerlune::XIMSSLogging
    PRIVATE_DEPS Maerlune::XIMSSUtils)
target_compile_definitions(XIMSSSession PRIVATE MAERLUNE_AGENT_VERSION="${MAERLUNE_VERSION}")

# XIMSSAgent: the connection machinery of one account — transport, request queue, launcher,
# long poll, login and session restore, two-factor login and the account's other sessions.
# Stand-ins until the accounts area provides them: Agent/AgentManager (the current agent only)
# and Agent/XIMSSLocale (the lookup's argument checks, no string tables).
maerlune_core_area(XIMSSAgent
    SOURCES
        Agent/TransactionErrorCode.h
        Agent/AgentConnectionDbProvider.h Agent/AgentConnectionDbProvider.cpp
        Agent/AccountsDbWriter.h Agent/AccountsDbWriter.cpp
        Agent/XIMSSNetworkManager.h Agent/XIMSSNetworkManager.cpp
        Agent/NetworkLogFormat.h
        Agent/TransactionManager.h Agent/TransactionManager.cpp
        Agent/TransactionLauncher.h Agent/TransactionLauncher.cpp
        Agent/XIMSSListenManager.h Agent/XIMSSListenManager.cpp
        Agent/ConnectionManager.h Agent/ConnectionManager.cpp
        Agent/XIMSSAgent.h Agent/XIMSSAgent.cpp
        Agent/XIMSSX2AuthManager.h Agent/XIMSSX2AuthManager.cpp
        Agent/XIMSSActiveSessionInfo.h Agent/XIMSSActiveSessionInfo.cpp
        Agent/XIMSSActiveSession.h Agent/XIMSSActiveSession.cpp
        Agent/AgentManager.h Agent/AgentManager.cpp
        Agent/XIMSSLocale.h Agent/XIMSSLocale.cpp
    PUBLIC_DEPS
        Qt5::Network Qt5::Sql Maerlune::XIMSSSession Maerlune::XIMSSTransactions Maerlune::XIMSSSystemUtils
        Maerlune::XIMSSLogging Maerlune::LibAssertion Maerlune::xmlParser)
