# The local settings store: the application's settings file and the values every layer
# reads from it (the configured time zone among them).
maerlune_core_library(XIMSSLocalSettings
    FOLDERS Settings
    SOURCES
        Settings/BaseApplicationSettings.h Settings/BaseApplicationSettings.cpp
        Settings/ApplicationSettings.h Settings/ApplicationSettings.cpp
    PRIVATE
        LibAssertion)
