/*
 * Measures where a call's audio spends its time and puts it into words for the log. Each measured
 * time goes into a histogram of fixed size, so a long call costs no more memory than a short one;
 * medians and percentiles are read back from the bins.
 */
#include "AV/Media/AudioPathTimes.h"

#include <algorithm>
#include <cmath>

namespace AV {

void TimeSpread::add(double ms)
{
    // Values outside the range count in the first or last bin, while m_most keeps the value
    // unbounded; the reported maximum can therefore exceed every quantile.
    const double bounded = std::clamp(ms, 0.0, double(MaxMs));
    ++m_bins[size_t(std::lround(bounded * BinsPerMs))];
    ++m_count;
    m_most = std::max(m_most, ms);
}

double TimeSpread::quantile(double fraction) const
{
    if (m_count == 0) {
        return 0;
    }
    // The rank counts from 0: of 100 values, 0.95 gives rank 95, the 96th smallest. The bound
    // keeps a fraction of 1 on the last value.
    const qint64 rank = std::min(m_count - 1, qint64(fraction * double(m_count)));
    qint64 seen = 0;
    for (size_t bin = 0; bin < m_bins.size(); ++bin) {
        seen += m_bins[bin];
        if (seen > rank) {
            return double(bin) / BinsPerMs;
        }
    }
    return double(MaxMs);
}

QString TimeSpread::text() const
{
    return QStringLiteral("median %1, p95 %2, most %3 ms")
        .arg(quantile(0.5), 0, 'f', 1)
        .arg(quantile(0.95), 0, 'f', 1)
        .arg(m_most, 0, 'f', 1);
}

void AudioPathTimes::captured(qint64 nowNs)
{
    // A negative time means no capture yet: the first fragment has no period.
    if (m_lastCaptureNs >= 0) {
        m_capturePeriod.add(double(nowNs - m_lastCaptureNs) / 1e6);
    }
    m_lastCaptureNs = nowNs;
}

void AudioPathTimes::encoded(qint64 ns, double leftMs)
{
    m_encode.add(double(ns) / 1e6);
    m_left.add(leftMs);
}

void AudioPathTimes::arrived(qint64 nowNs, quint32 ssrc, quint32 rtpTimestamp, int clockRate, double queuedMs)
{
    if (clockRate <= 0) {
        return;
    }
    if (!m_haveFirst || clockRate != m_clockRate || ssrc != m_ssrc) {
        // Another stream's timestamps say nothing of this one's: measured against the old
        // stream's first packet, every packet of the new one was hours late or early.
        m_haveFirst = true;
        m_firstNs = nowNs;
        m_firstTimestamp = rtpTimestamp;
        m_ssrc = ssrc;
        m_clockRate = clockRate;
        m_earliestTransitNs = 0;
        m_stallPeakMs = 0;
    }
    // The timestamp's distance from the first packet's, modulo 2^32 (a stream that wraps).
    const qint64 mediaNs = qint64(qint32(rtpTimestamp - m_firstTimestamp)) * 1000000000 / clockRate;
    // Transit is relative to the first packet, so the peer's clock need not be known. At 48000, a
    // timestamp 960 later is 20 ms of media; arriving 50 ms later, it has a transit of 30 ms.
    const qint64 transitNs = (nowNs - m_firstNs) - mediaNs;
    // A packet quicker than all before it becomes the new reference and has a lateness of 0.
    m_earliestTransitNs = std::min(m_earliestTransitNs, transitNs);
    const double latenessMs = double(transitNs - m_earliestTransitNs) / 1e6;
    m_lateness.add(latenessMs);
    m_queued.add(queuedMs);
    if (latenessMs > StallMs) {
        // A run of late packets is one stall, and only growth of its peak is added: 300 ms and
        // then 350, both over StallMs, add 300 and 50.
        if (m_stallPeakMs == 0) {
            ++m_stalls;
        }
        if (latenessMs > m_stallPeakMs) {
            m_stalledMs += latenessMs - m_stallPeakMs;
            m_stallPeakMs = latenessMs;
        }
    } else {
        m_stallPeakMs = 0;
    }
}

QString AudioPathTimes::sendingText() const
{
    return QStringLiteral("The call's audio was captured in fragments %1 apart; %2 waited for the next block; "
                          "a block was encoded and sent in %3 (%4 blocks)")
        .arg(m_capturePeriod.text(), m_left.text(), m_encode.text())
        .arg(m_encode.count());
}

QString AudioPathTimes::receivingText() const
{
    return QStringLiteral("The call's audio packets arrived late against the earliest by %1; the speaker's queue "
                          "held %2 at an arrival (%3 packets)")
               .arg(m_lateness.text(), m_queued.text())
               .arg(m_lateness.count())
        + (m_stalls > 0 ? QStringLiteral("; %1 stalls over %2 ms, %3 ms in all")
                              .arg(m_stalls)
                              .arg(StallMs, 0, 'f', 0)
                              .arg(m_stalledMs, 0, 'f', 1)
                        : QString());
}

} // namespace AV
