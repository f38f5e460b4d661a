#include "Logging/Logger.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace Kestrune {

namespace LoggerLevelHelpers {
int toSpdLevel(LoggerLevel level)
{
    switch (level) {
    case LoggerLevel::debug:
        return spdlog::level::debug;
    case LoggerLevel::info:
        return spdlog::level::info;
    case LoggerLevel::warning:
        return spdlog::level::warn;
    case LoggerLevel::critical:
        return spdlog::level::critical;
    }
    return spdlog::level::info;
}
} // namespace LoggerLevelHelpers

Logger::Logger()
    : m_logger(spdlog::default_logger())
{
}

Logger::Logger(const std::string& name)
    : m_logger(spdlog::get(name))
{
    if (!m_logger) {
        m_logger = spdlog::default_logger();
    }
}

Logger::Logger(std::shared_ptr<spdlog::logger> logger)
    : m_logger(logger ? std::move(logger) : spdlog::default_logger())
{
}

bool Logger::shouldLog(LoggerLevel level) const
{
    return m_logger->should_log(static_cast<spdlog::level::level_enum>(LoggerLevelHelpers::toSpdLevel(level)));
}

std::string Logger::name() const
{
    return m_logger->name();
}

void Logger::log(LoggerSourceLoc location, LoggerLevel level, const std::string& text) const
{
    logText(location, level, text);
}

void Logger::logText(LoggerSourceLoc location, LoggerLevel level, std::string_view text) const
{
    const auto spdLevel = static_cast<spdlog::level::level_enum>(LoggerLevelHelpers::toSpdLevel(level));
    if (!m_logger->should_log(spdLevel)) {
        return;
    }
    const spdlog::source_loc source(
        location.file ? location.file : "", location.line, location.function ? location.function : "");
    m_logger->log(std::chrono::system_clock::now(), source, spdLevel, spdlog::string_view_t(text.data(), text.size()));
}

void Logger::debug(LoggerSourceLoc location, const std::string& text) const
{
    log(location, LoggerLevel::debug, text);
}

void Logger::info(LoggerSourceLoc location, const std::string& text) const
{
    log(location, LoggerLevel::info, text);
}

void Logger::warning(LoggerSourceLoc location, const std::string& text) const
{
    log(location, LoggerLevel::warning, text);
}

void Logger::critical(LoggerSourceLoc location, const std::string& text) const
{
    log(location, LoggerLevel::critical, text);
}

} // namespace Kestrune
