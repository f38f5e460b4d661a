#include "Logging/Logger.h"
#include "Logging/LogMasking.h"
#include "Logging/LogSinks.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace Kestrune {

namespace {

/// Warnings and criticals of one call site beyond this many in a second are left out: a
/// reply of 60 MB of unknown elements must not write a line for each. The bound is kept
/// per slot of a small table the call sites share by hash; the counts are approximate under
/// contention, never blocking.
constexpr int RecordsPerSecondAndSite = 100;
constexpr std::size_t SiteSlots = 1024;

struct SiteBudget
{
    std::atomic<std::int64_t> second { 0 };
    std::atomic<int> used { 0 };
    std::atomic<int> dropped { 0 };
};

SiteBudget& budgetOf(const LoggerSourceLoc& location)
{
    static SiteBudget budgets[SiteSlots];
    const std::size_t hash = std::hash<const void*>()(location.file) ^ (std::size_t(location.line) * 2654435761u);
    return budgets[hash % SiteSlots];
}

/// Whether the record may be written; when a new second begins, @p dropped is how many of
/// the site's records the last one left out.
bool withinBudget(const LoggerSourceLoc& location, int& dropped)
{
    dropped = 0;
    SiteBudget& budget = budgetOf(location);
    const std::int64_t now
        = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::int64_t second = budget.second.load(std::memory_order_relaxed);
    if (second != now && budget.second.compare_exchange_strong(second, now)) {
        budget.used.store(0, std::memory_order_relaxed);
        dropped = budget.dropped.exchange(0);
    }
    if (budget.used.fetch_add(1, std::memory_order_relaxed) < RecordsPerSecondAndSite) {
        return true;
    }
    budget.dropped.fetch_add(1, std::memory_order_relaxed);
    return false;
}

/// A record below the flush level of a logger made by the registry (its console echo and its
/// file, nothing else) that the console does not show goes straight into the file sink's
/// buffer: the line spdlog's logger would have the file sink write, without the record and the
/// calls through the logger and its sinks. False when it has to go the usual way (another set
/// of sinks, a console that shows it, a line that needs the file written or moved aside).
/// The logger's backtrace is not used by the program.
bool appendedDirectly(const spdlog::logger& logger, spdlog::level::level_enum level, const spdlog::source_loc& source,
    bool literalSource, std::string_view text)
{
    if (level >= logger.flush_level()) {
        return false;
    }
    const std::vector<spdlog::sink_ptr>& sinks = logger.sinks();
    if (sinks.size() != 2 || typeid(*sinks[0]) != typeid(ConsoleEchoSink)
        || typeid(*sinks[1]) != typeid(RotatingLogFileSink) || sinks[0]->should_log(level)) {
        return false;
    }
    if (!sinks[1]->should_log(level)) {
        return true;
    }
    return static_cast<RotatingLogFileSink&>(*sinks[1]).appendRecord(
        spdlog::log_clock::now(), level, spdlog::string_view_t(text.data(), text.size()), source, literalSource);
}

/// spdlog's level of @p level, by a table in the order of LoggerLevel (an unknown value as info);
/// inline for the records' path, which asks twice per record.
inline spdlog::level::level_enum spdLevelOf(LoggerLevel level)
{
    static constexpr spdlog::level::level_enum levels[]
        = { spdlog::level::debug, spdlog::level::info, spdlog::level::warn, spdlog::level::critical };
    const auto index = static_cast<unsigned>(level);
    return index < std::size(levels) ? levels[index] : spdlog::level::info;
}

static_assert(int(LoggerLevel::debug) == 0 && int(LoggerLevel::info) == 1 && int(LoggerLevel::warning) == 2
        && int(LoggerLevel::critical) == 3,
    "spdLevelOf() reads its table in the order of LoggerLevel");

} // namespace

namespace LoggerLevelHelpers {
int toSpdLevel(LoggerLevel level)
{
    return spdLevelOf(level);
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
    return m_logger->should_log(spdLevelOf(level));
}

std::string Logger::name() const
{
    return m_logger->name();
}

void Logger::log(LoggerSourceLoc location, LoggerLevel level, const std::string& text) const
{
    logText(location, level, text);
}

std::string maskAccessPasswords(std::string_view text)
{
    // A shared storage link carries its access password as the path segment after "/pwd/".
    static constexpr std::string_view marker = "/pwd/";
    std::string masked;
    std::size_t from = 0;
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, from)) {
        const std::size_t start = at + marker.size();
        std::size_t end = start;
        while (end < text.size() && text[end] != '/' && text[end] != '"' && text[end] != '<' && text[end] != ' '
            && text[end] != '\n') {
            ++end;
        }
        masked.append(text.substr(from, start - from));
        masked.append("***");
        from = end;
    }
    masked.append(text.substr(from));
    return masked;
}

