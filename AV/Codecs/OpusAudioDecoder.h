#pragma once

#include "AV/Codecs/IAudioDecoder.h"

#include <QAudioFormat>

struct OpusDecoder;

namespace AV {

/// Opus decoding into interleaved PCM in 16-bit or float samples, at most 20 ms per packet
/// (a longer packet gives error()).
class OpusAudioDecoder : public IAudioDecoder
{
    Q_OBJECT

public:
    OpusAudioDecoder(int sampleRate, int channels, QAudioFormat::SampleType sampleType, QObject* parent = nullptr);
    ~OpusAudioDecoder() override;

    void decode(const QByteArray& packet) override;
    /// The codec's own concealment: the last lost frame is rebuilt from the forward error
    /// correction that @p next carries, the ones before it by the decoder's loss concealment.
    void conceal(int lost, const QByteArray& next) override;

private:
    /// Decodes @p size bytes at @p data (none: concealment) into one frame; @p fec: from the
    /// packet's forward error correction.
    void decodeFrame(const unsigned char* data, int size, bool fec);

    OpusDecoder* m_decoder = nullptr;
    int m_bytesPerSample;
    int m_channels;
    int m_frameSize;
    QAudioFormat::SampleType m_sampleType;
};

} // namespace AV
