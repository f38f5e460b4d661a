#pragma once

#include <QAudioFormat>
#include <QByteArray>

/// Keeps the audio waiting for a call's speaker near its target.
///
/// Every pause of the speaker's stream (an underrun: the network or the media thread came
/// late) adds its length to the delay for good: the audio that comes afterwards waits behind
/// the silence that was played, and with as much audio arriving as is played the queue never
/// shrinks again. So the lowest level the queue falls to is watched over each window of
/// audio; when even that lowest level lay above the target, the surplus was never needed and
/// is taken out of the following blocks: quiet blocks go at once, and when none is quiet for
/// LoudWaitWindows windows, a loud one goes every LoudEveryBlocks blocks.
///
/// Cuts are whole periods of the sound server's stream (PeriodMs, the amount Qt hands it at a
/// time): a queue that is not made of whole periods can leave a stream that refills after an
/// underrun short of its start level for good, and the speaker silent.
///
/// Plain logic without a device or a clock: the owner tells it, with each new block, how much
/// audio already waits ahead of it (in its buffer and in the device). The window is counted in
/// audio received, which runs at the speed of the call.
class PlaybackTrim
{
public:
    /// The lowest level the queue keeps unless told otherwise: the audio that may come late
    /// without a pause.
    static constexpr int TargetMs = 20;
    /// How long the lowest level is watched before a surplus is taken out.
    static constexpr int WindowMs = 1000;
    /// The unit of every cut: the period in which the device takes audio; a smaller surplus
    /// stays.
    static constexpr int PeriodMs = 20;
    /// How many windows a surplus waits for a quiet block before loud ones go.
    static constexpr int LoudWaitWindows = 2;
    /// Of loud blocks, at most one in this many goes.
    static constexpr int LoudEveryBlocks = 10;

    /// @p targetMs: the lowest level kept.
    explicit PlaybackTrim(const QAudioFormat& format, int targetMs = TargetMs);

    /// @p block as it is to be queued, shortened while a surplus is left; @p queuedBytes is
    /// the audio waiting ahead of it.
    QByteArray admit(const QByteArray& block, qint64 queuedBytes);
    /// Forgets what was watched (a new stream, a stopped device).
    void reset();
    /// The surplus still to be taken out, in bytes.
    qint64 surplusBytes() const { return m_surplus; }

private:
    bool isQuiet(const QByteArray& block) const;

    QAudioFormat m_format;
    qint64 m_frameBytes = 1;
    qint64 m_targetBytes = 0;
    qint64 m_windowBytes = 0;
    qint64 m_periodBytes = 0;
    /// Windows closed since the surplus was found.
    int m_surplusAge = 0;
    /// Blocks since a loud one was cut.
    int m_sinceLoudCut = 0;
    qint64 m_seen = 0;
    qint64 m_lowest = -1;
    qint64 m_surplus = 0;
};