std::string shortSessionId(std::string_view sessionId)
{
    const auto dashes = std::count(sessionId.begin(), sessionId.end(), '-');
    const std::size_t first = sessionId.find('-');
    if (dashes == 1) {
        return std::string(sessionId.substr(0, first + 1));
    }
    if (dashes == 2) {
        return std::string(sessionId.substr(0, first + 1)).append(sessionId.substr(sessionId.rfind('-')));
    }
    return std::string();
}

namespace {

/// The session ids the client was handed, newest last; read by every thread that logs.
struct RememberedIds
{
    static constexpr std::size_t Kept = 16;
    std::mutex mutex;
    std::vector<std::string> ids;
    std::atomic<bool> any { false };

    static RememberedIds& instance()
    {
        static RememberedIds* ids = new RememberedIds; // outlives every logging thread
        return *ids;
    }
};

bool endsValue(char c, std::string_view ends)
{
    return ends.find(c) != std::string_view::npos || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Replaces the value after each @p marker (up to one of @p ends) by @p replace of it.
template <typename Replace>
std::string replaceAfter(std::string_view text, std::string_view marker, std::string_view ends, Replace replace)
{
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, from)) {
        const std::size_t start = at + marker.size();
        std::size_t end = start;
        while (end < text.size() && !endsValue(text[end], ends)) {
            ++end;
        }
        result.append(text.substr(from, start - from));
        result.append(replace(text.substr(start, end - start)));
        from = end;
    }
    result.append(text.substr(from));
    return result;
}

} // namespace

void rememberSessionId(std::string_view sessionId)
{
    // Only what is longer than its short form needs masking (and an empty id matches everywhere).
    if (sessionId.empty() || shortSessionId(sessionId).size() == sessionId.size()) {
        return;
    }
    RememberedIds& remembered = RememberedIds::instance();
    std::lock_guard<std::mutex> lock(remembered.mutex);
    auto& ids = remembered.ids;
    if (std::find(ids.begin(), ids.end(), sessionId) != ids.end()) {
        return;
    }
    if (ids.size() == RememberedIds::Kept) {
        ids.erase(ids.begin());
    }
    ids.emplace_back(sessionId);
    remembered.any.store(true, std::memory_order_release);
}

bool mayHoldSessionIds(std::string_view text)
{
    return text.find("Session/") != std::string_view::npos || text.find("session=") != std::string_view::npos
        || RememberedIds::instance().any.load(std::memory_order_acquire);
}

std::string maskSessionIds(std::string_view text)
{
    const auto shortened = [](std::string_view id) { return shortSessionId(id); };
    std::string masked(text);
    if (masked.find("/Session/") != std::string::npos) {
        masked = replaceAfter(masked, "/Session/", "/?#\"'<>", shortened);
    }
    if (masked.find("session=") != std::string::npos) {
        masked = replaceAfter(masked, "session=", "&#\"'<>", shortened);
    }
    RememberedIds& remembered = RememberedIds::instance();
    if (remembered.any.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(remembered.mutex);
        for (const std::string& id : remembered.ids) {
            const std::string replacement = shortSessionId(id);
            for (std::size_t at = masked.find(id); at != std::string::npos;
                 at = masked.find(id, at + replacement.size())) {
                masked.replace(at, id.size(), replacement);
            }
        }
    }
    return masked;
}

void Logger::logText(LoggerSourceLoc location, LoggerLevel level, std::string_view text) const
{
    const spdlog::level::level_enum spdLevel = spdLevelOf(level);
    if (!m_logger->should_log(spdLevel)) {
        return;
    }
    const spdlog::source_loc source(
        location.file ? location.file : "", location.line, location.function ? location.function : "");
    if (level == LoggerLevel::warning || level == LoggerLevel::critical) {
        int dropped = 0;
        const bool allowed = withinBudget(location, dropped);
        if (dropped > 0) {
            m_logger->log(std::chrono::system_clock::now(), source, spdLevel,
                fmt::format("{} more lines of this place were left out in the second before", dropped));
        }
        if (!allowed) {
            return;
        }
    }
    std::string masked;
    if (text.find("/pwd/") != std::string_view::npos) {
        masked = maskAccessPasswords(text);
        text = masked;
    }
    // The one place where session ids leave the program's logs: whatever a call site wrote.
    std::string withoutIds;
    if (mayHoldSessionIds(text)) {
        withoutIds = maskSessionIds(text);
        text = withoutIds;
    }
    try {
        if (appendedDirectly(*m_logger, spdLevel, source, location.literal, text)) {
            return;
        }
    } catch (const std::exception&) {
        // Out of memory for the line: the usual way below meets it too and reports it through
        // the logger's error handler, as for any other record.
    }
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
