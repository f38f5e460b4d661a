#pragma once

#include <spdlog/formatter.h>
#include <spdlog/pattern_formatter.h>

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>

namespace Kestrune {

/// The formatter of a logger's console sink: spdlog's pattern formatter, which also keeps the
/// line it made for the record, so that the file sink, which the logger calls next with the
/// same record on the same thread, does not format it a second time.
class ConsoleLineFormatter final : public spdlog::formatter
{
public:
    explicit ConsoleLineFormatter(std::string pattern);

    void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest) override;
    std::unique_ptr<spdlog::formatter> clone() const override;

private:
    std::string m_pattern;
    std::size_t m_patternKey;
    spdlog::pattern_formatter m_formatter;
};

/// The formatter of a logger's file sink. When the file pattern is the time stamp prefix
/// "[%d.%m.%Y %T] " followed by the console pattern, a file line is that prefix (formatted once
/// per second) and the line the console sink has just made for the same record; otherwise, or
/// when the console sink did not format the record, it formats the record itself. The bytes
/// are those of spdlog's pattern formatter either way.
class FileLineFormatter final : public spdlog::formatter
{
public:
    FileLineFormatter(std::string filePattern, std::string consolePattern);

    void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest) override;
    std::unique_ptr<spdlog::formatter> clone() const override;

    /// The time stamp prefix that the file lines share with the console lines.
    static const std::string TimePrefixPattern;

private:
    void appendTimePrefix(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest);

    std::string m_filePattern;
    std::string m_consolePattern;
    /// Set when the file pattern is the time prefix followed by the console pattern.
    bool m_sharesConsoleLine = false;
    std::size_t m_consoleKey = 0;
    spdlog::pattern_formatter m_formatter;
    std::time_t m_prefixSecond = -1;
    char m_prefix[32] = {};
    std::size_t m_prefixSize = 0;
};

} // namespace Kestrune
