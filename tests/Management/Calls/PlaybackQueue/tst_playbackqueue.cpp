// A call's playback queue over a simulated sound server that takes 10 ms every 10 ms: a
// steady tone delivered in 20 ms blocks at the network's pace, on time, jittering, bunched
// or after a pause, plays without a gap (late audio is concealed, a surplus is taken out by
// stretching, never by cutting blocks), and the wait comes back down after a burst.

#include "../../../AV/Support/ToneGaps.h"
#include "Calls/PlaybackQueue.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace {

QAudioFormat pcm(QAudioFormat::SampleType type, int bits, int channels)
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(channels);
    format.setSampleSize(bits);
    format.setSampleType(type);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

const QAudioFormat Speaker = pcm(QAudioFormat::Float, 32, 2);
constexpr int FramesPerMs = 48;

/// 20 ms of a 440 Hz tone at half scale (or of silence) from frame @p first, float stereo.
QByteArray block(qint64 first, bool loud = true)
{
    QByteArray data;
    for (qint64 i = first; i < first + 20 * FramesPerMs; ++i) {
        const float value = loud ? float(0.5 * std::sin(2 * M_PI * 440 * double(i) / 48000.0)) : 0.0f;
        data.append(reinterpret_cast<const char*>(&value), 4);
        data.append(reinterpret_cast<const char*>(&value), 4);
    }
    return data;
}

struct Run
{
    std::vector<float> left; ///< what was played, left channel
    std::vector<double> waitMs; ///< ms queued after each pull
    std::vector<qint64> shortfallsAt; ///< the ms of each pull that fell short
    PlaybackQueue::Counts counts;
    qint64 pushedFrames = 0;
    qint64 queuedFrames = 0;
    int targetMs = 0;
};

/// The milliseconds of audio the server takes at ms @p now (0: none).
using Pulls = std::function<int(qint64 now)>;

/// Blocks 0 to @p blocks - 1 arrive at @p arrivesAt(n) ms (in order); the server takes 10 ms
/// every 10 ms from 3 ms on, or as @p pulls says; the run goes on for @p tailMs after the last
/// block's due time. @p lost: blocks that never arrive.
Run simulate(int blocks, const std::function<qint64(int)>& arrivesAt, qint64 tailMs = 200,
    const std::function<bool(int)>& lost = {}, const std::function<bool(int)>& loud = {}, const Pulls& pulls = {})
{
    PlaybackQueue queue(Speaker);
    Run run;
    int next = 0;
    std::vector<char> out;
    const qint64 end = qint64(blocks) * 20 + tailMs;
    for (qint64 now = 0; now < end || next < blocks; ++now) {
        while (next < blocks && arrivesAt(next) <= now) {
            if (!lost || !lost(next)) {
                const QByteArray data = block(qint64(next) * 20 * FramesPerMs, !loud || loud(next));
                queue.push(data);
                run.pushedFrames += data.size() / Speaker.bytesPerFrame();
            }
            ++next;
        }
        const int pullMs = pulls ? pulls(now) : (now % 10 == 3 ? 10 : 0);
        if (pullMs > 0) {
            out.resize(size_t(pullMs * FramesPerMs * Speaker.bytesPerFrame()));
            queue.pull(out.data(), pullMs * FramesPerMs);
            const auto* samples = reinterpret_cast<const float*>(out.data());
            for (int i = 0; i < pullMs * FramesPerMs; ++i) {
                run.left.push_back(samples[2 * i]);
            }
            run.waitMs.push_back(double(queue.queuedFrames()) / FramesPerMs);
            if (queue.counts().shortfalls > qint64(run.shortfallsAt.size())) {
                run.shortfallsAt.push_back(now);
            }
        }
    }
    run.counts = queue.counts();
    run.queuedFrames = queue.queuedFrames();
    run.targetMs = queue.targetMs();
    return run;
}

/// The lowest wait over the last @p ms of a run.
double lowestWaitOfLast(const Run& run, int ms)
{
    const size_t pulls = size_t(ms / 10);
    double lowest = 1e9;
    for (size_t i = run.waitMs.size() > pulls ? run.waitMs.size() - pulls : 0; i < run.waitMs.size(); ++i) {
        lowest = std::min(lowest, run.waitMs[i]);
    }
    return lowest;
}

