# Logging front end on spdlog/fmt.
maerlune_core_library(XIMSSLogging
    FOLDERS Logging
    SOURCES
        Logging/Logger.h Logging/Logger.cpp Logging/LogMasking.h
        Logging/LoggerSettings.h Logging/LoggerSettings.cpp
        Logging/LoggerRegistry.h Logging/LoggerRegistry.cpp
        Logging/QDebugMessageHandler.h Logging/QDebugMessageHandler.cpp
        Logging/LogFormat.h
        Logging/LineFormatters.h Logging/LineFormatters.cpp
        Logging/LogSinks.h Logging/LogSinks.cpp
        Logging/SafeFileName.h Logging/SafeFileName.cpp
    PUBLIC spdlog::spdlog fmt::fmt)
