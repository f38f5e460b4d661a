# The process-wide agent manager and the server-preference store (stand-ins until
# the accounts subsystem provides them).
maerlune_core_area(XIMSSAgentManager
    SOURCES
        Agent/AgentManager.h
        Settings/PrefSettingsManager.h
    PUBLIC_DEPS Maerlune::XIMSSAgent)
