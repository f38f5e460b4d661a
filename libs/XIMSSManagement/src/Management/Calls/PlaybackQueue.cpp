#include "Calls/PlaybackQueue.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// Below this peak (about -40 dBFS) audio counts as quiet: taking it out is not heard.
constexpr float QuietPeak = 0.01f;
/// The pitch periods looked for, in tenths of a millisecond (400 Hz down to 100 Hz).
constexpr int ShortestPeriodTenthMs = 25;
constexpr int LongestPeriodTenthMs = 100;
/// The audio heard last that concealment draws on.
constexpr int HistoryMs = 25;
/// Stretching takes out at most one period in this much audio played.
constexpr int StretchEveryMs = 20;
/// A shortfall raises the target by half of what was missing (the audio made up for it delays
/// all that follows by the whole of it already), by this much at most per run of shortfalls.
constexpr int MostGrowthMs = 10;
/// How much the target comes down a window, once as many calm windows as the memory holds
/// have passed.
constexpr int LoweringMs = 1;
/// A fall of the lowest wait below this a window is no drift (0.05 %: the noise of the means).
constexpr int LeastFallTenthMs = 5;
/// The windows a fall is first looked for in (the memory's, once it holds them): a server
/// that takes 0.6 % more runs short every second or two while the queue waits for more.
constexpr int FallWindows = 4;
/// A surplus this small is left to a server that takes more than comes (a pull's size, and
/// some: the server takes 10 ms at a time).
constexpr int LeftToTheFallMs = 15;
/// New audio after a concealment is faded in over this much of the concealment's sound.
constexpr int FadeInTenthMs = 50;

/// How alike two stretches of @p frames samples are: their normalised correlation, 1 for the
/// same shape, 0 when either is silent.
double similarity(const float* x, const float* y, qint64 frames)
{
    double cross = 0;
    double a = 0;
    double b = 0;
    for (qint64 i = 0; i < frames; ++i) {
        cross += double(x[i]) * y[i];
        a += double(x[i]) * x[i];
        b += double(y[i]) * y[i];
    }
    return a > 0 && b > 0 ? cross / std::sqrt(a * b) : 0;
}

/// The lag from @p shortest to @p longest with the highest @p score, the shortest of equals.
template <typename Score>
qint64 bestLag(qint64 shortest, qint64 longest, Score score)
{
    qint64 best = shortest;
    double bestScore = -2;
    for (qint64 lag = shortest; lag <= longest; ++lag) {
        const double value = score(lag);
        if (value > bestScore + 1e-6) {
            bestScore = value;
            best = lag;
        }
    }
    return best;
}

} // namespace

PlaybackQueue::PlaybackQueue(const QAudioFormat& format)
{
    const bool little = format.byteOrder() == QAudioFormat::LittleEndian;
    if (format.isValid() && little && format.sampleType() == QAudioFormat::Float && format.sampleSize() == 32) {
        m_kind = Kind::Float;
    } else if (format.isValid() && little && format.sampleType() == QAudioFormat::SignedInt
        && format.sampleSize() == 16) {
        m_kind = Kind::Int16;
    }
    m_channels = qMax(1, format.channelCount());
    m_rate = qMax(0, format.sampleRate());
    m_frameBytes = qMax(1, format.bytesPerFrame());
    clear();
}

void PlaybackQueue::clear()
{
    m_samples.clear();
    m_opaque.clear();
    m_read = 0;
    m_started = false;
    m_target = qint64(m_rate) * StartTargetMs / 1000;
    m_lowestSet = false;
    m_shift = 0;
    m_lows.clear();
    m_windowPulled = 0;
    m_surplus = 0;
    m_deficit = 0;
    m_calmWindows = 0;
    m_shortInWindow = false;
    m_sinceStretch = 0;
    m_episodeGrowth = 0;
    m_history.clear();
    m_concealed = 0;
    m_concealPeriod = 0;
    m_concealPhase = 0;
    m_counts = Counts();
}

qint64 PlaybackQueue::framesFor(int tenthMs) const
{
    return qint64(m_rate) * tenthMs / 10000;
}