/// The arrival of each of @p blocks blocks: at @p dueMs(n), up to @p mostLateMs later (the same
/// for the same @p seed), never before the block ahead of it.
std::vector<qint64> lateArrivals(int blocks, unsigned seed, int mostLateMs, const std::function<qint64(int n)>& dueMs)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> late(0, mostLateMs);
    std::vector<qint64> at;
    qint64 previous = 0;
    for (int n = 0; n < blocks; ++n) {
        previous = std::max(previous, dueMs(n) + late(random));
        at.push_back(previous);
    }
    return at;
}

/// " 2003 7013 …": the ms of each pull of @p run that fell short.
QString shortfallTimes(const Run& run)
{
    QString when;
    for (qint64 at : run.shortfallsAt) {
        when += QStringLiteral(" %1").arg(at);
    }
    return when;
}

QString describe(const Run& run, const TestSupport::ToneGaps& gaps)
{
    return QStringLiteral("%1 gaps (%2 ms) in %3 ms; concealed %4, stretched %5, quiet %6 frames; %7 shortfalls; "
                          "target %8 ms")
        .arg(gaps.count)
        .arg(gaps.lostMs)
        .arg(gaps.toneMs)
        .arg(run.counts.concealedFrames)
        .arg(run.counts.stretchedFrames)
        .arg(run.counts.quietFrames)
        .arg(run.counts.shortfalls)
        .arg(run.targetMs);
}

} // namespace

using Schedule = std::function<qint64(int)>;
Q_DECLARE_METATYPE(Schedule)
Q_DECLARE_METATYPE(Pulls)

class tst_PlaybackQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aToneAtTheNetworksPacePlaysWithoutAGap_data();
    void aToneAtTheNetworksPacePlaysWithoutAGap();
    void aStreamThatLosesNothingNeedsNoMadeUpAudio_data();
    void aStreamThatLosesNothingNeedsNoMadeUpAudio();
    void whatAStutteringStartTaughtIsForgottenOnceTheStreamFlows_data();
    void whatAStutteringStartTaughtIsForgottenOnceTheStreamFlows();
    void aLostBlockIsConcealedAndALongSilenceFadesOut();
    void aLongPauseIsOneGapAndTheWaitComesBackDown();
    void aSenderFasterThanTheSpeakerKeepsTheWaitLow();
    void aSpeakerFasterThanTheSenderNeedsNoMadeUpAudio_data();
    void aSpeakerFasterThanTheSenderNeedsNoMadeUpAudio();
    void aSurplusGoesFromQuietAudioFirst();
    void theQueueKeepsAtMostTheNewest200Ms();
    void sixteenBitAudioPlaysAsItCame();
};

void tst_PlaybackQueue::aToneAtTheNetworksPacePlaysWithoutAGap_data()
{
    QTest::addColumn<Schedule>("arrivesAt");
    QTest::addColumn<double>("mostWaitMs"); // the lowest wait over the last second, at most

    QTest::newRow("on time") << Schedule([](int n) { return qint64(n) * 20; }) << 20.0;
    // Each block up to 15 ms late, never before the one ahead of it
    auto jitter = std::make_shared<std::vector<qint64>>();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> late(0, 15);
    qint64 previous = 0;
    for (int n = 0; n < 800; ++n) {
        previous = std::max(previous, qint64(n) * 20 + late(random));
        jitter->push_back(previous);
    }
    QTest::newRow("up to 15 ms late") << Schedule([jitter](int n) { return jitter->at(size_t(n)); }) << 35.0;
    QTest::newRow("two blocks at once") << Schedule([](int n) { return qint64(n / 2) * 40 + 20; }) << 30.0;
    // Held up for 40 ms at 2 s, then all at once: covered by the concealment
    QTest::newRow("held up 40 ms") << Schedule([](int n) {
        return n >= 100 && n < 102 ? qint64(2040) : qint64(n) * 20;
    }) << 30.0;
}

void tst_PlaybackQueue::aToneAtTheNetworksPacePlaysWithoutAGap()
{
    QFETCH(Schedule, arrivesAt);
    QFETCH(double, mostWaitMs);
    // 16 s: a lateness is remembered for some seconds before the wait comes down again
    const Run run = simulate(800, arrivesAt, 0);
    const TestSupport::ToneGaps gaps = TestSupport::toneGaps(run.left, 48000);
    QVERIFY2(gaps.count == 0, qPrintable(describe(run, gaps)));
    // The tone is heard for as long as it was sent, but for what the queue still holds and
    // what was taken out to keep the wait down (and what was added to keep it up)
    const qint64 accounted = run.counts.playedFrames + run.counts.stretchedFrames + run.counts.quietFrames
        + run.counts.overflowFrames + run.queuedFrames - run.counts.expandedFrames;
    QCOMPARE(accounted, run.pushedFrames);
    QCOMPARE(run.counts.overflowFrames, 0);
    QVERIFY2(lowestWaitOfLast(run, 1000) <= mostWaitMs,
        qPrintable(QStringLiteral("%1 ms; %2").arg(lowestWaitOfLast(run, 1000)).arg(describe(run, gaps))));
}

