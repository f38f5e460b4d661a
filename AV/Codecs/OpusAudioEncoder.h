#pragma once

#include "AV/Codecs/IAudioEncoder.h"

#include <QAudioFormat>

struct OpusEncoder;

namespace AV {

/// Opus encoding (VoIP mode, in-band forward error correction, 20 per cent expected loss)
/// of interleaved PCM in 16-bit or float samples. The call's streamer uses 48000 Hz,
/// stereo, 50000 bit/s and float, in 20 ms blocks.
class OpusAudioEncoder : public IAudioEncoder
{
    Q_OBJECT

public:
    OpusAudioEncoder(
        int sampleRate, int channels, int bitrate, QAudioFormat::SampleType sampleType, QObject* parent = nullptr);
    ~OpusAudioEncoder() override;

    /// Emits encoded() with the packet and its duration in ms, or error() with the library's
    /// code and text (a block whose length is no Opus frame size among them).
    void encode(const QByteArray& pcm) override;
    void setBitrate(unsigned bitrate) override;

private:
    bool initCodec(int sampleRate, int channels, int bitrate);

    OpusEncoder* m_encoder = nullptr;
    double m_samplesPerMs;
    int m_bytesPerSample;
    int m_channels;
    QAudioFormat::SampleType m_sampleType;
};

} // namespace AV
