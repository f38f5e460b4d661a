#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace Kestrune {

enum class LoggerLevel { debug = 0, info = 1, warning = 2, critical = 3 };

/// The place a record comes from.
struct LoggerSourceLoc
{
    int line = 0;
    const char* file = nullptr; ///< source file name without folder
    const char* function = nullptr; ///< the function's full signature
    /// Set when file and function are literals of the program (KLOG_SOURCE_LOC): the same
    /// address always holds the same text, so the sinks may keep what they make of it.
    bool literal = false;
};

/// A handle on one named logger; cheap to copy.
class Logger
{
public:
    /// Bound to the default logger.
    Logger();
    /// Bound to the registered logger @p name, or to the default logger when there is none.
    explicit Logger(const std::string& name);
    explicit Logger(std::shared_ptr<spdlog::logger> logger);

    void log(LoggerSourceLoc location, LoggerLevel level, const std::string& text) const;
    /// The same for a text the caller keeps (the logging macros' stack buffer).
    void logText(LoggerSourceLoc location, LoggerLevel level, std::string_view text) const;
    void debug(LoggerSourceLoc location, const std::string& text) const;
    void info(LoggerSourceLoc location, const std::string& text) const;
    void warning(LoggerSourceLoc location, const std::string& text) const;
    void critical(LoggerSourceLoc location, const std::string& text) const;

    /// False when a record of @p level would be dropped; lets callers skip costly formatting.
    bool shouldLog(LoggerLevel level) const;
    std::string name() const;
    const std::shared_ptr<spdlog::logger>& backend() const { return m_logger; }

private:
    std::shared_ptr<spdlog::logger> m_logger;
};

namespace LoggerLevelHelpers {
int toSpdLevel(LoggerLevel level);
}

namespace Detail {
constexpr const char* fileNameOf(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/') {
            name = p + 1;
        }
    }
    return name;
}
} // namespace Detail

} // namespace Kestrune

/// The location of the place this macro stands, as records carry it.
#define KLOG_SOURCE_LOC                                                                                                \
    ::Kestrune::LoggerSourceLoc                                                                                        \
    {                                                                                                                  \
        __LINE__, ::Kestrune::Detail::fileNameOf(__FILE__), __PRETTY_FUNCTION__, true                                  \
    }

/// Logging at a call site in one line, fmt style:
///   KLOG_INFO(logger, "Completed: {} (id: {})", name, id);
/// The text is formatted only when the logger would write the record, into a buffer on the
/// stack (a usual line needs no allocation).
#define KLOG_AT(logger, level, ...)                                                                                    \
    do {                                                                                                               \
        const auto& klog_logger_ = (logger);                                                                           \
        if (klog_logger_.shouldLog(level)) {                                                                           \
            ::fmt::memory_buffer klog_text_;                                                                           \
            ::fmt::format_to(::fmt::appender(klog_text_), __VA_ARGS__);                                                \
            klog_logger_.logText(KLOG_SOURCE_LOC, level, ::std::string_view(klog_text_.data(), klog_text_.size()));    \
        }                                                                                                              \
    } while (false)
#define KLOG_DEBUG(logger, ...) KLOG_AT(logger, ::Kestrune::LoggerLevel::debug, __VA_ARGS__)
#define KLOG_INFO(logger, ...) KLOG_AT(logger, ::Kestrune::LoggerLevel::info, __VA_ARGS__)
#define KLOG_WARNING(logger, ...) KLOG_AT(logger, ::Kestrune::LoggerLevel::warning, __VA_ARGS__)
#define KLOG_CRITICAL(logger, ...) KLOG_AT(logger, ::Kestrune::LoggerLevel::critical, __VA_ARGS__)
