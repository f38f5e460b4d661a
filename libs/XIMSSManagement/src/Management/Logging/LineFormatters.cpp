/*
 * Turns log records into text lines, by hand for the default pattern and through spdlog's pattern
 * formatter otherwise. The layout by hand is in ConsoleLineFormatter::formatParts(), which the
 * other paths call or copy from. A thread-local carries the finished console line over to the file
 * formatter, which puts its time stamp in front. The file formatter also keeps its current stamp
 * and recent line ends in members, so its calls must not overlap.
 */
#include "Logging/LineFormatters.h"

#include "Logging/LoggerSettings.h"

#include <spdlog/details/os.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Kestrune {

namespace {

/// The console line of the record the calling thread logged last. The logger hands one
/// record to its sinks one after the other on the thread that logs it, console first.
struct LastConsoleLine
{
    // Only compared, never dereferenced: the record may be gone by the time the next one is
    // checked. Null means that no line is kept.
    const spdlog::details::log_msg* message = nullptr;
    spdlog::log_clock::time_point time;
    const char* payload = nullptr;
    spdlog::memory_buf_t line;
};

thread_local LastConsoleLine t_lastConsoleLine;

bool isSameRecord(const LastConsoleLine& last, const spdlog::details::log_msg& message)
{
    // The address alone is not enough, because a later record can be built at the same place on
    // the stack.
    return last.message == &message && last.time == message.time && last.payload == message.payload.data();
}

void append(spdlog::memory_buf_t& dest, spdlog::string_view_t text)
{
    dest.append(text.data(), text.data() + text.size());
}

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

constexpr std::size_t LevelWidth = 8;
constexpr spdlog::string_view_t LineEnd(spdlog::details::os::default_eol);

using LevelHeads = std::array<std::string, spdlog::level::n_levels>;

/// "[%-8l] " of every level, made once.
const LevelHeads& levelHeads()
{
    // Built on first use and kept in a static, so the views that levelHead() returns stay valid
    // after the call.
    static const LevelHeads heads = []() {
        LevelHeads made;
        for (int i = 0; i < spdlog::level::n_levels; ++i) {
            const spdlog::string_view_t name = spdlog::level::to_string_view(spdlog::level::level_enum(i));
            std::string& head = made[std::size_t(i)];
            head.append("[").append(name.data(), name.size());
            // "info" gets four spaces and "critical" none; a longer name would not be cut.
            head.append(name.size() < LevelWidth ? LevelWidth - name.size() : 0, ' ');
            head.append("] ");
        }
        return made;
    }();
    return heads;
}

/// "[%-8l] " of @p level; small enough to go inline into the line writers, which call it for
/// every record.
inline spdlog::string_view_t levelHead(spdlog::level::level_enum level)
{
    const LevelHeads& heads = levelHeads();
    const auto index = std::size_t(level);
    // A level outside the table gives an empty head, which FileLineFormatter::formatParts() tests
    // for.
    return index < heads.size() ? spdlog::string_view_t(heads[index]) : spdlog::string_view_t();
}

} // namespace

// writePrefix() produces this pattern by hand, so the two must change together.
const std::string FileLineFormatter::TimePrefixPattern = "[%d.%m.%Y %T] ";

ConsoleLineFormatter::ConsoleLineFormatter(std::string pattern)
    : m_pattern(std::move(pattern))
    , m_byHand(isLockFree(m_pattern))
{
    if (!m_byHand) {
        m_formatter = std::make_unique<spdlog::pattern_formatter>(m_pattern);
    }
}

bool ConsoleLineFormatter::isLockFree(const std::string& pattern)
{
    // The text is compared as a whole: a pattern that differs in a single character takes the
    // generic way, even if it would print the same.
    return pattern == LoggerSettings::DefaultStdOutMessagePattern;
}

void ConsoleLineFormatter::formatDefault(
    const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest, spdlog::string_view_t prefix)
{
    formatParts(message.level, message.payload, message.source, dest, prefix);
}

void ConsoleLineFormatter::formatParts(spdlog::level::level_enum level, spdlog::string_view_t payload,
    const spdlog::source_loc& source, spdlog::memory_buf_t& dest, spdlog::string_view_t prefix)
{
    // "[%-8l] %v (%s:%#, %!)" and the line end, as spdlog's pattern formatter writes it. The
    // line's size is known beforehand: it is written in one go into the room made for it.
    const spdlog::string_view_t head = levelHead(level);
    // Without a source the punctuation stays and the line ends in " (:, )".
    const bool hasSource = !source.empty();
    const spdlog::string_view_t file(hasSource ? baseName(source.filename) : "");
    const spdlog::string_view_t function(hasSource && source.funcname ? source.funcname : "");
    const fmt::format_int line(hasSource ? source.line : 0);
    const std::size_t lineSize = hasSource ? line.size() : 0;
    // This sum must match the puts below exactly, or the copy runs past the buffer or leaves stray
    // bytes. For level info, payload "ready" and a.cpp:12 in run it is 11 + 5 + 2 + 5 + 1 + 2 + 2
    // + 3 + 1 = 32, plus the line end.
    const std::size_t size = prefix.size() + head.size() + payload.size() + 2 + file.size() + 1 + lineSize + 2
        + function.size() + 1 + LineEnd.size();

    const std::size_t start = dest.size();
    dest.resize(start + size);
    // Taken only after the resize, which may move the buffer.
    char* out = dest.data() + start;
    const auto put = [&out](spdlog::string_view_t text) { out = std::copy_n(text.data(), text.size(), out); };
    put(prefix);
    put(head);
    put(payload);
    put(" (");
    put(file);
    *out++ = ':';
    out = std::copy_n(line.data(), lineSize, out);
    put(", ");
    put(function);
    *out++ = ')';
    put(LineEnd);
}

