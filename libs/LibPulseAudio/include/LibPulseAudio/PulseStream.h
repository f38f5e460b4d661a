#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct pa_mainloop;

namespace SoundServer {

/// The sample layout of a stream: interleaved little-endian frames.
struct StreamFormat
{
    enum class Sample { Int16, Float32 };
    Sample sample = Sample::Int16;
    int rate = 48000;
    int channels = 1;

    size_t frameBytes() const { return size_t(channels) * (sample == Sample::Float32 ? 4 : 2); }
    size_t framesFor(int ms) const { return size_t(rate) * size_t(ms) / 1000; }
};

/// What a stream asks of the server: the audio it holds ahead of the speaker (playout: the
/// whole latency, the sink's own included) and the amount it moves at a time.
struct StreamBuffer
{
    int latencyMs = 40;
    int periodMs = 10;
};

/// One PulseAudio stream on a thread of its own, with its own main loop and connection (it
/// never spawns a server). A recording stream hands what it captured to its callback; a
/// playback stream asks its callback for every stretch the server asks for, so that the
/// server's clock, not a timer of ours, paces it and the callback always has the chance to
/// fill the server's buffer before it runs dry. The callbacks run on the stream's thread.
///
/// What the server granted (it may round what was asked) is known after start(): the
/// period it moves audio in and the latency of its buffer.
class PulseStream
{
public:
    enum class Direction { Record, Playout };
    /// Record: @p data holds @p frames captured frames. Playout: fill @p frames frames of
    /// @p data (zeroed before the call) with what is to be played next.
    using Chunk = std::function<void(void* data, size_t frames)>;

    /// @p chunkFrames: the frames each callback gets, 0 for as many as the server moves at a
    /// time. @p name: the stream's name in the server's lists.
    PulseStream(Direction direction, std::string device, StreamFormat format, StreamBuffer buffer, size_t chunkFrames,
        std::string name, Chunk chunk);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    /// Connects and starts the stream; waits until it runs or fails (at most a few seconds).
    bool start(std::string* error);
    /// Stops the stream and joins its thread; no callback runs after it returns.
    void stop();
    /// False once the server has closed or failed the stream.
    bool running() const { return m_running; }
    /// The latency the server granted: the audio held ahead of the speaker (playout) or the
    /// fragment in which captured audio arrives (record), in milliseconds.
    int bufferMs() const { return m_bufferMs; }
    /// The amount the server asks for (playout) or hands over (record) at a time, in ms.
    int periodMs() const { return m_periodMs; }
    /// How often the server's buffer ran dry (playout).
    int underflows() const { return m_underflows; }

private:
    void run();
    void finishStart(bool ok, const std::string& error);

    const Direction m_direction;
    const std::string m_device;
    const StreamFormat m_format;
    const StreamBuffer m_buffer;
    const size_t m_chunkFrames;
    const std::string m_name;
    const Chunk m_chunk;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_running { false };
    std::atomic<int> m_bufferMs { 0 };
    std::atomic<int> m_periodMs { 0 };
    std::atomic<int> m_underflows { 0 };

    std::mutex m_mutex; // guards m_loop (for the wake-up) and the start hand-over
    std::condition_variable m_started;
    pa_mainloop* m_loop = nullptr;
    bool m_startDone = false;
    bool m_startOk = false;
    std::string m_startError;
};

} // namespace SoundServer
