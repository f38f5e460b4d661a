/*
 * Runs one PulseAudio record or playback stream on its own thread and trades 10 ms chunks with a
 * callback. start() spawns the thread and blocks until run() reports through finishStart() whether
 * the stream opened. run() then turns the main loop until stop() sets m_stop and wakes it, or the
 * server goes away. PulseAudio calls onRead and onWrite from inside that loop, so the chunk
 * callback runs on the stream's thread too. m_mutex guards the loop pointer and the start result,
 * which both threads touch.
 */
#include "Conference/AudioDeviceModule/PulseStream.h"

#include "Conference/AudioDevices/PulseLoop.h"

#include <pulse/pulseaudio.h>

#include <vector>

namespace ConferenceAudio {

namespace {

// A single budget for reaching the server and opening the stream: if the connection takes 2 s, the
// stream has 1 s left.
constexpr int ConnectTimeoutMs = 3000;
// 480 mono frames of 2 bytes make 960 bytes.
constexpr size_t ChunkBytes = PulseStream::ChunkFrames * sizeof(int16_t);
constexpr int PlayoutBufferChunks = 4; // 40 ms queued at the server

// Lives on run()'s stack and is handed to PulseAudio as callback data, so the callbacks must be
// cleared before run() returns.
struct StreamState
{
    PulseStream::Direction direction = PulseStream::Direction::Record;
    const PulseStream::Chunk* chunk = nullptr;
    pa_stream* stream = nullptr;
    // Samples that do not yet fill a chunk wait here for the next read.
    std::vector<int16_t> captured;
    std::vector<int16_t> buffer = std::vector<int16_t>(PulseStream::ChunkFrames);
};

// Drains what the server has ready, then cuts it into whole chunks. With 700 samples collected,
// one chunk of 480 goes out and 220 stay for the next call.
void onRead(pa_stream* stream, size_t, void* data)
{
    auto* state = static_cast<StreamState*>(data);
    const void* bytes = nullptr;
    size_t size = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &bytes, &size) == 0) {
        // Size 0 means the buffer is empty, and then nothing may be dropped. A hole has null data
        // but a nonzero size, and needs the drop below to move past it.
        if (size == 0) {
            break;
        }
        if (bytes) { // a hole (no data) is dropped
            const auto* samples = static_cast<const int16_t*>(bytes);
            state->captured.insert(state->captured.end(), samples, samples + size / sizeof(int16_t));
        }
        pa_stream_drop(stream);
    }
    size_t offset = 0;
    while (state->captured.size() - offset >= PulseStream::ChunkFrames) {
        std::copy_n(state->captured.begin() + long(offset), PulseStream::ChunkFrames, state->buffer.begin());
        (*state->chunk)(state->buffer.data(), PulseStream::ChunkFrames);
        offset += PulseStream::ChunkFrames;
    }
    // The delivered samples are erased once, after the loop, so the remainder is moved down a
    // single time however many chunks went out.
    state->captured.erase(state->captured.begin(), state->captured.begin() + long(offset));
}

// Answers a request with whole chunks, rounded down but at least one: 2000 bytes give two chunks
// (1920 bytes), 500 bytes still give one (960).
void onWrite(pa_stream* stream, size_t bytes, void* data)
{
    auto* state = static_cast<StreamState*>(data);
    for (size_t chunks = std::max<size_t>(1, bytes / ChunkBytes); chunks > 0; --chunks) {
        // A callback that fills nothing, or just a part, then plays silence there instead of
        // repeating the previous chunk.
        std::fill(state->buffer.begin(), state->buffer.end(), int16_t(0));
        (*state->chunk)(state->buffer.data(), PulseStream::ChunkFrames);
        // With no free callback PulseAudio copies the data, which is why the same buffer can be
        // refilled in the next round.
        if (pa_stream_write(stream, state->buffer.data(), ChunkBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            break;
        }
    }
}

} // namespace

PulseStream::PulseStream(Direction direction, std::string device, Chunk chunk)
    : m_direction(direction)
    , m_device(std::move(device))
    , m_chunk(std::move(chunk))
{
}

PulseStream::~PulseStream()
{
    // The thread uses this object's members, so it has to be joined before they are destroyed.
    stop();
}

int PulseStream::bufferMs() const
{
    return m_direction == Direction::Playout ? PlayoutBufferChunks * 10 : 10;
}

