#include "Logging/LogSinks.h"

#include "Logging/LineFormatters.h"

#include <spdlog/details/os.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// The file sinks alive, flushed once more at the process's exit: a sink that a handle keeps
/// past the loggers' registry still reaches its file. Never destroyed, like consoleMutex().
struct LiveFileSinks
{
    std::mutex mutex;
    std::vector<RotatingLogFileSink*> sinks;
};

LiveFileSinks& liveFileSinks()
{
    static auto* const live = new LiveFileSinks;
    return *live;
}

void flushLiveFileSinks()
{
    LiveFileSinks& live = liveFileSinks();
    std::lock_guard<std::mutex> lock(live.mutex);
    for (RotatingLogFileSink* sink : live.sinks) {
        try {
            sink->flush();
        } catch (const std::exception&) {
            // Nothing is left to report it to at exit.
        }
    }
}

void addLiveFileSink(RotatingLogFileSink* sink)
{
    static const bool flushedAtExit = std::atexit(flushLiveFileSinks) == 0;
    (void)flushedAtExit;
    LiveFileSinks& live = liveFileSinks();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.sinks.push_back(sink);
}

void removeLiveFileSink(RotatingLogFileSink* sink)
{
    LiveFileSinks& live = liveFileSinks();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.sinks.erase(std::remove(live.sinks.begin(), live.sinks.end(), sink), live.sinks.end());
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

RotatingLogFileSink::RotatingLogFileSink(std::string fileName, std::size_t maxSize, std::size_t maxFiles)
    : m_fileName(std::move(fileName))
    , m_maxSize(maxSize)
    , m_maxFiles(maxFiles)
    , m_formatter(std::make_unique<spdlog::pattern_formatter>())
{
    if (maxSize == 0) {
        spdlog::throw_spdlog_ex("rotating sink constructor: max_size arg cannot be zero");
    }
    if (maxFiles > 200000) {
        spdlog::throw_spdlog_ex("rotating sink constructor: max_files arg cannot exceed 200000");
    }
    m_buffer.reserve(BufferSize + 1024);
    open(false);
    addLiveFileSink(this);
}

RotatingLogFileSink::~RotatingLogFileSink()
{
    removeLiveFileSink(this);
    try {
        writeBuffer();
    } catch (const std::exception&) {
        // The file is gone or full; the sink goes all the same.
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void RotatingLogFileSink::open(bool truncate)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    spdlog::details::os::create_dir(spdlog::details::os::dir_name(m_fileName));
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    // A few tries, as spdlog's file helper makes them: another process may hold the file a moment.
    for (int attempt = 0; attempt < 5 && m_fd < 0; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        do {
            m_fd = ::open(m_fileName.c_str(), flags, 0666);
        } while (m_fd < 0 && errno == EINTR);
    }
    if (m_fd < 0) {
        spdlog::throw_spdlog_ex("Failed opening file " + m_fileName + " for writing", errno);
    }
    struct stat status = {};
    m_size = ::fstat(m_fd, &status) == 0 ? std::size_t(status.st_size) : 0;
}

void RotatingLogFileSink::log(const spdlog::details::log_msg& message)
{
    std::lock_guard<AdaptiveMutex> lock(m_mutex);
    const std::size_t start = m_buffer.size();
    if (m_fileLines) {
        m_fileLines->format(message, m_buffer);
    } else {
        m_formatter->format(message, m_buffer);
    }
    const std::size_t lineSize = m_buffer.size() - start;
    std::size_t size = m_size + start + lineSize;
    if (size > m_maxSize) {
        // The file as it is goes aside, unless it is empty (a full disk), and the line starts
        // the next one.
        const std::string line(m_buffer.data() + start, lineSize);
        m_buffer.resize(start);
        writeBuffer();
        struct stat status = {};
        if (::fstat(m_fd, &status) != 0 || status.st_size > 0) {
            rotate();
            size = lineSize;
        }
        m_buffer.append(line.data(), line.data() + line.size());
    }
    m_size = size - m_buffer.size();
    if (m_buffer.size() >= BufferSize) {
        writeBuffer();
    }
}

bool RotatingLogFileSink::appendRecord(spdlog::log_clock::time_point time, spdlog::level::level_enum level,
    spdlog::string_view_t payload, const spdlog::source_loc& source, bool literalSource)
{
    std::lock_guard<AdaptiveMutex> lock(m_mutex);
    if (!m_fileLines) {
        return false;
    }
    const std::size_t start = m_buffer.size();
    if (!m_fileLines->formatParts(time, level, payload, source, literalSource, m_buffer)) {
        return false;
    }
    // What log() would do more than append: left to it, the line made again there.
    if (m_size + m_buffer.size() > m_maxSize || m_buffer.size() >= BufferSize) {
        m_buffer.resize(start);
        return false;
    }
    return true;
}

void RotatingLogFileSink::writeBuffer()
{
    const char* data = m_buffer.data();
    std::size_t left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            // The lines are dropped rather than kept growing while the file cannot take them.
            m_buffer.clear();
            spdlog::throw_spdlog_ex("Failed writing to file " + m_fileName, error);
        }
        data += written;
        left -= std::size_t(written);
        m_size += std::size_t(written);
    }
    m_buffer.clear();
}

void RotatingLogFileSink::rotate()
{
    for (std::size_t i = m_maxFiles; i > 0; --i) {
        const std::string source = spdlog::sinks::rotating_file_sink_mt::calc_filename(m_fileName, i - 1);
        if (!spdlog::details::os::path_exists(source)) {
            continue;
        }
        const std::string target = spdlog::sinks::rotating_file_sink_mt::calc_filename(m_fileName, i);
        const auto moved = [&source, &target]() {
            (void)spdlog::details::os::remove(target);
            return spdlog::details::os::rename(source, target) == 0;
        };
        if (!moved()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!moved()) {
                // The file is cut all the same so that it does not grow past its limit.
                const int error = errno;
                open(true);
                spdlog::throw_spdlog_ex("rotating_file_sink: failed renaming " + source + " to " + target, error);
            }
        }
    }
    open(true);
}

void RotatingLogFileSink::flush()
{
    std::lock_guard<AdaptiveMutex> lock(m_mutex);
    writeBuffer();
}

std::size_t RotatingLogFileSink::buffered()
{
    std::lock_guard<AdaptiveMutex> lock(m_mutex);
    return m_buffer.size();
}

void RotatingLogFileSink::set_pattern(const std::string& pattern)
{
    set_formatter(std::make_unique<spdlog::pattern_formatter>(pattern));
}

void RotatingLogFileSink::set_formatter(std::unique_ptr<spdlog::formatter> formatter)
{
    std::lock_guard<AdaptiveMutex> lock(m_mutex);
    m_formatter = std::move(formatter);
    m_fileLines = dynamic_cast<FileLineFormatter*>(m_formatter.get());
}

} // namespace Kestrune
