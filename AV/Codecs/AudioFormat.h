#pragma once

#include <QAudioFormat>
#include <QtGlobal>

namespace AV {

/// Uncompressed PCM: little-endian samples interleaved by frame; 4 bytes a sample for float,
/// 2 for anything else.
struct AudioFormat
{
    QAudioFormat::SampleType sampleType = QAudioFormat::Unknown;
    qint32 sampleRate = 0;
    qint32 channelCount = 0;

    int bytesPerSample() const { return sampleType == QAudioFormat::Float ? 4 : 2; }
    bool operator==(const AudioFormat& other) const
    {
        return sampleType == other.sampleType && sampleRate == other.sampleRate && channelCount == other.channelCount;
    }
    bool operator!=(const AudioFormat& other) const { return !(*this == other); }
};

} // namespace AV