spdlog::string_view_t ConsoleLineFormatter::formatAndKeep(const spdlog::details::log_msg& message)
{
    LastConsoleLine& last = t_lastConsoleLine;
    // Cleared first, so that a line left half made by an exception is not taken for a finished
    // one.
    last.message = nullptr;
    last.line.clear();
    formatDefault(message, last.line);
    last.message = &message;
    last.time = message.time;
    last.payload = message.payload.data();
    return spdlog::string_view_t(last.line.data(), last.line.size());
}

void ConsoleLineFormatter::format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest)
{
    if (!m_byHand) {
        m_formatter->format(message, dest);
        return;
    }
    append(dest, formatAndKeep(message));
}

std::unique_ptr<spdlog::formatter> ConsoleLineFormatter::clone() const
{
    return std::make_unique<ConsoleLineFormatter>(m_pattern);
}

FileLineFormatter::FileLineFormatter(std::string filePattern)
    : m_filePattern(std::move(filePattern))
{
    // A pattern shorter than the prefix fails the comparison and goes to the generic formatter.
    m_sharesConsoleLine = m_filePattern.compare(0, TimePrefixPattern.size(), TimePrefixPattern) == 0
        && ConsoleLineFormatter::isLockFree(
            m_filePattern.substr(std::min(TimePrefixPattern.size(), m_filePattern.size())));
    // The generic formatter only for a pattern that the hand-made line does not cover.
    if (!m_sharesConsoleLine) {
        m_formatter = std::make_unique<spdlog::pattern_formatter>(m_filePattern);
    }
}

void FileLineFormatter::format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest)
{
    if (!m_sharesConsoleLine) {
        m_formatter->format(message, dest);
        return;
    }
    // The view points into m_prefix, which the next change of second overwrites, so it is copied
    // out within this call.
    const spdlog::string_view_t prefix = timePrefix(message.time);
    const LastConsoleLine& last = t_lastConsoleLine;
    if (isSameRecord(last, message)) {
        append(dest, prefix);
        dest.append(last.line.data(), last.line.data() + last.line.size());
    } else {
        // The console did not take the record (the client's console shows warnings only):
        // the same line by hand, not through the generic pattern formatter, written in one go
        // with its time stamp.
        ConsoleLineFormatter::formatDefault(message, dest, prefix);
    }
}

bool FileLineFormatter::formatParts(spdlog::log_clock::time_point time, spdlog::level::level_enum level,
    spdlog::string_view_t payload, const spdlog::source_loc& source, bool literalSource, spdlog::memory_buf_t& dest)
{
    if (!m_sharesConsoleLine) {
        return false;
    }
    const spdlog::string_view_t prefix = timePrefix(time);
    const spdlog::string_view_t head = levelHead(level);
    // The cache compares addresses, not text, so it is right only for strings that stay unchanged
    // at their address. An empty head means an unknown level, which is left to the plain way.
    if (!literalSource || source.empty() || head.size() == 0) {
        ConsoleLineFormatter::formatParts(level, payload, source, dest, prefix);
        return true;
    }
    const std::size_t slot
        = (reinterpret_cast<std::uintptr_t>(source.funcname) / 8 + std::size_t(source.line) * 31) % PlaceEndSlots;
    PlaceEnd& end = m_placeEnds[slot];
    // Different places can fall into one slot, so the whole place is compared and the newer one
    // replaces the older. An empty text marks a slot not filled yet.
    if (end.function != source.funcname || end.file != source.filename || end.line != source.line || end.text.empty()) {
        // The line of an empty record at this place, without its head: " (file:line, function)".
        spdlog::memory_buf_t line;
        ConsoleLineFormatter::formatParts(level, spdlog::string_view_t(), source, line);
        // Cutting off the head makes the kept text independent of the level; it includes the line
        // end.
        end.text.assign(line.data() + head.size(), line.size() - head.size());
        end.function = source.funcname;
        end.file = source.filename;
        end.line = source.line;
    }
    const std::size_t start = dest.size();
    dest.resize(start + prefix.size() + head.size() + payload.size() + end.text.size());
    char* out = dest.data() + start;
    const auto put = [&out](const char* text, std::size_t size) { out = std::copy_n(text, size, out); };
    put(prefix.data(), prefix.size());
    put(head.data(), head.size());
    put(payload.data(), payload.size());
    put(end.text.data(), end.text.size());
    return true;
}

void FileLineFormatter::writePrefix(spdlog::log_clock::time_point time)
{
    const std::time_t second = spdlog::log_clock::to_time_t(time);
    const std::tm local = spdlog::details::os::localtime(second);
    // tm_mon counts from 0 and tm_year from 1900, so 2 and 100 print as 03 and 2000.
    const int written = std::snprintf(m_prefix, sizeof m_prefix, "[%02d.%02d.%d %02d:%02d:%02d] ", local.tm_mday,
        local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    // snprintf returns the length it wanted, which can exceed the buffer, so the size is capped at
    // the 31 characters that fit before the terminator. An error gives an empty prefix.
    m_prefixSize = written > 0 ? std::min<std::size_t>(std::size_t(written), sizeof m_prefix - 1) : 0;
    // The window starts at the full second, not at the record's time, so it ends exactly when the
    // shown second does. A clock set back falls before it and also causes a rewrite.
    m_prefixFrom = spdlog::log_clock::from_time_t(second);
    m_prefixUntil = m_prefixFrom + std::chrono::seconds(1);
}

std::unique_ptr<spdlog::formatter> FileLineFormatter::clone() const
{
    // The copy takes the pattern only and starts with an empty stamp and empty slots.
    return std::make_unique<FileLineFormatter>(m_filePattern);
}

} // namespace Kestrune
