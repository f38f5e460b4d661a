#pragma once

#include <spdlog/sinks/rotating_file_sink.h>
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

/// A log file that is moved aside to "<name>.1.log" (older ones shifted up to the given count)
/// when a record would take it past its size limit, under the sink's own lock only. Give it a
/// FileLineFormatter so that its lines share the console sink's formatting.
using RotatingLogFileSink = spdlog::sinks::rotating_file_sink<AdaptiveMutex>;

} // namespace Kestrune
