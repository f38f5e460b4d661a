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
/// is taken out of the following blocks: all at once from blocks that are quiet, a little of
/// each loud block (with a crossfade, so that no click is heard), until the queue is back at
/// its target.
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
    /// A surplus smaller than this stays (no cut for a millisecond or two).
    static constexpr int SlackMs = 5;
    /// The most a loud block gives up: one eighth of it (2.5 ms of 20 ms).
    static constexpr int LoudCutDivisor = 8;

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
    QByteArray shortened(const QByteArray& block, qint64 cutBytes, bool quiet) const;

    QAudioFormat m_format;
    qint64 m_frameBytes = 1;
    qint64 m_targetBytes = 0;
    qint64 m_windowBytes = 0;
    qint64 m_slackBytes = 0;
    qint64 m_seen = 0;
    qint64 m_lowest = -1;
    qint64 m_surplus = 0;
};