qint64 PlaybackQueue::queuedFrames() const
{
    if (m_kind == Kind::Opaque) {
        return m_opaque.size() / m_frameBytes;
    }
    return qint64(m_samples.size() - m_read) / m_channels;
}

void PlaybackQueue::push(const QByteArray& pcm)
{
    const qint64 frames = pcm.size() / m_frameBytes;
    if (frames <= 0) {
        return;
    }
    if (m_kind == Kind::Opaque) {
        m_opaque.append(pcm.constData(), int(frames * m_frameBytes));
    } else {
        if (m_read > 0 && m_read >= m_samples.size() / 2) {
            m_samples.erase(m_samples.begin(), m_samples.begin() + long(m_read));
            m_read = 0;
        }
        const size_t count = size_t(frames) * size_t(m_channels);
        const size_t at = m_samples.size();
        m_samples.resize(at + count);
        if (m_kind == Kind::Float) {
            memcpy(m_samples.data() + at, pcm.constData(), count * sizeof(float));
        } else {
            const char* data = pcm.constData();
            for (size_t i = 0; i < count; ++i) {
                qint16 value = 0;
                memcpy(&value, data + i * 2, 2);
                m_samples[at + i] = float(value) / 32768.0f;
            }
        }
    }
    // After a stall of the device the oldest audio goes, so that the delay recovers.
    const qint64 excess = queuedFrames() - framesFor(MaxQueuedMs * 10);
    if (excess > 0) {
        if (m_kind == Kind::Opaque) {
            m_opaque.remove(0, int(excess * m_frameBytes));
        } else {
            m_read += size_t(excess) * size_t(m_channels);
        }
        m_counts.overflowFrames += excess;
        m_shift -= excess;
    }
}

qint64 PlaybackQueue::pull(char* out, qint64 frames)
{
    if (frames <= 0) {
        return 0;
    }
    memset(out, 0, size_t(frames * m_frameBytes));
    if (!m_started) {
        if (queuedFrames() < frames + m_target) {
            return 0;
        }
        m_started = true;
    }
    if (m_kind == Kind::Opaque) {
        const qint64 taken = qMin<qint64>(frames, queuedFrames());
        memcpy(out, m_opaque.constData(), size_t(taken * m_frameBytes));
        m_opaque.remove(0, int(taken * m_frameBytes));
        m_counts.playedFrames += taken;
        return taken;
    }

    if (m_surplus > 0) {
        shrink(frames);
    } else if (m_deficit > 0 && m_sinceStretch >= framesFor(StretchEveryMs * 10)) {
        expand(m_deficit);
    }
    const qint64 available = queuedFrames();
    const qint64 taken = qMin(frames, available);
    std::vector<float> block(size_t(frames) * size_t(m_channels), 0.0f);
    std::copy_n(m_samples.begin() + long(m_read), size_t(taken) * size_t(m_channels), block.begin());
    m_read += size_t(taken) * size_t(m_channels);
    if (taken > 0 && m_concealed > 0) {
        // The audio that came late goes on from the concealment's sound, not from silence.
        const qint64 fade = qMin(taken, framesFor(FadeInTenthMs));
        std::vector<float> tail(size_t(fade) * size_t(m_channels));
        conceal(tail.data(), fade);
        for (qint64 i = 0; i < fade; ++i) {
            const float w = (float(i) + 0.5f) / float(fade);
            for (int c = 0; c < m_channels; ++c) {
                const size_t at = size_t(i) * size_t(m_channels) + size_t(c);
                block[at] = block[at] * w + tail[at] * (1.0f - w);
            }
        }
        m_concealed = 0;
    }
    remember(block.data(), taken);
    m_counts.playedFrames += taken;
    m_sinceStretch += frames;

    const qint64 left = available - frames; // below 0: a shortfall
    if (!m_lowestSet || left - m_shift < m_lowest) {
        m_lowest = left - m_shift;
        m_lowestSet = true;
    }
    if (left < 0) {
        // What is made up now delays everything after it: later waits are that much longer.
        m_shift -= left;
        conceal(block.data() + taken * m_channels, -left);
        ++m_counts.shortfalls;
        m_shortInWindow = true;
        const qint64 growth = qMin(-left / 2, framesFor(MostGrowthMs * 10) - m_episodeGrowth);
        if (growth > 0) {
            m_target = qMin(m_target + growth, framesFor(MaxTargetMs * 10));
            m_episodeGrowth += growth;
        }
        m_surplus = 0;
        if (m_concealed >= framesFor((ConcealFullMs + ConcealFadeMs) * 10)) {
            forgetPath();
        }
    } else {
        m_episodeGrowth = 0;
    }

    if (m_kind == Kind::Float) {
        memcpy(out, block.data(), block.size() * sizeof(float));
    } else {
        for (size_t i = 0; i < block.size(); ++i) {
            const float clamped = std::max(-1.0f, std::min(1.0f, block[i]));
            const qint16 value = qint16(std::lrint(clamped * 32767.0f));
            memcpy(out + i * 2, &value, 2);
        }
    }

    m_windowPulled += frames;
    if (m_windowPulled >= framesFor(WindowMs * 10)) {
        endWindow();
    }
    return taken;
}

