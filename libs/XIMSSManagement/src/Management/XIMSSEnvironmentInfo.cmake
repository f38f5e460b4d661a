# What the program knows of the machine it runs on, for reports: the system and
# program description and the SQLite build.
maerlune_core_library(XIMSSEnvironmentInfo
    FOLDERS EnvironmentInfo
    SOURCES
        EnvironmentInfo/CollectInfoBase.h EnvironmentInfo/CollectInfoBase.cpp
        EnvironmentInfo/SQLiteInfo.h EnvironmentInfo/SQLiteInfo.cpp
        EnvironmentInfo/GenericInfo.h EnvironmentInfo/GenericInfo.cpp
    PRIVATE Qt5::Sql XIMSSDatabase)
