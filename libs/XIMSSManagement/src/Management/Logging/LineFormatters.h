#pragma once

#include <spdlog/formatter.h>
#include <spdlog/pattern_formatter.h>

#include <array>
#include <cstddef>
#include <ctime>
#include <memory>
#include <string>

namespace Kestrune {

/// The formatter of a logger's console lines. The console pattern of the settings,
/// "[%-8l] %v (%s:%#, %!)", is formatted by hand, without state and so without a lock, and the
/// line is kept for the file sink, which the logger calls next with the same record on the
/// same thread; any other pattern goes to spdlog's pattern formatter.
class ConsoleLineFormatter final : public spdlog::formatter
{
public:
    explicit ConsoleLineFormatter(std::string pattern);

    /// Whether format() runs without state for @p pattern, and so needs no lock.
    static bool isLockFree(const std::string& pattern);
    /// The line of @p message in the settings' console pattern, behind @p prefix; thread-safe.
    static void formatDefault(
        const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest, spdlog::string_view_t prefix = {});
    /// The same line from a record's parts (no record made for it).
    static void formatParts(spdlog::level::level_enum level, spdlog::string_view_t payload,
        const spdlog::source_loc& source, spdlog::memory_buf_t& dest, spdlog::string_view_t prefix = {});
    /// The same, kept for the file line of the same record; the text stays valid until the
    /// calling thread formats its next console line.
    static spdlog::string_view_t formatAndKeep(const spdlog::details::log_msg& message);

    void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest) override;
    std::unique_ptr<spdlog::formatter> clone() const override;

private:
    std::string m_pattern;
    bool m_byHand;
    std::unique_ptr<spdlog::pattern_formatter> m_formatter;
};

/// The formatter of a logger's file lines. When the file pattern is the time stamp prefix
/// "[%d.%m.%Y %T] " followed by the console pattern, a file line is that prefix (formatted once
/// per second) and the line the console sink has just made for the same record, or, when the
/// console sink did not format the record, the same line formatted by hand; any other file
/// pattern goes to spdlog's pattern formatter. The bytes are those of spdlog's pattern
/// formatter either way. Not thread-safe: the sink's lock guards it.
class FileLineFormatter final : public spdlog::formatter
{
public:
    explicit FileLineFormatter(std::string filePattern);

    void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest) override;
    std::unique_ptr<spdlog::formatter> clone() const override;

    /// Writes the file line of a record that no console sink formatted from its parts, the bytes
    /// format() writes for the same record; false, with nothing written, when the file pattern
    /// is not the time stamp followed by the console pattern. With @p literalSource (file and
    /// function are literals of the program) the end of the line, " (file:line, function)",
    /// is kept for the place and copied in one piece the next time.
    bool formatParts(spdlog::log_clock::time_point time, spdlog::level::level_enum level, spdlog::string_view_t payload,
        const spdlog::source_loc& source, bool literalSource, spdlog::memory_buf_t& dest);

    /// The time stamp prefix that the file lines share with the console lines.
    static const std::string TimePrefixPattern;

private:
    /// The time stamp prefix of @p time's second; written again only when the second changes.
    spdlog::string_view_t timePrefix(spdlog::log_clock::time_point time)
    {
        if (time < m_prefixFrom || time >= m_prefixUntil) {
            writePrefix(time);
        }
        return spdlog::string_view_t(m_prefix, m_prefixSize);
    }
    void writePrefix(spdlog::log_clock::time_point time);

    std::string m_filePattern;
    /// Set when the file pattern is the time prefix followed by the console pattern formatted by hand.
    bool m_sharesConsoleLine = false;
    /// Made only when the line is not shared with the console's.
    std::unique_ptr<spdlog::pattern_formatter> m_formatter;
    /// The second that m_prefix shows, [m_prefixFrom, m_prefixUntil); empty at first.
    spdlog::log_clock::time_point m_prefixFrom = spdlog::log_clock::time_point::max();
    spdlog::log_clock::time_point m_prefixUntil = spdlog::log_clock::time_point::min();
    char m_prefix[32] = {};
    std::size_t m_prefixSize = 0;

    /// The line ends of recent places, by the place's addresses.
    struct PlaceEnd
    {
        const char* file = nullptr;
        const char* function = nullptr;
        int line = 0;
        std::string text;
    };
    static constexpr std::size_t PlaceEndSlots = 64;
    std::array<PlaceEnd, PlaceEndSlots> m_placeEnds;
};

} // namespace Kestrune