void PlaybackQueue::endWindow()
{
    if (m_lowestSet) {
        m_lows.push_back(m_lowest);
        if (m_lows.size() > size_t(MemoryWindows)) {
            m_lows.erase(m_lows.begin());
        }
    }
    // A server that takes more than comes: what it takes more this window is added back, less
    // what the wait stands above the target and its margin (left for the server to take down).
    const qint64 fall = fallPerWindow();
    if (fall > 0) {
        const qint64 above = m_lows.back() + m_shift - m_target - framesFor(MarginMs * 10);
        m_deficit = qBound<qint64>(0, m_deficit + fall - qMax<qint64>(0, above), framesFor(MostGrowthMs * 10));
    }
    if (m_shortInWindow) {
        m_calmWindows = 0;
        m_surplus = 0;
    } else {
        ++m_calmWindows;
        if (m_calmWindows >= MemoryWindows) {
            m_target = qMax(framesFor(MinTargetMs * 10), m_target - framesFor(LoweringMs * 10));
        }
        // The lowest wait of the windows remembered, as the wait stands now
        const qint64 lowest = m_lows.empty() ? 0 : lowestOfTheMemory() + m_shift;
        // While the server takes more than comes, the lowest wait falls in steps of a pull as
        // the arrivals slip against the pulls: a window can stand that much above the trend,
        // which the server soon takes down itself, and taking it out too ran the queue short.
        const qint64 leave = fall > 0 ? framesFor(LeftToTheFallMs * 10) : 0;
        if (!m_lows.empty() && lowest > m_target + framesFor(MarginMs * 10) + leave) {
            m_surplus = lowest - m_target - leave;
        }
    }
    if (m_surplus > 0) {
        m_deficit = 0;
    }
    m_lowestSet = false;
    m_shortInWindow = false;
    m_windowPulled = 0;
}

qint64 PlaybackQueue::lowestOfTheMemory() const
{
    // A sender whose clock runs fast against the sound server's delivers a little more each
    // second than is played: the lowest wait rises window by window, and the oldest window's
    // lowest says nothing of the wait as it stands now. Each window's lowest is raised by the
    // rise since then, a rise that both halves of the memory show (a lateness in either half
    // or a burst of audio in one is no drift), so that a lateness is still remembered for the
    // whole memory, but a drift is not.
    const size_t count = m_lows.size();
    qint64 rise = 0;
    if (count == size_t(MemoryWindows) && m_calmWindows >= MemoryWindows) {
        const size_t middle = count / 2;
        const qint64 older = (m_lows[middle] - m_lows[0]) / qint64(middle);
        const qint64 newer = (m_lows[count - 1] - m_lows[middle]) / qint64(count - 1 - middle);
        rise = qMax<qint64>(0, qMin(older, newer));
    }
    qint64 lowest = m_lows.front() + qint64(count - 1) * rise;
    for (size_t i = 1; i < count; ++i) {
        lowest = qMin(lowest, m_lows[i] + qint64(count - 1 - i) * rise);
    }
    return lowest;
}

