#pragma once

#include "AV/Codecs/Codec.h"
#include "AV/Codecs/IAudioEncoder.h"

#include <array>

namespace AV {

/// G.711 encoding of 16-bit signed little-endian mono PCM at 8000 Hz, one byte per sample,
/// through a table built once. Only aLaw and muLaw are taken; another type gives an
/// invalid encoder that produces nothing.
class G711Encoder : public IAudioEncoder
{
    Q_OBJECT

public:
    G711Encoder(Codec::Type type, QObject* parent = nullptr);

    /// Emits encoded() with one byte per whole sample and the duration in ms (bytes / 16).
    void encode(const QByteArray& pcm) override;
    /// G.711 has one bit rate: only logs.
    void setBitrate(unsigned bitrate) override;

private:
    Codec::Type m_type;
    std::array<quint8, 65536> m_table {};
};

} // namespace AV
