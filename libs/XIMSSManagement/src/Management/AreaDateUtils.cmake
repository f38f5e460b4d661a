# XIMSS date-time text, time-zone conversions and closed date ranges; usable from any thread.
# Settings/*ApplicationSettings are stand-ins of the local settings store (the
# configured time zone) until the settings area provides the full store.
maerlune_core_area(XIMSSDateUtils
    SOURCES
        Utils/DateUtils.h Utils/DateUtils.cpp
        Settings/BaseApplicationSettings.h Settings/BaseApplicationSettings.cpp
        Settings/ApplicationSettings.h Settings/ApplicationSettings.cpp
        Settings/GuiApplicationSettings.h Settings/GuiApplicationSettings.cpp
    PUBLIC_DEPS Qt5::Core)
