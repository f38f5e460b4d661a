# Shared widgets: contact selection, preview and inspection.
list(APPEND UTILITY_CLASSES_SOURCES
    CompactContactSelectionWidget.h CompactContactSelectionWidget.cpp
    ContactActions.h ContactActions.cpp
    ContactPreviewWidget.h ContactPreviewWidget.cpp
    AvatarViewerWindow.h AvatarViewerWindow.cpp
)
