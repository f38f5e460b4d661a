#include "Logging/LineFormatters.h"

#include <spdlog/details/os.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace Kestrune {

namespace {

/// The console line of the record the calling thread logged last. The logger hands one
/// record to its sinks one after the other on the thread that logs it, console first.
struct LastConsoleLine
{
    const spdlog::details::log_msg* message = nullptr;
    spdlog::log_clock::time_point time;
    const char* payload = nullptr;
    std::size_t patternKey = 0;
    spdlog::memory_buf_t line;
};

thread_local LastConsoleLine t_lastConsoleLine;

std::size_t patternKey(const std::string& pattern)
{
    // Never 0, which marks "no line".
    return std::hash<std::string>()(pattern) | 1U;
}

bool isSameRecord(const LastConsoleLine& last, const spdlog::details::log_msg& message)
{
    return last.message == &message && last.time == message.time && last.payload == message.payload.data();
}

} // namespace

const std::string FileLineFormatter::TimePrefixPattern = "[%d.%m.%Y %T] ";

ConsoleLineFormatter::ConsoleLineFormatter(std::string pattern)
    : m_pattern(std::move(pattern))
    , m_patternKey(patternKey(m_pattern))
    , m_formatter(m_pattern)
{
}

void ConsoleLineFormatter::format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest)
{
    LastConsoleLine& last = t_lastConsoleLine;
    last.message = nullptr;
    last.line.clear();
    m_formatter.format(message, last.line);
    last.message = &message;
    last.time = message.time;
    last.payload = message.payload.data();
    last.patternKey = m_patternKey;
    dest.append(last.line.data(), last.line.data() + last.line.size());
}

std::unique_ptr<spdlog::formatter> ConsoleLineFormatter::clone() const
{
    return std::make_unique<ConsoleLineFormatter>(m_pattern);
}

FileLineFormatter::FileLineFormatter(std::string filePattern, std::string consolePattern)
    : m_filePattern(std::move(filePattern))
    , m_consolePattern(std::move(consolePattern))
    , m_formatter(m_filePattern)
{
    m_sharesConsoleLine = m_filePattern.size() == TimePrefixPattern.size() + m_consolePattern.size()
        && m_filePattern.compare(0, TimePrefixPattern.size(), TimePrefixPattern) == 0
        && m_filePattern.compare(TimePrefixPattern.size(), std::string::npos, m_consolePattern) == 0;
    m_consoleKey = patternKey(m_consolePattern);
}

void FileLineFormatter::format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest)
{
    const LastConsoleLine& last = t_lastConsoleLine;
    if (!m_sharesConsoleLine || last.patternKey != m_consoleKey || !isSameRecord(last, message)) {
        m_formatter.format(message, dest);
        return;
    }
    appendTimePrefix(message, dest);
    dest.append(last.line.data(), last.line.data() + last.line.size());
}

void FileLineFormatter::appendTimePrefix(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest)
{
    const std::time_t second = spdlog::log_clock::to_time_t(message.time);
    if (second != m_prefixSecond) {
        const std::tm local = spdlog::details::os::localtime(second);
        const int written = std::snprintf(m_prefix, sizeof m_prefix, "[%02d.%02d.%d %02d:%02d:%02d] ", local.tm_mday,
            local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
        m_prefixSize = written > 0 ? std::min<std::size_t>(std::size_t(written), sizeof m_prefix - 1) : 0;
        m_prefixSecond = second;
    }
    dest.append(m_prefix, m_prefix + m_prefixSize);
}

std::unique_ptr<spdlog::formatter> FileLineFormatter::clone() const
{
    return std::make_unique<FileLineFormatter>(m_filePattern, m_consolePattern);
}

} // namespace Kestrune