void tst_PlaybackQueue::aStreamThatLosesNothingNeedsNoMadeUpAudio_data()
{
    QTest::addColumn<Schedule>("arrivesAt");
    QTest::addColumn<Pulls>("pulls");
    QTest::addColumn<double>("mostWaitMs"); // the lowest wait over the last second, at most

    // Half a minute of blocks that all arrive, in order, at the paces of a busy machine
    constexpr int Blocks = 1500;
    const auto lateness = [](unsigned seed, int mostMs, int oneIn, int spikeMs) {
        auto at = std::make_shared<std::vector<qint64>>();
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> late(0, mostMs);
        std::uniform_int_distribution<int> spike(0, spikeMs);
        std::uniform_int_distribution<int> pick(0, oneIn - 1);
        qint64 previous = 0;
        for (int n = 0; n < Blocks; ++n) {
            previous = std::max(previous, qint64(n) * 20 + (pick(random) == 0 ? spike(random) : late(random)));
            at->push_back(previous);
        }
        return Schedule([at](int n) { return at->at(size_t(n)); });
    };
    const Pulls tenEveryTen = [](qint64 now) { return now % 10 == 3 ? 10 : 0; };
    QTest::newRow("up to 4 ms late, one in a hundred up to 30 ms") << lateness(3, 4, 100, 30) << tenEveryTen << 45.0;
    QTest::newRow("up to 15 ms late") << lateness(5, 15, 1, 15) << tenEveryTen << 35.0;
    QTest::newRow("the server takes 20 ms every 20 ms")
        << lateness(9, 8, 1, 8) << Pulls([](qint64 now) { return now % 20 == 7 ? 20 : 0; }) << 40.0;
    // The server's thread wakes late now and then: one pull missed, the next takes 20 ms more
    QTest::newRow("the server skips a pull and takes it with the next") << lateness(
        13, 4, 1, 4) << Pulls([](qint64 now) {
        if (now % 10 != 3) {
            return 0;
        }
        const qint64 pull = now / 10;
        return pull % 37 == 36 ? 0 : (pull % 37 == 0 && pull > 0 ? 20 : 10);
    }) << 40.0;
    QTest::newRow("two blocks at once") << Schedule([](int n) { return qint64(n / 2) * 40 + 20; }) << tenEveryTen
                                        << 30.0;
}

void tst_PlaybackQueue::aStreamThatLosesNothingNeedsNoMadeUpAudio()
{
    // A path that loses nothing needs concealment only while the queue learns how late the
    // audio comes and how the server takes it; once a lateness was met, the next one like it
    // finds the audio waiting. (A queue that trimmed its wait back each second ran short again
    // each time the network was as late as before: a tone spliced several times a second.)
    QFETCH(Schedule, arrivesAt);
    QFETCH(Pulls, pulls);
    QFETCH(double, mostWaitMs);
    const Run run = simulate(1500, arrivesAt, 0, {}, {}, pulls);
    const TestSupport::ToneGaps gaps = TestSupport::toneGaps(run.left, 48000);
    const QString figures = describe(run, gaps) + QStringLiteral("; short at (ms):") + shortfallTimes(run);
    QVERIFY2(gaps.count == 0, qPrintable(figures));
    // At most a few shortfalls while it learns, none in the last 20 s, and next to nothing
    // made up: under three thousandths of the audio played
    QVERIFY2(run.shortfallsAt.size() <= 4, qPrintable(figures));
    QVERIFY2(run.shortfallsAt.empty() || run.shortfallsAt.back() < 10000, qPrintable(figures));
    QVERIFY2(run.counts.concealedFrames * 1000 <= 3 * run.counts.playedFrames, qPrintable(figures));
    // and the wait the path needs, no more
    QVERIFY2(lowestWaitOfLast(run, 1000) <= mostWaitMs,
        qPrintable(QStringLiteral("%1 ms; %2").arg(lowestWaitOfLast(run, 1000)).arg(figures)));
}

