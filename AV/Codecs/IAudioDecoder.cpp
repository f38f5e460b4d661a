#include "AV/Codecs/IAudioDecoder.h"

namespace AV {

IAudioDecoder::IAudioDecoder(QObject* parent)
    : QObject(parent)
{
}

IAudioDecoder::~IAudioDecoder() = default;

} // namespace AV
