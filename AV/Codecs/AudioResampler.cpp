#include "AV/Codecs/AudioResampler.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace AV {

AudioResampler::AudioResampler(const AudioFormat& input, const AudioFormat& output)
    : m_input(input)
    , m_output(output)
    , m_inputBytesPerSample(input.bytesPerSample())
    , m_outputBytesPerSample(output.bytesPerSample())
    , m_ratio(input.sampleRate > 0 ? double(output.sampleRate) / input.sampleRate : 0.0)
{
}

QByteArray AudioResampler::resample(const QByteArray& data) const
{
    if (m_input == m_output) {
        return data;
    }
    if (m_input.channelCount <= 0 || m_output.channelCount <= 0 || m_ratio <= 0) {
        return QByteArray();
    }
    return m_output.sampleRate < m_input.sampleRate ? downScaling(data) : upScaling(data);
}

float AudioResampler::frameValue(const char* data, int frame) const
{
    const char* at = data + frame * m_input.channelCount * m_inputBytesPerSample;
    if (m_input.sampleType == QAudioFormat::Float) {
        float sum = 0;
        for (int c = 0; c < m_input.channelCount; ++c) {
            float sample = 0;
            std::memcpy(&sample, at + 4 * c, sizeof(sample));
            sum += sample;
        }
        return qBound(-1.0f, sum / float(m_input.channelCount), 1.0f);
    }
    int sum = 0;
    for (int c = 0; c < m_input.channelCount; ++c) {
        sum += qFromLittleEndian<qint16>(at + 2 * c);
    }
    const int mean = sum / m_input.channelCount;
    return qBound(-1.0f, float(mean) * (1.0f / 32768.0f), 1.0f);
}

QByteArray AudioResampler::upScaling(const QByteArray& data) const
{
    const int frames = data.size() / m_input.channelCount / m_inputBytesPerSample;
    const int outFrames = int(frames * m_ratio);
    QByteArray out(outFrames * m_output.channelCount * int(sizeof(float)), Qt::Uninitialized);
    auto* samples = reinterpret_cast<float*>(out.data());
    int written = 0;
    for (int i = 0; i < frames; ++i) {
        const float value = frameValue(data.constData(), i);
        const int repeat = int((i + 1) * m_ratio) - int(i * m_ratio);
        for (int n = 0; n < repeat && written < outFrames; ++n, ++written) {
            for (int c = 0; c < m_output.channelCount; ++c) {
                samples[written * m_output.channelCount + c] = value;
            }
        }
    }
    return out;
}

QByteArray AudioResampler::downScaling(const QByteArray& data) const
{
    const int frames = data.size() / m_input.channelCount / m_inputBytesPerSample;
    QByteArray out;
    out.reserve(int(frames * m_ratio + 1) * m_output.channelCount * int(sizeof(float)));
    double sum = 0;
    int count = 0;
    int previous = -1;
    for (int i = 0; i < frames; ++i) {
        sum += frameValue(data.constData(), i);
        ++count;
        const int k = int(i * m_ratio);
        if (k != previous) {
            const float value = float(sum / count);
            for (int c = 0; c < m_output.channelCount; ++c) {
                out.append(reinterpret_cast<const char*>(&value), sizeof(value));
            }
            sum = 0;
            count = 0;
            previous = k;
        }
    }
    return out;
}

} // namespace AV