void tst_PlaybackQueue::whatAStutteringStartTaughtIsForgottenOnceTheStreamFlows_data()
{
    QTest::addColumn<int>("everyMs"); // one block this often while the call starts
    QTest::addColumn<int>("secondAfterMs"); // and another this long after it (0: none)
    QTest::addColumn<int>("mostLateMs"); // then each block on time or up to this late

    QTest::newRow("a block every 100 ms, then on time") << 100 << 0 << 0;
    QTest::newRow("a block every 250 ms, then up to 4 ms late") << 250 << 0 << 4;
    // Two blocks a little apart each time: the queue runs dry for a moment between the two
    QTest::newRow("two blocks 30 ms apart every 200 ms, then on time") << 200 << 30 << 0;
    QTest::newRow("two blocks 35 ms apart every 150 ms, then up to 4 ms late") << 150 << 35 << 4;
}

void tst_PlaybackQueue::whatAStutteringStartTaughtIsForgottenOnceTheStreamFlows()
{
    // While a call starts, the peer's audio may come in single blocks or pairs far apart (the
    // silence sent before its microphone runs), each a start and a run dry of the queue. The flowing
    // stream after it needs no more than a stream that flowed from the start: the stutter is
    // no lateness of the path. (The queue kept half of each stutter's shortfalls as its target,
    // 20-30 ms, and the call's delay stayed 10-20 ms above what its path needed for as long
    // as the call lasted.)
    QFETCH(int, everyMs);
    QFETCH(int, secondAfterMs);
    QFETCH(int, mostLateMs);
    constexpr int Stutters = 8;
    const qint64 flowsAt = qint64(Stutters) * everyMs;
    const auto stutter = [&](int n) {
        return secondAfterMs > 0 ? qint64(n / 2) * everyMs + (n % 2) * secondAfterMs : qint64(n) * everyMs;
    };
    auto at = std::make_shared<std::vector<qint64>>();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> late(0, mostLateMs);
    qint64 previous = 0;
    for (int n = 0; n < 600; ++n) {
        const qint64 due = n < Stutters ? stutter(n) : flowsAt + qint64(n - Stutters) * 20;
        previous = std::max(previous, due + (n < Stutters ? 0 : late(random)));
        at->push_back(previous);
    }
    const Run run = simulate(
        600, [at](int n) { return at->at(size_t(n)); }, 0, {}, [](int n) { return n >= Stutters; });
    const Run flowing = simulate(
        592, [&](int n) { return at->at(size_t(n + Stutters)) - flowsAt; }, 0);
    const TestSupport::ToneGaps gaps = TestSupport::toneGaps(run.left, 48000);
    const QString figures = describe(run, gaps)
        + QStringLiteral("; lowest wait of the last second %1 ms, %2 ms for the stream without the stutter")
              .arg(lowestWaitOfLast(run, 1000))
              .arg(lowestWaitOfLast(flowing, 1000));
    QVERIFY2(gaps.count == 0, qPrintable(figures));
    QVERIFY2(run.targetMs <= flowing.targetMs, qPrintable(figures));
    QVERIFY2(
        lowestWaitOfLast(run, 1000) <= lowestWaitOfLast(flowing, 1000) + PlaybackQueue::MarginMs, qPrintable(figures));
}

void tst_PlaybackQueue::aLostBlockIsConcealedAndALongSilenceFadesOut()
{
    // Block 60 never comes: its 20 ms are made up from the tone heard before it
    const Run lost = simulate(
        200, [](int n) { return qint64(n) * 20; }, 0, [](int n) { return n == 60; });
    const TestSupport::ToneGaps gaps = TestSupport::toneGaps(lost.left, 48000);
    QVERIFY2(gaps.count == 0, qPrintable(describe(lost, gaps)));
    QVERIFY(lost.counts.concealedFrames >= 20 * FramesPerMs);

    // The sender stops: the concealment fades to silence instead of droning on
    const Run stopped = simulate(
        50, [](int n) { return qint64(n) * 20; }, 500);
    const std::vector<float>& left = stopped.left;
    const size_t tail = 300 * FramesPerMs;
    float loudestAtTheEnd = 0;
    for (size_t i = left.size() - tail; i < left.size(); ++i) {
        loudestAtTheEnd = std::max(loudestAtTheEnd, std::abs(left[i]));
    }
    QCOMPARE(loudestAtTheEnd, 0.0f);
    QVERIFY(stopped.counts.concealedFrames > 0);
    QVERIFY(
        stopped.counts.concealedFrames <= (PlaybackQueue::ConcealFullMs + PlaybackQueue::ConcealFadeMs) * FramesPerMs);

    // A block missing in quiet audio (the silence a call sends before and between words) is
    // silence, and nothing is counted as made up for it
    const Run quiet = simulate(
        200, [](int n) { return qint64(n) * 20; }, 0, [](int n) { return n == 60; }, [](int) { return false; });
    QCOMPARE(quiet.counts.shortfalls, 2);
    QCOMPARE(quiet.counts.concealedFrames, 0);
}

