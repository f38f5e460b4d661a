#include "Logging/LogSinks.h"

#include "Logging/LineFormatters.h"

#include <spdlog/details/file_helper.h>
#include <spdlog/details/os.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink-inl.h>

#include <cerrno>
#include <tuple>

namespace Kestrune {

namespace {

/// Serialises the echo lines of all loggers before they reach the stream's own lock.
AdaptiveMutex& consoleMutex()
{
    static AdaptiveMutex mutex;
    return mutex;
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
    if (message.level >= spdlog::level::warn) {
        std::fflush(stdout);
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

RotatingLogFileSink::RotatingLogFileSink(std::string fileName, std::size_t maxSize, std::size_t maxFiles)
    : m_fileName(std::move(fileName))
    , m_maxSize(maxSize)
    , m_maxFiles(maxFiles)
{
    if (m_maxSize == 0) {
        spdlog::throw_spdlog_ex("rotating sink constructor: max_size arg cannot be zero");
    }
    open(false);
    m_size = realSize();
}

RotatingLogFileSink::~RotatingLogFileSink()
{
    close();
}

void RotatingLogFileSink::set_pattern_(const std::string& pattern)
{
    formatter_ = std::make_unique<FileLineFormatter>(pattern);
}

void RotatingLogFileSink::sink_it_(const spdlog::details::log_msg& message)
{
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    std::size_t newSize = m_size + line.size();
    // As spdlog's rotating sink: the real size is asked only when the estimate is over the
    // limit, and an empty file is not moved aside (a full disk).
    if (newSize > m_maxSize) {
        std::fflush(m_file);
        if (realSize() > 0) {
            rotate();
            newSize = line.size();
        }
    }
    // The sink's lock serialises the writes of this stream.
    if (fwrite_unlocked(line.data(), 1, line.size(), m_file) != line.size()) {
        spdlog::throw_spdlog_ex("Failed writing to file " + m_fileName, errno);
    }
    m_size = newSize;
    // A warning or worse reaches the file at once, as on the console.
    if (message.level >= spdlog::level::warn) {
        std::fflush(m_file);
    }
}

void RotatingLogFileSink::flush_()
{
    if (m_file) {
        std::fflush(m_file);
    }
}

void RotatingLogFileSink::open(bool truncate)
{
    close();
    spdlog::details::os::create_dir(spdlog::details::os::dir_name(m_fileName));
    if (truncate) {
        std::FILE* emptied = nullptr;
        if (!spdlog::details::os::fopen_s(&emptied, m_fileName, "wb")) {
            std::fclose(emptied);
        }
    }
    if (spdlog::details::os::fopen_s(&m_file, m_fileName, "ab")) {
        m_file = nullptr;
        spdlog::throw_spdlog_ex("Failed opening file " + m_fileName + " for writing", errno);
    }
    std::setvbuf(m_file, nullptr, _IOFBF, BufferSize);
}

void RotatingLogFileSink::close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::string RotatingLogFileSink::fileName(std::size_t index) const
{
    if (index == 0) {
        return m_fileName;
    }
    std::string base;
    std::string extension;
    std::tie(base, extension) = spdlog::details::file_helper::split_by_extension(m_fileName);
    return base + '.' + std::to_string(index) + extension;
}

std::size_t RotatingLogFileSink::realSize() const
{
    return m_file ? spdlog::details::os::filesize(m_file) : 0;
}

void RotatingLogFileSink::rotate()
{
    // name.log -> name.1.log -> name.2.log ..., the oldest one replaced.
    close();
    for (std::size_t i = m_maxFiles; i > 0; --i) {
        const std::string source = fileName(i - 1);
        if (!spdlog::details::os::path_exists(source)) {
            continue;
        }
        const std::string target = fileName(i);
        (void)spdlog::details::os::remove(target);
        if (spdlog::details::os::rename(source, target) != 0) {
            // Truncated anyway, so that the file does not grow past its limit.
            open(true);
            m_size = 0;
            spdlog::throw_spdlog_ex("rotating_file_sink: failed renaming " + source + " to " + target, errno);
        }
    }
    open(true);
}

} // namespace Kestrune

// The compiled spdlog library instantiates its sink base for its own mutexes only.
template class spdlog::sinks::base_sink<Kestrune::AdaptiveMutex>;
