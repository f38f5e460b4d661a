#include "AV/Codecs/IVideoEncoder.h"

#include <utility>

namespace AV {

IVideoEncoder::IVideoEncoder(const QSize& resolution, unsigned bitrate, QObject* parent)
    : QObject(parent)
    , m_resolution(resolution)
    , m_bitrate(bitrate)
{
}

IVideoEncoder::~IVideoEncoder() = default;

void IVideoEncoder::encode(const QByteArray& frame)
{
    // A request that comes while this frame is encoded (its packets may reach the peer, and
    // the peer's answer come back, before the encoder returns) is for the next frame.
    const bool keyframe = std::exchange(m_keyframeRequested, false);
    encodeInternal(frame, keyframe);
}

IVideoDecoder::IVideoDecoder(QObject* parent)
    : QObject(parent)
{
}

IVideoDecoder::~IVideoDecoder() = default;

} // namespace AV
