# Shared widgets: contact selection, address completion, preview and inspection.
list(APPEND UTILITY_CLASSES_SOURCES
    CompactContactSelectionWidget.h CompactContactSelectionWidget.cpp
    ContactActions.h ContactActions.cpp
    TransferActions.h TransferActions.cpp
    ContactsModelCompleter.h ContactsModelCompleter.cpp
    ContactPreviewWidget.h ContactPreviewWidget.cpp
    AvatarViewerWindow.h AvatarViewerWindow.cpp
)
