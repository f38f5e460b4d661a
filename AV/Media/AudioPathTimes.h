#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace AV {

/// A spread of times in milliseconds, in bins of a quarter of a millisecond up to
/// MaxMs (a longer time counts in the last bin): median, 95th percentile and most, in a
/// fixed space however long the call runs.
class TimeSpread
{
public:
    static constexpr int MaxMs = 250;

    void add(double ms);
    qint64 count() const { return m_count; }
    /// The time below which @p fraction of the times lie; 0 without any.
    double quantile(double fraction) const;
    double most() const { return m_most; }
    /// "median M, p95 P, most X ms".
    QString text() const;

private:
    static constexpr int BinsPerMs = 4;
    std::array<qint64, MaxMs * BinsPerMs + 1> m_bins {};
    qint64 m_count = 0;
    double m_most = 0;
};

/// Where the time of a call's audio goes inside this end, stage by stage, told when the
/// audio stops. On the sending side: how far apart the microphone's fragments reach the media
/// thread (the capture period as this end sees it), the audio that waits in the capture
/// buffer for its 20 ms block to fill, and how long encoding and sending a block take. On
/// the receiving side: how late each packet arrives against the earliest one by its own
/// timestamp so far (the arrivals' jitter, which is all a queue has to cover on a path that loses
/// nothing), and the audio that waits in the speaker's queue when a packet arrives.
///
/// Plain bookkeeping without a clock: the owner passes the times, on its own thread.
class AudioPathTimes
{
public:
    /// The microphone handed over audio at @p nowNs (a monotonic clock).
    void captured(qint64 nowNs);
    /// A block was encoded and sent in @p ns; @p leftMs of audio stays for the next block.
    void encoded(qint64 ns, double leftMs);
    /// A packet of stream @p ssrc with RTP timestamp @p rtpTimestamp of a @p clockRate clock
    /// arrived at @p nowNs; @p queuedMs of audio waited in the speaker's queue then. Each stream
    /// has a timeline of its own: a sender that starts anew (a new SSRC, its timestamps from a
    /// new random base) is measured from its own first packet.
    void arrived(qint64 nowNs, quint32 ssrc, quint32 rtpTimestamp, int clockRate, double queuedMs);
    /// Forgets everything: a new stream starts.
    void clear() { *this = AudioPathTimes(); }

    bool hasSending() const { return m_encode.count() > 0; }
    bool hasReceiving() const { return m_lateness.count() > 0; }
    const TimeSpread& lateness() const { return m_lateness; }
    /// A packet later than this against the earliest is a stall of the path's threads (the
    /// sender's or this end's not run in time), not jitter any queue is there to cover: on a
    /// machine with time to spare a loopback path stays well below one frame.
    static constexpr double StallMs = 20;
    /// The stalls so far: runs of packets later than StallMs, each counted once.
    int stalls() const { return m_stalls; }
    /// The stalls' length in all: the lateness each run of late packets reached, summed.
    double stalledMs() const { return m_stalledMs; }
    const TimeSpread& queued() const { return m_queued; }
    /// The sending side's line ("captured in fragments …"), the receiving side's line
    /// ("packets arrived …").
    QString sendingText() const;
    QString receivingText() const;

private:
    TimeSpread m_capturePeriod;
    TimeSpread m_left;
    TimeSpread m_encode;
    qint64 m_lastCaptureNs = -1;

    TimeSpread m_lateness;
    TimeSpread m_queued;
    bool m_haveFirst = false;
    qint64 m_firstNs = 0;
    quint32 m_firstTimestamp = 0;
    quint32 m_ssrc = 0;
    int m_clockRate = 0;
    /// The smallest (arrival - timestamp) so far, in ns relative to the first packet.
    qint64 m_earliestTransitNs = 0;
    int m_stalls = 0;
    double m_stalledMs = 0;
    /// The lateness the current run of late packets has reached; 0 outside one.
    double m_stallPeakMs = 0;
};

} // namespace AV
