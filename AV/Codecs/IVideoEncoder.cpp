#include "AV/Codecs/IVideoEncoder.h"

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
    encodeInternal(frame, m_keyframeRequested);
    m_keyframeRequested = false;
}

IVideoDecoder::IVideoDecoder(QObject* parent)
    : QObject(parent)
{
}

IVideoDecoder::~IVideoDecoder() = default;

} // namespace AV
