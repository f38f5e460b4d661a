# Shared widgets: people.
list(APPEND UTILITY_CLASSES_SOURCES
    FlowLayout.h FlowLayout.cpp
    BaseAttachmentWidget.h BaseAttachmentWidget.cpp
    ParticipantButton.h ParticipantButton.cpp
    WarningOutsideAddressDomainWidget.h WarningOutsideAddressDomainWidget.cpp
    PeerListSelectorWidget.h PeerListSelectorWidget.cpp
    PeerTreeSelectorWidget.h PeerTreeSelectorWidget.cpp
    SubscribeWidget.h SubscribeWidget.cpp
)
