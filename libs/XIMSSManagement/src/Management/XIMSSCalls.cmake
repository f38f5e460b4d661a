# XIMSSCalls: the calls core above the session descriptions of XIMSSTypes: the negotiation
# of one call's description against the peer's (SdpHandler), and the call history models of
# the call history page (CallHistoryModel, CallHistoryProxyModel), and the microphone and
# speaker of a call (AudioInput, AudioOutput over streams of the sound server).
maerlune_core_library(XIMSSCalls
    FOLDERS Calls
    SOURCES
        Calls/SdpHandler.h Calls/SdpHandler.cpp
        Calls/CallHistoryModel.h Calls/CallHistoryModel.cpp
        Calls/CallHistoryProxyModel.h Calls/CallHistoryProxyModel.cpp
        Calls/AudioFormatText.h Calls/AudioFormatText.cpp
        Calls/AudioInput.h Calls/AudioInput.cpp
        Calls/AudioOutput.h Calls/AudioOutput.cpp
        Calls/PlaybackQueue.h Calls/PlaybackQueue.cpp
        Calls/AudioDeviceLookup.h Calls/AudioDeviceLookup.cpp
    PUBLIC XIMSSTypes LibPulseAudio Qt5::Gui Qt5::Multimedia
    PRIVATE LibAssertion XIMSSAccounts XIMSSContactAvatars XIMSSTheme LibFontAwesome XIMSSLogging)
