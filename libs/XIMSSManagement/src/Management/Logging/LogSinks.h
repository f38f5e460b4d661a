#pragma once

#include <spdlog/sinks/sink.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <pthread.h>

namespace Kestrune {

/// A mutex that spins a little before it sleeps: the log sinks hold theirs for a copy of one
/// line, and threads that log at the same time then seldom go through the kernel.
class AdaptiveMutex
{
public:
    AdaptiveMutex();
    ~AdaptiveMutex();
    AdaptiveMutex(const AdaptiveMutex&) = delete;
    AdaptiveMutex& operator=(const AdaptiveMutex&) = delete;

    void lock();
    void unlock();
    bool try_lock();

private:
    pthread_mutex_t m_mutex;
};

/// The echo of every logger on standard output. In the settings' console pattern a record is
/// formatted without a lock (the line is kept for the logger's file sink) and written with one
/// locked write of the stream, which all loggers share. Unlike spdlog's own console sink it does
/// not flush after every record: standard output keeps its usual buffering (by line on a
/// terminal), and the logger's flush level (warnings and worse) and the registry's flush push
/// it out at once.
class ConsoleEchoSink final : public spdlog::sinks::sink
{
public:
    ConsoleEchoSink();

    void log(const spdlog::details::log_msg& message) override;
    void flush() override;
    void set_pattern(const std::string& pattern) override;
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override;

private:
    std::mutex m_mutex;
    std::unique_ptr<spdlog::formatter> m_formatter;
    /// The formatter runs without state (it is read without the lock only then).
    std::atomic_bool m_lockFree { false };
};

class FileLineFormatter;

/// A log file that is moved aside to "<name>.1.log" (older ones shifted up to the given count)
/// when a record would take it past its size limit, as spdlog's rotating file sink does it. A
/// record's line is formatted straight into the sink's own buffer, under the sink's lock only,
/// and the buffer goes to the file in one write when it holds BufferSize bytes, on flush()
/// (the logger's flush level, the registry's periodic and crash-time flushes), before a
/// rotation, when the sink goes and at the process's exit. Give it a FileLineFormatter so that
/// its lines share the console sink's formatting.
class RotatingLogFileSink final : public spdlog::sinks::sink
{
public:
    static constexpr std::size_t BufferSize = 64 * 1024;

    /// Opens (and makes the folder of) @p fileName for appending; throws spdlog::spdlog_ex when
    /// it cannot, or for a @p maxSize of 0.
    RotatingLogFileSink(std::string fileName, std::size_t maxSize, std::size_t maxFiles);
    ~RotatingLogFileSink() override;
    RotatingLogFileSink(const RotatingLogFileSink&) = delete;
    RotatingLogFileSink& operator=(const RotatingLogFileSink&) = delete;

    void log(const spdlog::details::log_msg& message) override;
    void flush() override;
    void set_pattern(const std::string& pattern) override;
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override;

    /// Appends the line of a record given by its parts, the bytes log() appends for the same
    /// record, when that takes no write: false, with nothing changed, unless the formatter is a
    /// FileLineFormatter with the shared line, or when the line would fill the buffer or take
    /// the file past its limit (log() writes, moves the file aside and reports failures). The
    /// caller has checked the sink's level.
    /// @p literalSource as FileLineFormatter::formatParts() takes it.
    bool appendRecord(spdlog::log_clock::time_point time, spdlog::level::level_enum level,
        spdlog::string_view_t payload, const spdlog::source_loc& source, bool literalSource);

    /// The bytes written by log() and not yet handed to the file.
    std::size_t buffered();

private:
    void open(bool truncate);
    void writeBuffer();
    void rotate();

    AdaptiveMutex m_mutex;
    const std::string m_fileName;
    const std::size_t m_maxSize;
    const std::size_t m_maxFiles;
    int m_fd = -1;
    /// The size of the file with the buffer written out.
    std::size_t m_size = 0;
    spdlog::memory_buf_t m_buffer;
    std::unique_ptr<spdlog::formatter> m_formatter;
    /// m_formatter when it is the file line formatter: called without the virtual call.
    FileLineFormatter* m_fileLines = nullptr;
};

} // namespace Kestrune
