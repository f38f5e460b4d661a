#include "Logging/LogSinks.h"

#include "Logging/LineFormatters.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink-inl.h>
#include <spdlog/sinks/rotating_file_sink-inl.h>

namespace Kestrune {

namespace {

/// Serialises the echo lines of all loggers before they reach the stream's own lock.
AdaptiveMutex& consoleMutex()
{
    // Never destroyed: a worker thread may still write a line while the process's static
    // objects go at its exit, and it then locked a destroyed mutex.
    static auto* const mutex = new AdaptiveMutex;
    return *mutex;
}

} // namespace

AdaptiveMutex::AdaptiveMutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

AdaptiveMutex::~AdaptiveMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void AdaptiveMutex::lock()
{
    pthread_mutex_lock(&m_mutex);
}

void AdaptiveMutex::unlock()
{
    pthread_mutex_unlock(&m_mutex);
}

bool AdaptiveMutex::try_lock()
{
    return pthread_mutex_trylock(&m_mutex) == 0;
}

ConsoleEchoSink::ConsoleEchoSink()
    : m_formatter(std::make_unique<spdlog::pattern_formatter>())
{
}

void ConsoleEchoSink::log(const spdlog::details::log_msg& message)
{
    if (m_lockFree.load(std::memory_order_acquire)) {
        const spdlog::string_view_t line = ConsoleLineFormatter::formatAndKeep(message);
        std::lock_guard<AdaptiveMutex> lock(consoleMutex());
        std::fwrite(line.data(), 1, line.size(), stdout);
    } else {
        spdlog::memory_buf_t line;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_formatter->format(message, line);
        }
        std::lock_guard<AdaptiveMutex> lock(consoleMutex());
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
}

void ConsoleEchoSink::flush()
{
    std::fflush(stdout);
}

void ConsoleEchoSink::set_pattern(const std::string& pattern)
{
    set_formatter(std::make_unique<ConsoleLineFormatter>(pattern));
    m_lockFree.store(ConsoleLineFormatter::isLockFree(pattern), std::memory_order_release);
}

void ConsoleEchoSink::set_formatter(std::unique_ptr<spdlog::formatter> formatter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lockFree.store(false, std::memory_order_release);
    m_formatter = std::move(formatter);
}

} // namespace Kestrune

// The compiled spdlog library instantiates its sinks for its own mutexes only.
template class spdlog::sinks::base_sink<Kestrune::AdaptiveMutex>;
template class spdlog::sinks::rotating_file_sink<Kestrune::AdaptiveMutex>;
