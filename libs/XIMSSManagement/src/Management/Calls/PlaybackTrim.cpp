#include "Calls/PlaybackTrim.h"

#include <QDebug>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// Below this peak (about -40 dBFS) a block counts as quiet: cutting it is not heard.
constexpr double QuietPeak = 0.01;

bool isFloat32(const QAudioFormat& format)
{
    return format.sampleType() == QAudioFormat::Float && format.sampleSize() == 32
        && format.byteOrder() == QAudioFormat::LittleEndian;
}

bool isInt16(const QAudioFormat& format)
{
    return format.sampleType() == QAudioFormat::SignedInt && format.sampleSize() == 16
        && format.byteOrder() == QAudioFormat::LittleEndian;
}

/// Sample @p index of @p data scaled to [-1, 1].
double sampleAt(const QAudioFormat& format, const char* data, qint64 index)
{
    if (isFloat32(format)) {
        float value = 0;
        memcpy(&value, data + index * 4, 4);
        return double(value);
    }
    qint16 value = 0;
    memcpy(&value, data + index * 2, 2);
    return value / 32768.0;
}

void setSample(const QAudioFormat& format, char* data, qint64 index, double value)
{
    if (isFloat32(format)) {
        const float sample = float(value);
        memcpy(data + index * 4, &sample, 4);
        return;
    }
    const qint16 sample = qint16(std::lround(qBound(-32768.0, value * 32768.0, 32767.0)));
    memcpy(data + index * 2, &sample, 2);
}

} // namespace

PlaybackTrim::PlaybackTrim(const QAudioFormat& format, int targetMs)
    : m_format(format)
{
    m_frameBytes = qMax(1, format.bytesPerFrame());
    const auto bytesFor = [&](int ms) {
        return format.isValid() ? qint64(format.bytesForDuration(qint64(ms) * 1000)) / m_frameBytes * m_frameBytes : 0;
    };
    m_targetBytes = bytesFor(targetMs);
    m_windowBytes = bytesFor(WindowMs);
    m_slackBytes = bytesFor(SlackMs);
}

void PlaybackTrim::reset()
{
    m_seen = 0;
    m_lowest = -1;
    m_surplus = 0;
}

QByteArray PlaybackTrim::admit(const QByteArray& block, qint64 queuedBytes)
{
    if (block.isEmpty() || m_windowBytes <= 0) {
        return block;
    }
    m_lowest = m_lowest < 0 ? queuedBytes : qMin(m_lowest, queuedBytes);
    m_seen += block.size();
    if (m_seen >= m_windowBytes) {
        if (m_lowest > m_targetBytes + m_slackBytes) {
            m_surplus = (m_lowest - m_targetBytes) / m_frameBytes * m_frameBytes;
            qInfo() << "The playback queue stayed" << m_format.durationForBytes(int(m_surplus)) / 1000
                    << "ms above its target: that much is taken out";
        }
        m_seen = 0;
        m_lowest = -1;
    }
    // Never below the target: a late burst or a pause since the window ended has used it up.
    m_surplus = qMin(m_surplus, qMax<qint64>(0, queuedBytes - m_targetBytes) / m_frameBytes * m_frameBytes);
    if (m_surplus <= 0) {
        return block;
    }
    const qint64 frames = block.size() / m_frameBytes;
    const bool quiet = isQuiet(block);
    const qint64 mostFrames = quiet ? frames : frames / LoudCutDivisor;
    const qint64 cut = qMin(m_surplus, mostFrames * m_frameBytes);
    if (cut <= 0) {
        return block;
    }
    m_surplus -= cut;
    return shortened(block, cut, quiet);
}

bool PlaybackTrim::isQuiet(const QByteArray& block) const
{
    if (!isFloat32(m_format) && !isInt16(m_format)) {
        return false; // loud for all we know: only small cuts at the block's start
    }
    const qint64 samples = block.size() / (m_format.sampleSize() / 8);
    for (qint64 i = 0; i < samples; ++i) {
        if (std::abs(sampleAt(m_format, block.constData(), i)) > QuietPeak) {
            return false;
        }
    }
    return true;
}

QByteArray PlaybackTrim::shortened(const QByteArray& block, qint64 cutBytes, bool quiet) const
{
    const qint64 whole = block.size() / m_frameBytes * m_frameBytes;
    if (quiet || (!isFloat32(m_format) && !isInt16(m_format))) {
        return block.mid(int(cutBytes));
    }
    // The block's start fades into the audio cutBytes later over all that is left of it, so
    // the block ends where it ended and no edge is heard.
    const int channels = qMax(1, m_format.channelCount());
    const qint64 cutFrames = cutBytes / m_frameBytes;
    const qint64 keptFrames = whole / m_frameBytes - cutFrames;
    QByteArray result(int(keptFrames * m_frameBytes + (block.size() - whole)), '\0');
    const char* in = block.constData();
    char* out = result.data();
    for (qint64 frame = 0; frame < keptFrames; ++frame) {
        const double weight = keptFrames > 1 ? double(frame) / double(keptFrames - 1) : 1.0;
        for (int channel = 0; channel < channels; ++channel) {
            const qint64 early = frame * channels + channel;
            const qint64 late = (frame + cutFrames) * channels + channel;
            const double value = sampleAt(m_format, in, early) * (1.0 - weight) + sampleAt(m_format, in, late) * weight;
            setSample(m_format, out, early, value);
        }
    }
    memcpy(out + keptFrames * m_frameBytes, in + whole, size_t(block.size() - whole));
    return result;
}
