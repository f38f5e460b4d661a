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

private:
    OpusDecoder* m_decoder = nullptr;
    int m_bytesPerSample;
    int m_channels;
    int m_frameSize;
    QAudioFormat::SampleType m_sampleType;
};

} // namespace AV