qint64 PlaybackQueue::fallPerWindow() const
{
    // The older half of the memory against the newer, each as its mean: the lowest wait comes
    // down in steps of a pull's size as the arrivals slip against the pulls, so no single pair
    // of windows shows the fall; a lateness in one window moves a mean by a share of it only.
    const size_t count = m_lows.size();
    if (count < size_t(FallWindows)) {
        return 0;
    }
    const size_t half = count / 2;
    qint64 older = 0;
    qint64 newer = 0;
    for (size_t i = 0; i < half; ++i) {
        older += m_lows[i];
        newer += m_lows[count - half + i];
    }
    const qint64 fall = (older - newer) / qint64(half) / qint64(count - half);
    return fall >= framesFor(LeastFallTenthMs) ? fall : 0;
}

void PlaybackQueue::shrink(qint64 frames)
{
    // Never so far that this very pull falls short.
    const qint64 spare = qMin(m_surplus, queuedFrames() - frames);
    if (spare <= 0) {
        return;
    }
    if (takeQuiet(spare)) {
        return;
    }
    if (m_sinceStretch >= framesFor(StretchEveryMs * 10)) {
        stretch(spare);
    }
}

qint64 PlaybackQueue::quietRunAtHead(qint64 most) const
{
    const float* head = m_samples.data() + m_read;
    const qint64 bound = qMin(most, queuedFrames());
    qint64 run = 0;
    while (run < bound && peak(head + run * m_channels, 1) < QuietPeak) {
        ++run;
    }
    return run;
}

qint64 PlaybackQueue::periodAtHead(qint64 shortest, qint64 longest) const
{
    // Two periods that look alike: the head and what follows it.
    const std::vector<float> mix = mono(m_samples.data() + m_read, 2 * longest);
    return bestLag(shortest, longest, [&](qint64 lag) { return similarity(mix.data(), mix.data() + lag, lag); });
}

bool PlaybackQueue::takeQuiet(qint64 most)
{
    const qint64 run = quietRunAtHead(most);
    // A quiet run that ends before the surplus does is taken only when it is long enough
    // not to be a zero crossing of a sound.
    if (run < most && run < framesFor(ShortestPeriodTenthMs)) {
        return false;
    }
    m_read += size_t(run) * size_t(m_channels);
    m_surplus -= run;
    m_shift -= run;
    m_counts.quietFrames += run;
    return run > 0;
}

bool PlaybackQueue::stretch(qint64 most)
{
    const qint64 shortest = framesFor(ShortestPeriodTenthMs);
    const qint64 longest = qMin(framesFor(LongestPeriodTenthMs), most);
    if (longest < shortest || queuedFrames() < 2 * longest) {
        return false;
    }
    const qint64 period = periodAtHead(shortest, longest);
    // Two periods become one: the first fades into the second.
    float* audio = m_samples.data() + m_read;
    for (qint64 j = 0; j < period; ++j) {
        const float w = (float(j) + 0.5f) / float(period);
        for (int c = 0; c < m_channels; ++c) {
            float& later = audio[(period + j) * m_channels + c];
            later = audio[j * m_channels + c] * (1.0f - w) + later * w;
        }
    }
    m_read += size_t(period) * size_t(m_channels);
    m_surplus -= period;
    m_shift -= period;
    m_counts.stretchedFrames += period;
    m_sinceStretch = 0;
    return true;
}

bool PlaybackQueue::expand(qint64 most)
{
    const qint64 shortest = framesFor(ShortestPeriodTenthMs);
    const qint64 longest = framesFor(LongestPeriodTenthMs);
    const qint64 run = quietRunAtHead(most);
    qint64 added = 0;
    if (run >= shortest || (run > 0 && run == most)) {
        // Quiet audio: it is made longer by what is due, silence beside silence.
        added = qMin(most, longest);
        m_samples.insert(m_samples.begin() + long(m_read), size_t(added) * size_t(m_channels), 0.0f);
    } else if (queuedFrames() >= 2 * longest) {
        // Two periods that look alike, A and B: A, then A fading into B, then B. The repeat
        // goes on from A's end as B would, and ends where A ended, ahead of B.
        const qint64 period = periodAtHead(shortest, longest);
        const float* head = m_samples.data() + m_read;
        std::vector<float> repeat(size_t(period) * size_t(m_channels));
        for (qint64 j = 0; j < period; ++j) {
            const float w = (float(j) + 0.5f) / float(period);
            for (int c = 0; c < m_channels; ++c) {
                const size_t at = size_t(j) * size_t(m_channels) + size_t(c);
                repeat[at] = head[size_t(period) * size_t(m_channels) + at] * (1.0f - w) + head[at] * w;
            }
        }
        m_samples.insert(m_samples.begin() + long(m_read) + long(period) * m_channels, repeat.begin(), repeat.end());
        added = period;
    } else {
        return false;
    }
    m_deficit = qMax<qint64>(0, m_deficit - added);
    m_shift += added;
    m_counts.expandedFrames += added;
    m_sinceStretch = 0;
    return true;
}

