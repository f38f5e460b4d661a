/*
 * Base for audio encoders, invalid until a subclass calls setValid(true).
 */
#include "AV/Codecs/IAudioEncoder.h"

namespace AV {

IAudioEncoder::IAudioEncoder(unsigned bitrate, QObject* parent)
    : QObject(parent)
    , m_bitrate(bitrate)
{
}

IAudioEncoder::~IAudioEncoder() = default;

} // namespace AV
