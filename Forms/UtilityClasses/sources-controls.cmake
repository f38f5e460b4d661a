# Shared widgets: controls.
list(APPEND UTILITY_CLASSES_SOURCES
)
