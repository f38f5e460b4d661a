#pragma once

#include <LibPulseAudio/PulseStream.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace ConferenceAudio {

/// The conference's PulseAudio stream: 16-bit mono 48 kHz in the 10 ms chunks the WebRTC
/// audio engine works in, with 40 ms held at the server for playout. The callbacks run on
/// the stream's own thread.
class PulseStream : public SoundServer::PulseStream
{
public:
    static constexpr int SampleRate = 48000;
    static constexpr size_t ChunkFrames = SampleRate / 100;

    using Direction = SoundServer::PulseStream::Direction;
    /// Record: @p samples holds a captured chunk. Playout: fill @p samples with the next chunk.
    using Chunk = std::function<void(int16_t* samples, size_t frames)>;

    PulseStream(Direction direction, std::string device, Chunk chunk)
        : SoundServer::PulseStream(direction, std::move(device),
            SoundServer::StreamFormat { SoundServer::StreamFormat::Sample::Int16, SampleRate, 1 },
            SoundServer::StreamBuffer { 40, 10 }, ChunkFrames,
            direction == Direction::Record ? "Conference microphone" : "Conference speaker",
            [chunk = std::move(chunk)](void* data, size_t frames) { chunk(static_cast<int16_t*>(data), frames); })
    {
    }
};

} // namespace ConferenceAudio