bool PulseStream::start(std::string* error)
{
    // Joins an earlier thread first, since assigning to a joinable std::thread terminates the
    // program. It must precede the next line because stop() sets m_stop to true.
    stop();
    m_stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before the new thread exists; otherwise the wait below could return at once with
        // the previous start's result.
        m_startDone = false;
    }
    m_thread = std::thread([this] { run(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_started.wait(lock, [this] { return m_startDone; });
    if (!m_startOk) {
        // stop() takes the same mutex, and run() needs it to finish, so joining with the lock held
        // would deadlock.
        lock.unlock();
        stop();
        if (error) {
            *error = m_startError;
        }
        return false;
    }
    return true;
}

// May be called repeatedly or before any start. It must not be called from the chunk callback,
// where the thread would be joining itself.
void PulseStream::stop()
{
    m_stop = true;
    {
        // run() clears m_loop under this lock before freeing the loop, so the wakeup cannot reach
        // a freed one.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_loop) {
            pa_mainloop_wakeup(m_loop);
        }
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_running = false;
}

void PulseStream::finishStart(bool ok, const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_startDone) {
            return;
        }
        m_startDone = true;
        m_startOk = ok;
        m_startError = error;
    }
    m_started.notify_all();
}

// Success and failure both pass through finishStart(), without which start() would wait forever,
// and then share the cleanup at the end.
void PulseStream::run()
{
    pa_mainloop* loop = pa_mainloop_new();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = loop;
    }
    pa_context* context = loop ? pa_context_new(pa_mainloop_get_api(loop), "Maerlune conference") : nullptr;
    StreamState state;
    state.direction = m_direction;
    state.chunk = &m_chunk;
    const QDeadlineTimer deadline(ConnectTimeoutMs);
    std::string error;

    // The wait also ends when the connection fails, so the state is checked once more for READY.
    const bool connected = context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0
        && runPulseLoopUntil(loop, deadline,
            [context] {
                const pa_context_state_t s = pa_context_get_state(context);
                return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
            })
        && pa_context_get_state(context) == PA_CONTEXT_READY;
    if (!connected) {
        error = "no sound server";
    } else {
        const pa_sample_spec spec { PA_SAMPLE_S16LE, SampleRate, 1 };
        state.stream = pa_stream_new(
            context, m_direction == Direction::Record ? "Conference microphone" : "Conference speaker", &spec, nullptr);
        // The value -1 leaves a setting to the server. The target length is 4 * 960 = 3840 bytes,
        // the 40 ms that bufferMs() reports for playout.
        pa_buffer_attr attributes;
        attributes.maxlength = uint32_t(-1);
        attributes.prebuf = uint32_t(-1);
        attributes.fragsize = uint32_t(ChunkBytes);
        attributes.tlength = uint32_t(ChunkBytes * PlayoutBufferChunks);
        attributes.minreq = uint32_t(ChunkBytes);
        const char* device = m_device.empty() ? nullptr : m_device.c_str();
        int connectedStream = -1;
        if (state.stream) {
            if (m_direction == Direction::Record) {
                pa_stream_set_read_callback(state.stream, onRead, &state);
                connectedStream = pa_stream_connect_record(state.stream, device, &attributes, PA_STREAM_ADJUST_LATENCY);
            } else {
                pa_stream_set_write_callback(state.stream, onWrite, &state);
                connectedStream = pa_stream_connect_playback(
                    state.stream, device, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr);
            }
        }
        const bool ready = connectedStream >= 0 && runPulseLoopUntil(loop, deadline, [&state] {
            const pa_stream_state_t s = pa_stream_get_state(state.stream);
            return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
        }) && pa_stream_get_state(state.stream) == PA_STREAM_READY;
        if (!ready) {
            error = "cannot open the device " + (m_device.empty() ? std::string("(default)") : m_device);
        }
    }

    if (error.empty()) {
        m_running = true;
        finishStart(true, error);
        while (!m_stop) {
            // Blocks until there is an event or stop() wakes the loop; m_stop is then tested
            // again.
            if (pa_mainloop_iterate(loop, 1, nullptr) < 0 || !PA_STREAM_IS_GOOD(pa_stream_get_state(state.stream))
                || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
                break; // the server went away or closed the stream
            }
        }
        m_running = false;
    } else {
        finishStart(false, error);
    }

    // Teardown runs from the inside out: callbacks off while their state still exists, then the
    // stream, its context, and last the loop that both depend on.
    if (state.stream) {
        pa_stream_set_read_callback(state.stream, nullptr, nullptr);
        pa_stream_set_write_callback(state.stream, nullptr, nullptr);
        pa_stream_disconnect(state.stream);
        pa_stream_unref(state.stream);
    }
    if (context) {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = nullptr;
    }
    if (loop) {
        pa_mainloop_free(loop);
    }
}

} // namespace ConferenceAudio
