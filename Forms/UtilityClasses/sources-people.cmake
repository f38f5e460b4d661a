# Shared widgets: people.
list(APPEND UTILITY_CLASSES_SOURCES
)
