#pragma once

#include "AV/Codecs/AudioFormat.h"

#include <QByteArray>

namespace AV {

/// Brings decoded audio into the speaker's format in one pass without filters: to a higher
/// (or the same) rate 16-bit input is held sample by sample, to a lower rate float input is
/// averaged; the output is float with every channel of a frame equal. Identical formats pass
/// the data through untouched. Input in the other sample type than its path expects is read
/// as that path's type converted first, so no pairing reads past the block.
class AudioResampler
{
public:
    AudioResampler(const AudioFormat& input, const AudioFormat& output);

    [[nodiscard]] QByteArray resample(const QByteArray& data) const;

private:
    QByteArray upScaling(const QByteArray& data) const;
    QByteArray downScaling(const QByteArray& data) const;
    /// The mean of the channels of input frame @p frame as a float in -1..1.
    float frameValue(const char* data, int frame) const;

    AudioFormat m_input;
    AudioFormat m_output;
    int m_inputBytesPerSample;
    int m_outputBytesPerSample;
    double m_ratio;
};

} // namespace AV
