# Shared widgets: views.
list(APPEND UTILITY_CLASSES_SOURCES
)
