#include "Conference/MediaSinks/TrackSinks.h"

#include "AV/Display/FrameDisplayerV2.h"

#include <QByteArray>
#include <QSize>

#include <cstring>

namespace {

/// Copies @p rows rows of @p width bytes from a plane of @p stride into @p out.
char* copyPlane(char* out, const uint8_t* plane, int stride, int width, int rows)
{
    for (int row = 0; row < rows; ++row) {
        std::memcpy(out, plane + size_t(row) * size_t(stride), size_t(width));
        out += width;
    }
    return out;
}

} // namespace

VideoTrackSink::VideoTrackSink(AV::FrameDisplayerV2* tile)
    : m_tile(tile)
{
}

void VideoTrackSink::OnFrame(const mediasoupclient::VideoFrame& frame)
{
    if (!m_tile || frame.width <= 0 || frame.height <= 0 || !frame.dataY || !frame.dataU || !frame.dataV) {
        return;
    }
    const int chromaWidth = (frame.width + 1) / 2;
    const int chromaHeight = (frame.height + 1) / 2;
    if (frame.strideY < frame.width || frame.strideU < chromaWidth || frame.strideV < chromaWidth) {
        return;
    }
    QByteArray packed(int(mediasoupclient::VideoFrame::packedI420Size(frame.width, frame.height)), Qt::Uninitialized);
    char* out = packed.data();
    out = copyPlane(out, frame.dataY, frame.strideY, frame.width, frame.height);
    out = copyPlane(out, frame.dataU, frame.strideU, chromaWidth, chromaHeight);
    copyPlane(out, frame.dataV, frame.strideV, chromaWidth, chromaHeight);
    m_tile->displayFrame(packed, QSize(frame.width, frame.height));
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
    if (active == m_active.exchange(active)) {
        return;
    }
    if (m_tile) {
        m_tile->setVoiceActive(active);
    }
}
