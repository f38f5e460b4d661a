# XIMSSCalls: the calls core above the session descriptions of XIMSSTypes: the negotiation
# of one call's description against the peer's (SdpHandler), and the call history models of
# the call history page (CallHistoryModel, CallHistoryProxyModel).
maerlune_core_library(XIMSSCalls
    FOLDERS Calls
    SOURCES
        Calls/SdpHandler.h Calls/SdpHandler.cpp
        Calls/CallHistoryModel.h Calls/CallHistoryModel.cpp
        Calls/CallHistoryProxyModel.h Calls/CallHistoryProxyModel.cpp
    PUBLIC XIMSSTypes Qt5::Gui
    PRIVATE XIMSSAccounts XIMSSContactAvatars XIMSSTheme LibFontAwesome XIMSSLogging)
