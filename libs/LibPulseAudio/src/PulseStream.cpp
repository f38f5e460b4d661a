/*
 * Runs one PulseAudio stream per object on a worker thread, and turns the server's read and write
 * requests into calls of the owner's chunk callback. start() launches run() and blocks until
 * finishStart() reports the outcome. From then on run() iterates the main loop, which dispatches
 * onRead, onWrite and onUnderflow on that same thread. stop() sets a flag, wakes the loop and
 * joins the thread. The mutex covers the loop pointer and the start result, while the flags and
 * figures read from other threads are atomics.
 */
#include "LibPulseAudio/PulseStream.h"

#include "LibPulseAudio/PulseLoop.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <vector>

namespace SoundServer {

namespace {

// One budget for the whole start: connecting to the server and opening the stream share a single
// deadline.
constexpr int ConnectTimeoutMs = 3000;

// What the C callbacks reach through their user-data pointer. It lives on the stack of run(), so
// the callbacks must be detached before run() returns.
struct StreamState
{
    const PulseStream::Chunk* chunk = nullptr;
    pa_stream* stream = nullptr;
    size_t frameBytes = 1;
    size_t chunkFrames = 0; ///< 0: as the server moves audio
    std::vector<char> captured;
    std::vector<char> buffer;
    std::atomic<int>* underflows = nullptr;
};

// Rounds to the nearest millisecond by adding half a divisor: at 48000 Hz mono Int16 a second is
// 96000 bytes, so 1000 bytes (10.4 ms) give 10. A format with zero rate or channels gives 0
// instead of dividing by zero.
int msFor(size_t bytes, const StreamFormat& format)
{
    const size_t perSecond = format.frameBytes() * size_t(format.rate);
    return perSecond ? int((bytes * 1000 + perSecond / 2) / perSecond) : 0;
}

void onRead(pa_stream* stream, size_t, void* data)
{
    auto* state = static_cast<StreamState*>(data);
    const void* bytes = nullptr;
    size_t size = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &bytes, &size) == 0) {
        // Nothing is queued, so there is no fragment to drop either.
        if (size == 0) {
            break;
        }
        if (bytes) { // a hole (no data) is dropped
            const auto* begin = static_cast<const char*>(bytes);
            state->captured.insert(state->captured.end(), begin, begin + size);
        }
        // Needed for a hole too: without the drop the next peek would return the same fragment.
        pa_stream_drop(stream);
    }
    // With a fixed size, a remainder waits for the next read: 1100 captured frames in chunks of
    // 480 give two callbacks and leave 140. Without one, all whole frames go out in one call.
    const size_t chunkBytes
        = (state->chunkFrames ? state->chunkFrames : state->captured.size() / state->frameBytes) * state->frameBytes;
    // Less than one whole frame is held; a zero chunk size would also make the loop below endless.
    if (chunkBytes == 0) {
        return;
    }
    size_t offset = 0;
    while (state->captured.size() - offset >= chunkBytes) {
        state->buffer.assign(
            state->captured.begin() + long(offset), state->captured.begin() + long(offset + chunkBytes));
        (*state->chunk)(state->buffer.data(), chunkBytes / state->frameBytes);
        offset += chunkBytes;
    }
    // Erased once after the loop, so the remainder is moved only one time.
    state->captured.erase(state->captured.begin(), state->captured.begin() + long(offset));
}

void onWrite(pa_stream* stream, size_t bytes, void* data)
{
    auto* state = static_cast<StreamState*>(data);
    // Whole chunks, at least one: the server asked for this much to keep its buffer full.
    const size_t unit = (state->chunkFrames ? state->chunkFrames : std::max<size_t>(1, bytes / state->frameBytes))
        * state->frameBytes;
    // Rounds down to whole chunks but writes at least one. With a unit of 960 bytes, a request for
    // 2400 writes 1920, and a request for 500 writes 960.
    for (size_t chunks = std::max<size_t>(1, bytes / unit); chunks > 0; --chunks) {
        state->buffer.assign(unit, 0);
        (*state->chunk)(state->buffer.data(), unit / state->frameBytes);
        if (pa_stream_write(stream, state->buffer.data(), unit, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            break;
        }
    }
}

void onUnderflow(pa_stream*, void* data)
{
    // start() does not reset this count, so it adds up over restarts.
    ++*static_cast<StreamState*>(data)->underflows;
}

} // namespace

PulseStream::PulseStream(Direction direction, std::string device, StreamFormat format, StreamBuffer buffer,
    size_t chunkFrames, std::string name, Chunk chunk)
    : m_direction(direction)
    , m_device(std::move(device))
    , m_format(format)
    , m_buffer(buffer)
    , m_chunkFrames(chunkFrames)
    , m_name(std::move(name))
    , m_chunk(std::move(chunk))
{
}

