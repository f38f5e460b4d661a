/*
 * Base for audio decoders, invalid until a subclass calls setValid(true).
 */
#include "AV/Codecs/IAudioDecoder.h"

namespace AV {

IAudioDecoder::IAudioDecoder(QObject* parent)
    : QObject(parent)
{
}

IAudioDecoder::~IAudioDecoder() = default;

void IAudioDecoder::conceal(int /*lost*/, const QByteArray& /*next*/)
{
}

} // namespace AV
