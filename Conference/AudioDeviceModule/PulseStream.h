#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct pa_mainloop;

namespace ConferenceAudio {

/// One PulseAudio stream of 16-bit mono 48 kHz on a thread of its own, in 10 ms chunks: a
/// recording stream hands every captured chunk to its callback, a playback stream asks its
/// callback for every chunk it plays. The thread has its own main loop and connection (never
/// spawning a server). The callbacks run on that thread.
class PulseStream
{
public:
    static constexpr int SampleRate = 48000;
    static constexpr size_t ChunkFrames = SampleRate / 100;

    enum class Direction { Record, Playout };
    /// Record: @p samples holds a captured chunk. Playout: fill @p samples with the next chunk.
    using Chunk = std::function<void(int16_t* samples, size_t frames)>;

    PulseStream(Direction direction, std::string device, Chunk chunk);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    /// Connects and starts the stream; waits until it runs or fails (at most a few seconds).
    bool start(std::string* error);
    /// Stops the stream and joins its thread; no callback runs after it returns.
    void stop();
    /// False once the server has closed or failed the stream.
    bool running() const { return m_running; }
    /// The stream's buffer in milliseconds (the delay it adds).
    int bufferMs() const;

private:
    void run();
    void finishStart(bool ok, const std::string& error);

    const Direction m_direction;
    const std::string m_device;
    const Chunk m_chunk;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_running { false };

    std::mutex m_mutex; // guards m_loop (for the wake-up) and the start hand-over
    std::condition_variable m_started;
    pa_mainloop* m_loop = nullptr;
    bool m_startDone = false;
    bool m_startOk = false;
    std::string m_startError;
};

} // namespace ConferenceAudio
