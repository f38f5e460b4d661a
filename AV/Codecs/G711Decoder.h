#pragma once

#include "AV/Codecs/Codec.h"
#include "AV/Codecs/IAudioDecoder.h"

#include <array>

namespace AV {

/// G.711 decoding into 16-bit signed little-endian mono PCM at 8000 Hz. Only aLaw and muLaw
/// are taken; another type gives an invalid decoder that produces nothing.
class G711Decoder : public IAudioDecoder
{
    Q_OBJECT

public:
    G711Decoder(Codec::Type type, QObject* parent = nullptr);

    /// Emits decoded() with two bytes per code.
    void decode(const QByteArray& payload) override;

private:
    Codec::Type m_type;
    std::array<qint16, 256> m_table {};
};

} // namespace AV