std::vector<float> PlaybackQueue::mono(const float* from, qint64 frames) const
{
    std::vector<float> result(static_cast<size_t>(frames));
    for (qint64 i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < m_channels; ++c) {
            sum += from[i * m_channels + c];
        }
        result[size_t(i)] = sum / float(m_channels);
    }
    return result;
}

void PlaybackQueue::remember(const float* out, qint64 frames)
{
    m_history.insert(m_history.end(), out, out + frames * m_channels);
    const size_t keep = size_t(framesFor(HistoryMs * 10)) * size_t(m_channels);
    if (m_history.size() > keep) {
        m_history.erase(m_history.begin(), m_history.end() - long(keep));
    }
}

void PlaybackQueue::conceal(float* out, qint64 frames)
{
    const qint64 historyFrames = qint64(m_history.size()) / m_channels;
    if (m_concealed == 0) {
        // A new concealment: the period the last audio heard repeats in.
        const qint64 shortest = framesFor(ShortestPeriodTenthMs);
        const qint64 longest = qMin(framesFor(LongestPeriodTenthMs), historyFrames / 2);
        m_concealPeriod = 0;
        // After quiet audio there is nothing to make up: the silence that follows is not counted.
        if (longest >= shortest && peak(m_history.data(), historyFrames) >= QuietPeak) {
            // The lag at which the last audio heard repeats what came before it.
            const qint64 span = 2 * longest;
            const std::vector<float> mix = mono(m_history.data() + (historyFrames - span) * m_channels, span);
            m_concealPeriod = bestLag(shortest, longest,
                [&](qint64 lag) { return similarity(mix.data() + span - 2 * lag, mix.data() + span - lag, lag); });
        }
        m_concealPhase = 0;
    }
    const qint64 full = framesFor(ConcealFullMs * 10);
    const qint64 fade = qMax<qint64>(1, framesFor(ConcealFadeMs * 10));
    for (qint64 i = 0; i < frames; ++i, ++m_concealed) {
        if (m_concealPeriod <= 0 || m_concealed >= full + fade) {
            continue; // silence
        }
        const float gain = m_concealed < full ? 1.0f : 1.0f - float(m_concealed - full) / float(fade);
        ++m_counts.concealedFrames;
        const qint64 at = historyFrames - m_concealPeriod + (m_concealPhase++ % m_concealPeriod);
        for (int c = 0; c < m_channels; ++c) {
            out[i * m_channels + c] = m_history[size_t(at * m_channels + c)] * gain;
        }
    }
}

void PlaybackQueue::forgetPath()
{
    // The network stayed away: the waits before say nothing of the audio after it, which
    // starts as the first audio did, and a stall is no lateness to be ready for. The whole
    // target learnt before goes, not only this stall's share: the shortfalls before it may be
    // those of a stream that had not yet begun to flow (single blocks while the call starts),
    // and a target kept from them is waited for at the restart and kept for the whole call.
    m_target = framesFor(StartTargetMs * 10);
    m_episodeGrowth = 0;
    m_lows.clear();
    m_lowestSet = false;
    m_surplus = 0;
    m_deficit = 0;
    m_calmWindows = 0;
    m_started = false;
}

float PlaybackQueue::peak(const float* samples, qint64 frames) const
{
    float result = 0;
    for (qint64 i = 0; i < frames * m_channels; ++i) {
        result = std::max(result, std::abs(samples[i]));
    }
    return result;
}