void tst_PlaybackQueue::aLongPauseIsOneGapAndTheWaitComesBackDown()
{
    // The network holds 150 ms back at 2 s and then delivers them at once: the speaker has
    // nothing to play for that long (one gap), and what came late is not heard late for the
    // rest of the call
    const Run run = simulate(
        400, [](int n) { return n >= 100 && n < 108 ? qint64(2150) : qint64(n) * 20; }, 0);
    const TestSupport::ToneGaps gaps = TestSupport::toneGaps(run.left, 48000);
    QVERIFY2(gaps.count == 1 && gaps.lostMs < 150, qPrintable(describe(run, gaps)));
    QVERIFY2(lowestWaitOfLast(run, 1000) <= 30, qPrintable(describe(run, gaps)));
    QVERIFY(run.counts.stretchedFrames > 0);
}

void tst_PlaybackQueue::aSenderFasterThanTheSpeakerKeepsTheWaitLow()
{
    // The sender's clock runs 0.6 % fast against the sound server's: 6 ms of audio more come
    // each second than are played, each block up to 4 ms late. The lowest wait of each second
    // rises by that much; the lowest of the windows remembered is the oldest one's, which
    // said nothing of the wait as it stands now (a queue that trimmed only down to it kept
    // some 50 ms that the path never needed).
    const std::vector<qint64> at = lateArrivals(1500, 17, 4, [](int n) { return qint64(std::floor(n * 20 / 1.006)); });
    const Run run = simulate(
        1500, [&](int n) { return at[size_t(n)]; }, 0);
    const TestSupport::ToneGaps gaps = TestSupport::toneGaps(run.left, 48000);
    // The lowest wait of each second while the blocks still come (pull k at 10 k + 3 ms)
    QString lows;
    double highest = 0;
    for (int second = 1; second < 29; ++second) {
        double lowest = 1e9;
        for (size_t k = size_t(second) * 100; k < size_t(second + 1) * 100 && k < run.waitMs.size(); ++k) {
            lowest = std::min(lowest, run.waitMs[k]);
        }
        lows += QStringLiteral(" %1").arg(lowest);
        if (second >= 15) {
            highest = std::max(highest, lowest);
        }
    }
    const QString figures = describe(run, gaps) + QStringLiteral("; short at (ms):") + shortfallTimes(run)
        + QStringLiteral("; lowest wait a second (ms):") + lows;
    QVERIFY2(gaps.count == 0, qPrintable(figures));
    // Taking out what the drift brought never leaves the speaker short while the blocks come
    QVERIFY2(run.shortfallsAt.empty() || run.shortfallsAt.front() > at.back(), qPrintable(figures));
    // From 15 s on, the wait the path needs, and the drift of a second or two, no more
    QVERIFY2(highest <= 30, qPrintable(figures));
}

void tst_PlaybackQueue::aSpeakerFasterThanTheSenderNeedsNoMadeUpAudio_data()
{
    QTest::addColumn<double>("fasterBy"); // how much faster the server takes than blocks come
    QTest::addColumn<int>("mostLateMs"); // each block on time or up to this late
    // A sound server asked for a small buffer took 0.2 % more than real time; a sender's
    // clock can be as slow against it.
    QTest::newRow("0.2 %, on time") << 0.002 << 0;
    QTest::newRow("0.2 %, up to 4 ms late") << 0.002 << 4;
    QTest::newRow("0.6 %, up to 4 ms late") << 0.006 << 4;
}

