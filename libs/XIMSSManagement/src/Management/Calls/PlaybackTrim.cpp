/*
 * Shortens received audio blocks until the wait before the speaker is back near its target. Each
 * block passes through admit with the level queued ahead of it; the lowest level of a window sets
 * a surplus, which the following blocks pay off in whole periods, quiet ones first. The state
 * carries over from block to block, so blocks have to come in playing order until reset starts the
 * measuring anew.
 */
#include "Calls/PlaybackTrim.h"

#include <QDebug>
#include <QtGlobal>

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
    // Whatever is not float is read as 16 bits, so isQuiet turns other formats away first. A
    // sample of 327 gives 0.00998 and is quiet, 328 gives 0.01001 and is loud.
    qint16 value = 0;
    memcpy(&value, data + index * 2, 2);
    return value / 32768.0;
}

} // namespace

PlaybackTrim::PlaybackTrim(const QAudioFormat& format, int targetMs)
    : m_format(format)
{
    m_frameBytes = qMax(1, format.bytesPerFrame());
    // Rounds down to whole frames. An invalid format gives 0, and admit then returns every block
    // as it came.
    const auto bytesFor = [&](int ms) {
        return format.isValid() ? qint64(format.bytesForDuration(qint64(ms) * 1000)) / m_frameBytes * m_frameBytes : 0;
    };
    m_targetBytes = bytesFor(targetMs);
    m_windowBytes = bytesFor(WindowMs);
    m_periodBytes = bytesFor(PeriodMs);
}

void PlaybackTrim::reset()
{
    m_seen = 0;
    m_lowest = -1;
    m_surplus = 0;
    m_surplusAge = 0;
    m_sinceLoudCut = 0;
}

QByteArray PlaybackTrim::admit(const QByteArray& block, qint64 queuedBytes)
{
    if (block.isEmpty() || m_windowBytes <= 0) {
        return block;
    }
    m_lowest = m_lowest < 0 ? queuedBytes : qMin(m_lowest, queuedBytes);
    m_seen += block.size();
    ++m_sinceLoudCut;
    if (m_seen >= m_windowBytes) {
        // While a surplus is left, a closing window only ages it; a new one is not measured until
        // it is used up.
        if (m_surplus > 0) {
            ++m_surplusAge;
        } else if (m_lowest - m_targetBytes >= m_periodBytes) {
            // With a lowest level of 90 ms and a target of 20 ms, 60 of the 70 ms are taken out.
            m_surplus = (m_lowest - m_targetBytes) / m_periodBytes * m_periodBytes;
            m_surplusAge = 0;
            qInfo() << "The playback queue stayed" << m_format.durationForBytes(int(m_surplus)) / 1000
                    << "ms above its target: that much is taken out";
        }
        m_seen = 0;
        m_lowest = -1;
    }
    // Never below the target: a late burst or a pause since the window ended has used it up.
    m_surplus = qMin(m_surplus, qMax<qint64>(0, queuedBytes - m_targetBytes) / m_periodBytes * m_periodBytes);
    // Past this point surplus and block are both whole periods, and so is the cut.
    if (m_surplus < m_periodBytes || block.size() % m_periodBytes != 0) {
        return block;
    }
    if (!isQuiet(block)) {
        if (m_surplusAge < LoudWaitWindows || m_sinceLoudCut < LoudEveryBlocks) {
            return block;
        }
        m_sinceLoudCut = 0;
    }
    const qint64 cut = qMin(m_surplus, qint64(block.size()));
    m_surplus -= cut;
    // The front is dropped; a block no longer than the surplus comes back empty.
    return block.mid(int(cut));
}

bool PlaybackTrim::isQuiet(const QByteArray& block) const
{
    if (!isFloat32(m_format) && !isInt16(m_format)) {
        return false; // loud for all we know
    }
    const qint64 samples = block.size() / (m_format.sampleSize() / 8);
    for (qint64 i = 0; i < samples; ++i) {
        if (std::abs(sampleAt(m_format, block.constData(), i)) > QuietPeak) {
            return false;
        }
    }
    return true;
}