PulseStream::~PulseStream()
{
    stop();
}

bool PulseStream::start(std::string* error)
{
    // Ends an earlier run first, as assigning to a thread that is still joinable would terminate
    // the program.
    stop();
    m_stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before the thread exists; otherwise the wait below could return at once with the
        // result of an earlier start.
        m_startDone = false;
    }
    m_thread = std::thread([this] { run(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_started.wait(lock, [this] { return m_startDone; });
    if (!m_startOk) {
        lock.unlock();
        // Joins the failed thread, after which its error text can be read without the lock. The
        // lock is released first because stop() takes the same mutex.
        stop();
        if (error) {
            *error = m_startError;
        }
        return false;
    }
    return true;
}

// Can be repeated, or called before any start. It must come from another thread than the stream's,
// which it joins.
void PulseStream::stop()
{
    m_stop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // run() clears this pointer under the same lock before freeing the loop, so the wake-up
        // cannot reach a freed loop.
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

void PulseStream::run()
{
    pa_mainloop* loop = pa_mainloop_new();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = loop;
    }
    pa_context* context = loop ? pa_context_new(pa_mainloop_get_api(loop), m_name.c_str()) : nullptr;
    StreamState state;
    state.chunk = &m_chunk;
    state.frameBytes = m_format.frameBytes();
    state.chunkFrames = m_chunkFrames;
    state.underflows = &m_underflows;
    const QDeadlineTimer deadline(ConnectTimeoutMs);
    std::string error;

    const bool connected = context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0
        && runPulseLoopUntil(loop, deadline,
            [context] {
                // Also ends the wait on a failed or terminated connection, which is why the state
                // is compared with READY again afterwards.
                const pa_context_state_t s = pa_context_get_state(context);
                return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
            })
        && pa_context_get_state(context) == PA_CONTEXT_READY;
    if (!connected) {
        error = "no sound server";
    } else {
        const pa_sample_spec spec { m_format.sample == StreamFormat::Sample::Float32 ? PA_SAMPLE_FLOAT32LE
                                                                                     : PA_SAMPLE_S16LE,
            uint32_t(m_format.rate), uint8_t(m_format.channels) };
        state.stream = pa_stream_new(context, m_name.c_str(), &spec, nullptr);
        // For example, 10 ms at 48000 Hz mono Int16 is 480 frames, or 960 bytes.
        const auto bytesFor = [&](int ms) { return uint32_t(m_format.framesFor(ms) * m_format.frameBytes()); };
        pa_buffer_attr attributes;
        // The all-ones value leaves the choice to the server.
        attributes.maxlength = uint32_t(-1);
        attributes.prebuf = uint32_t(-1);
        attributes.fragsize = bytesFor(m_buffer.periodMs);
        attributes.tlength = bytesFor(m_buffer.latencyMs);
        attributes.minreq = bytesFor(m_buffer.periodMs);
        // A null name selects the server's default device.
        const char* device = m_device.empty() ? nullptr : m_device.c_str();
        // Stays negative when no stream could be created, so that case fails like a refused
        // connection.
        int connectedStream = -1;
        if (state.stream) {
            if (m_direction == Direction::Record) {
                pa_stream_set_read_callback(state.stream, onRead, &state);
                connectedStream = pa_stream_connect_record(state.stream, device, &attributes, PA_STREAM_ADJUST_LATENCY);
            } else {
                pa_stream_set_write_callback(state.stream, onWrite, &state);
                pa_stream_set_underflow_callback(state.stream, onUnderflow, &state);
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
        } else if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(state.stream)) {
            if (m_direction == Direction::Record) {
                m_bufferMs = msFor(granted->fragsize, m_format);
                m_periodMs = msFor(granted->fragsize, m_format);
            } else {
                m_bufferMs = msFor(granted->tlength, m_format);
                m_periodMs = msFor(granted->minreq, m_format);
            }
        }
    }

    if (error.empty()) {
        // Set before the hand-over, so running() is already true when start() returns
        // successfully.
        m_running = true;
        finishStart(true, error);
        while (!m_stop) {
            // Blocks until there is an event or stop() wakes it; the stop flag is then tested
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

    if (state.stream) {
        // Detached first, so that nothing dispatched during the teardown can call back into the
        // state. The stream is then released before its context, and the context before the loop
        // that both use.
        pa_stream_set_read_callback(state.stream, nullptr, nullptr);
        pa_stream_set_write_callback(state.stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(state.stream, nullptr, nullptr);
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

} // namespace SoundServer