void tst_PlaybackQueue::aSpeakerFasterThanTheSenderNeedsNoMadeUpAudio()
{
    // The server takes a little more each second than comes: without more than what came,
    // the queue runs short every few seconds, and each time the speaker makes up audio (a
    // tone spliced again and again on a path that loses nothing). The audio is played a
    // little slower instead, a pitch period at a time, as it is played faster for a sender
    // that is ahead.
    QFETCH(double, fasterBy);
    QFETCH(int, mostLateMs);
    const std::vector<qint64> at
        = lateArrivals(3000, 23, mostLateMs, [fasterBy](int n) { return qint64(std::floor(n * 20 * (1 + fasterBy))); });
    const Run run = simulate(
        3000, [&](int n) { return at[size_t(n)]; }, 0);
    const TestSupport::ToneGaps gaps = TestSupport::toneGaps(run.left, 48000);
    const QString figures = describe(run, gaps) + QStringLiteral("; short at (ms):") + shortfallTimes(run)
        + QStringLiteral("; played slower by %1 frames").arg(run.counts.expandedFrames);
    QVERIFY2(gaps.count == 0, qPrintable(figures));
    // While it learns how fast the server takes, a shortfall or two; none in the last 45 s
    // of the minute, and next to nothing made up
    QVERIFY2(run.shortfallsAt.size() <= 3, qPrintable(figures));
    QVERIFY2(run.shortfallsAt.empty() || run.shortfallsAt.back() < 15000, qPrintable(figures));
    QVERIFY2(run.counts.concealedFrames * 1000 <= 3 * run.counts.playedFrames, qPrintable(figures));
    // What was added follows the drift, and the wait stays what the path needs
    const double playedMs = double(run.counts.playedFrames) / FramesPerMs;
    QVERIFY2(double(run.counts.expandedFrames) / FramesPerMs <= 1.5 * fasterBy * playedMs + 20, qPrintable(figures));
    QVERIFY2(lowestWaitOfLast(run, 1000) <= 25, qPrintable(figures));
}

void tst_PlaybackQueue::aSurplusGoesFromQuietAudioFirst()
{
    // Given 100 ms that came late at 1 s, followed by a pause of the speech (silent blocks)
    const auto arrivesAt = [](int n) { return n >= 50 && n < 55 ? qint64(1100) : qint64(n) * 20; };
    const auto loud = [](int n) { return n < 50 || n >= 200; };
    const Run run = simulate(250, arrivesAt, 0, {}, loud);
    // The wait came down through the quiet blocks, and no tone was stretched for it
    QVERIFY2(
        run.counts.quietFrames >= 60 * FramesPerMs, qPrintable(describe(run, TestSupport::toneGaps(run.left, 48000))));
    QCOMPARE(run.counts.stretchedFrames, 0);
    QVERIFY(lowestWaitOfLast(run, 1000) <= 30);
}

void tst_PlaybackQueue::theQueueKeepsAtMostTheNewest200Ms()
{
    PlaybackQueue queue(Speaker);
    QByteArray second;
    for (int i = 0; i < 50; ++i) {
        second += block(qint64(i) * 20 * FramesPerMs);
    }
    queue.push(second);
    QCOMPARE(queue.queuedFrames(), 200 * FramesPerMs);
    QCOMPARE(queue.counts().overflowFrames, 800 * FramesPerMs);
    // The newest stay: the next frame played is the one 800 ms into the second
    std::vector<char> out(size_t(Speaker.bytesPerFrame()));
    queue.pull(out.data(), 1);
    float first = 0;
    memcpy(&first, out.data(), 4);
    QCOMPARE(first, float(0.5 * std::sin(2 * M_PI * 440 * (800.0 * FramesPerMs) / 48000.0)));
    // A partial frame and empty data change nothing
    queue.push(QByteArray(3, '\0'));
    queue.push(QByteArray());
    QCOMPARE(queue.queuedFrames(), 200 * FramesPerMs - 1);
}

void tst_PlaybackQueue::sixteenBitAudioPlaysAsItCame()
{
    const QAudioFormat format = pcm(QAudioFormat::SignedInt, 16, 1);
    PlaybackQueue queue(format);
    QByteArray ramp;
    for (int i = 0; i < 960; ++i) {
        const qint16 value = qint16((i * 37) % 20000 - 10000);
        ramp.append(reinterpret_cast<const char*>(&value), 2);
    }
    queue.push(ramp);
    queue.push(ramp);
    // Nothing plays before a block and the target wait; then the samples come as they went in
    QByteArray out(960 * 2, '\x7f');
    QCOMPARE(queue.pull(out.data(), 960), qint64(960));
    QCOMPARE(out, ramp);
    QCOMPARE(queue.queuedBytes(), ramp.size());
}

QTEST_APPLESS_MAIN(tst_PlaybackQueue)
#include "tst_playbackqueue.moc"
