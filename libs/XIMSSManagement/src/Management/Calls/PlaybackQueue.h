#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <vector>

/// The audio that waits for a call's speaker: a jitter buffer over decoded audio.
///
/// Decoded blocks come in at the network's pace (push); the sound server takes audio at its
/// own, a period at a time (pull). The queue keeps what waits between the two low and the
/// speaker continuous:
/// - It starts to play once one block and the target wait; until then it gives silence.
/// - When the server asks for more than waits (the network came late), the rest is
///   concealed: the last pitch period heard goes on, fading out after ConcealFullMs, and the
///   audio that comes afterwards is faded in over it. The target then grows by what was
///   missing, so that the next delay of that size is covered.
/// - The lowest wait over the last MemoryWindows windows of WindowMs each shows what was never
///   needed: a surplus above the target plus a margin is taken out again, quiet audio first,
///   and otherwise one pitch period at a time, crossfaded with the next (the audio is played a
///   little faster; no block is cut). A lateness of the network or a burst of the server's
///   pulls is thus remembered for that long, and the next one of its size finds the audio
///   waiting rather than a shortfall: on a path that loses nothing, audio is made up only
///   while the queue learns what the path needs, not again each time the wait was trimmed.
///   A run of calm windows as long as the memory brings the target down step by step.
/// - A server that takes a little more each second than comes (its clock, or a small buffer
///   it is asked for, runs ahead of the sender's) lowers the lowest wait window by window,
///   which both halves of the memory show: what it takes more is added back ahead of the
///   shortfall it would bring, one pitch period at a time crossfaded into its repeat (the
///   audio is played a little slower), or as a longer quiet run, so that a path that loses
///   nothing needs no audio made up.
/// - When the network stays away longer than a concealment lasts, what the queue learnt of the
///   path before is forgotten: the audio after it is waited for as at the start.
/// - Past MaxQueuedMs (a stall of the device) the oldest audio goes.
///
/// Plain logic without a device, a clock or a lock: the owner serialises the calls. Float
/// and 16-bit signed little-endian interleaved formats are understood; any other format is
/// queued and played as it is, without concealment or stretching.
class PlaybackQueue
{
public:
    /// The most audio that waits.
    static constexpr int MaxQueuedMs = 200;
    /// The least the target can fall to: what the queue keeps at its lowest.
    static constexpr int MinTargetMs = 5;
    /// The target at the start.
    static constexpr int StartTargetMs = 10;
    /// The most the target can grow to.
    static constexpr int MaxTargetMs = 120;
    /// The span over which the lowest wait is watched.
    static constexpr int WindowMs = 1000;
    /// The windows whose lowest wait decides what is taken out; calm windows in a row before
    /// the target comes down.
    static constexpr int MemoryWindows = 8;
    /// A surplus below this stays: the margin above the target.
    static constexpr int MarginMs = 5;
    /// Concealment keeps the full level this long, then fades out over ConcealFadeMs.
    static constexpr int ConcealFullMs = 20;
    static constexpr int ConcealFadeMs = 40;

    /// What the queue did since it was made or cleared.
    struct Counts
    {
        qint64 shortfalls = 0; ///< pulls that found less audio than asked
        qint64 concealedFrames = 0; ///< frames of sound made up for missing audio (not the silence after it)
        qint64 stretchedFrames = 0; ///< frames taken out by crossfading pitch periods
        qint64 expandedFrames = 0; ///< frames added by repeating pitch periods or quiet audio
        qint64 quietFrames = 0; ///< quiet frames taken out
        qint64 overflowFrames = 0; ///< frames dropped past MaxQueuedMs
        qint64 playedFrames = 0; ///< frames of received audio handed out
    };

    explicit PlaybackQueue(const QAudioFormat& format = QAudioFormat());

    /// Queues @p pcm (whole frames in the format; a partial last frame is dropped).
    void push(const QByteArray& pcm);
    /// Fills @p frames frames at @p out with what is to be played next (silence before the
    /// start and when nothing is left to conceal); returns the frames of received audio in it.
    qint64 pull(char* out, qint64 frames);
    /// Forgets the queued audio and what was learnt; the next audio starts anew.
    void clear();

    qint64 queuedFrames() const;
    qint64 queuedBytes() const { return queuedFrames() * m_frameBytes; }
    int targetMs() const { return int(m_target * 1000 / qMax(1, m_rate)); }
    const Counts& counts() const { return m_counts; }

private:
    enum class Kind { Float, Int16, Opaque };

    qint64 framesFor(int tenthMs) const;
    void endWindow();
    /// The lowest wait of the windows remembered, in the terms of m_lowest, a steady rise of
    /// the windows' lowest taken out (m_lows not empty).
    qint64 lowestOfTheMemory() const;
    void shrink(qint64 frames);
    /// The quiet frames at the head, at most @p most.
    qint64 quietRunAtHead(qint64 most) const;
    /// The pitch period from @p shortest to @p longest frames in which the head repeats
    /// (2 * @p longest frames queued).
    qint64 periodAtHead(qint64 shortest, qint64 longest) const;
    bool takeQuiet(qint64 most);
    bool stretch(qint64 most);
    /// Plays the head a little slower: adds at most @p most frames (a pitch period repeated,
    /// or quiet audio made longer); false when the head allows neither yet.
    bool expand(qint64 most);
    /// How much lower the lowest wait comes each window, as both halves of the memory show
    /// (0 when it does not fall).
    qint64 fallPerWindow() const;
    void conceal(float* out, qint64 frames);
    void forgetPath();
    void remember(const float* out, qint64 frames);
    /// The mono mix of @p frames frames from @p from.
    std::vector<float> mono(const float* from, qint64 frames) const;
    float peak(const float* samples, qint64 frames) const;

    Kind m_kind = Kind::Opaque;
    int m_channels = 1;
    int m_rate = 0;
    qint64 m_frameBytes = 1;

    /// Interleaved samples (Opaque: the bytes), m_read onwards waiting.
    std::vector<float> m_samples;
    QByteArray m_opaque;
    size_t m_read = 0;

    bool m_started = false;
    qint64 m_target = 0; ///< frames
    /// Frames left after a pull, lowest this window, less m_shift at that pull (so that it
    /// stays comparable after audio was made up or taken out); below -m_shift a shortfall.
    qint64 m_lowest = 0;
    bool m_lowestSet = false;
    /// Frames made up for shortfalls less frames taken out, since the start: what moved the
    /// wait against the arrivals.
    qint64 m_shift = 0;
    /// The lowest of the last windows, in the terms of m_lowest, newest last.
    std::vector<qint64> m_lows;
    qint64 m_windowPulled = 0;
    qint64 m_surplus = 0;
    /// Frames still to be added this window for a server that takes more than comes.
    qint64 m_deficit = 0;
    int m_calmWindows = 0;
    bool m_shortInWindow = false;
    qint64 m_sinceStretch = 0;
    qint64 m_episodeGrowth = 0; ///< what the shortfalls in a row raised the target by

    /// The last frames handed out, for concealment.
    std::vector<float> m_history;
    qint64 m_concealed = 0; ///< frames of the concealment under way; 0 when none
    qint64 m_concealPeriod = 0;
    qint64 m_concealPhase = 0;

    Counts m_counts;
};
