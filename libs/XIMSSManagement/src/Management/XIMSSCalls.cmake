# XIMSSCalls: the calls core above the session descriptions of XIMSSTypes: the negotiation
# of one call's description against the peer's (SdpHandler).
maerlune_core_library(XIMSSCalls
    FOLDERS Calls
    SOURCES
        Calls/SdpHandler.h Calls/SdpHandler.cpp
    PUBLIC XIMSSTypes
    PRIVATE XIMSSLogging)
