/*
 * Passes remote media to a participant's tile: video as borrowed plane pointers, audio only as a
 * speaking flag. Both sinks work on the delivering thread and silently drop unusable input. One
 * atomic in each lets other threads read its result.
 */
#include "Conference/MediaSinks/TrackSinks.h"

#include "AV/Camera/VideoPlatform.h"
#include "AV/Display/FrameDisplayerV2.h"

#include <QSize>

VideoTrackSink::VideoTrackSink(AV::FrameDisplayerV2* tile)
    : m_tile(tile)
{
}

void VideoTrackSink::OnFrame(const mediasoupclient::VideoFrame& frame)
{
    if (!m_tile || frame.width <= 0 || frame.height <= 0 || !frame.dataY || !frame.dataU || !frame.dataV) {
        return;
    }
    // Chroma rounds up: a 5 pixel wide frame needs U and V strides of at least 3.
    const int chromaWidth = (frame.width + 1) / 2;
    if (frame.strideY < frame.width || frame.strideU < chromaWidth || frame.strideV < chromaWidth) {
        return;
    }
    // The decoder's planes as they lie: the tile reads them once, into its picture.
    m_tile->displayPlanes({ frame.dataY, frame.strideY, frame.dataU, frame.strideU, frame.dataV, frame.strideV },
        QSize(frame.width, frame.height));
    ++m_frames;
}

AudioTrackSink::AudioTrackSink(
    AV::FrameDisplayerV2* tile, std::unique_ptr<mediasoupclient::VoiceActivityDetector> detector)
    : m_tile(tile)
    , m_detector(std::move(detector))
{
}

void AudioTrackSink::OnData(const int16_t* samples, int sampleRate, size_t channels, size_t frames)
{
    if (!m_detector || !samples || channels == 0 || frames == 0) {
        return;
    }
    const bool active = m_detector->process(samples, sampleRate, channels, frames);
    // exchange stores the new state and returns the old one, so the tile hears only changes;
    // leading silence matches the initial false and calls nothing.
    if (active == m_active.exchange(active)) {
        return;
    }
    if (m_tile) {
        m_tile->setVoiceActive(active);
    }
}
