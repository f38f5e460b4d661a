#pragma once

// The conference's sinks of remote tracks: a video track's frames into a participant's tile,
// and a remote audio track's voice activity onto the tile's frame.

#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"

#include <atomic>
#include <memory>

namespace AV {
class FrameDisplayerV2;
}

/// Attached to a video track, passes every frame to the tile's displayFrame, on the delivering
/// thread. Owned by whoever attaches it; detach it (VideoTrack::RemoveSink) before deleting it.
/// A tile deleted meanwhile gets nothing.
class VideoTrackSink : public mediasoupclient::VideoSinkInterface
{
public:
    explicit VideoTrackSink(AV::FrameDisplayerV2* tile);
    void OnFrame(const mediasoupclient::VideoFrame& frame) override;
    /// Frames passed on so far.
    int framesShown() const { return m_frames; }

private:
    AV::FrameDisplayerV2* const m_tile;
    std::atomic<int> m_frames { 0 };
};

/// Attached to a remote audio track, runs every 10 ms block through a voice detector of its own
/// and calls the tile's setVoiceActive, on the audio thread, each time the detected state
/// changes. The same lifetime rule as VideoTrackSink.
class AudioTrackSink : public mediasoupclient::AudioSinkInterface
{
public:
    AudioTrackSink(AV::FrameDisplayerV2* tile, std::unique_ptr<mediasoupclient::VoiceActivityDetector> detector);
    void OnData(const int16_t* samples, int sampleRate, size_t channels, size_t frames) override;
    bool voiceActive() const { return m_active; }

private:
    AV::FrameDisplayerV2* const m_tile;
    std::unique_ptr<mediasoupclient::VoiceActivityDetector> m_detector;
    std::atomic<bool> m_active { false };
};
