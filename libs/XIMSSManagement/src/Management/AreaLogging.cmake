# Logging front end on spdlog/fmt; built into both programs.
maerlune_core_area(XIMSSLogging
    SOURCES
        Logging/Logger.h Logging/Logger.cpp
        Logging/LoggerSettings.h Logging/LoggerSettings.cpp
        Logging/LoggerRegistry.h Logging/LoggerRegistry.cpp
        Logging/QDebugMessageHandler.h Logging/QDebugMessageHandler.cpp
        Logging/LogFormat.h
        Logging/SafeFileName.h Logging/SafeFileName.cpp
    PUBLIC_DEPS spdlog::spdlog fmt::fmt)
