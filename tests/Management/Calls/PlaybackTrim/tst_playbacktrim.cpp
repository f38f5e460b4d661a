// The trim of a call's playback queue, over a simulated speaker that plays 48 frames a
// millisecond and pauses when it runs dry: after a pause and the late burst that follows it,
// the queue comes back to its target within a bounded time, in cuts of whole blocks, and a
// queue that is not above its target loses nothing.

#include "Calls/PlaybackTrim.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

QAudioFormat speakerFormat()
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleSize(32);
    format.setSampleType(QAudioFormat::Float);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

const QAudioFormat Speaker = speakerFormat();
constexpr qint64 BytesPerMs = 48 * 8;

/// 20 ms of a 440 Hz tone at half scale (loud) or of silence, float stereo.
QByteArray block(bool loud, qint64 first = 0)
{
    QByteArray data;
    for (qint64 i = first; i < first + 960; ++i) {
        const float value = loud ? float(0.5 * std::sin(2 * M_PI * 440 * double(i) / 48000.0)) : 0.0f;
        data.append(reinterpret_cast<const char*>(&value), 4);
        data.append(reinterpret_cast<const char*>(&value), 4);
    }
    return data;
}

struct Run
{
    std::vector<double> levelsAhead; ///< ms waiting ahead of each block, in arrival order
    std::vector<qint64> arrivalMs;
    qint64 admittedBytes = 0;
    qint64 sentBytes = 0;
    bool framesWhole = true;
};

/// A call's speaker, millisecond by millisecond: 20 ms blocks, @p arrivesAt tells when block n
/// arrives (in order); the speaker plays on from the queue and pauses when it runs dry.
Run simulate(bool loud, int blocks, const std::function<qint64(int)>& arrivesAt)
{
    PlaybackTrim trim(Speaker);
    Run run;
    qint64 level = 0; // bytes waiting for the speaker
    int next = 0;
    for (qint64 now = 0; next < blocks; ++now) {
        while (next < blocks && arrivesAt(next) <= now) {
            const QByteArray sent = block(loud, qint64(next) * 960);
            const QByteArray admitted = trim.admit(sent, level);
            run.levelsAhead.push_back(double(level) / BytesPerMs);
            run.arrivalMs.push_back(now);
            run.framesWhole = run.framesWhole && admitted.size() % Speaker.bytesPerFrame() == 0;
            run.sentBytes += sent.size();
            run.admittedBytes += admitted.size();
            level += admitted.size();
            ++next;
        }
        level = qMax<qint64>(0, level - BytesPerMs); // a dry speaker plays silence, the delay grows
    }
    return run;
}

/// Block n arrives @p leadMs before it is due to play (the first ones at once), so that about
/// that much waits ahead of each.
qint64 onTime(int n, qint64 leadMs)
{
    return qMax<qint64>(0, qint64(n) * 20 - leadMs);
}

/// Blocks 10 ms ahead, and from block 100 on a pause of @p pauseMs whose blocks then come all
/// at once.
std::function<qint64(int)> pauseThenBurst(qint64 pauseMs)
{
    return [pauseMs](int n) {
        const qint64 pauseStart = onTime(100, 10);
        if (n >= 100 && onTime(n, 10) < pauseStart + pauseMs) {
            return pauseStart + pauseMs;
        }
        return onTime(n, 10);
    };
}

} // namespace

class tst_PlaybackTrim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theQueueReturnsToItsTargetAfterAPauseAndABurst_data();
    void theQueueReturnsToItsTargetAfterAPauseAndABurst();
    void aQueueAtItsTargetOrJitteringDownToItLosesNothing_data();
    void aQueueAtItsTargetOrJitteringDownToItLosesNothing();
    void loudBlocksGoWholeAndSeldomQuietOnesAtOnce();
    void aSurplusUsedUpByALaterPauseIsNotCut();
};

void tst_PlaybackTrim::theQueueReturnsToItsTargetAfterAPauseAndABurst_data()
{
    QTest::addColumn<bool>("loud");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("speech, 40 ms pause") << true << 40;
    QTest::newRow("speech, 120 ms pause") << true << 120;
    QTest::newRow("silence, 120 ms pause") << false << 120;
    QTest::newRow("speech, 180 ms pause") << true << 180;
}

void tst_PlaybackTrim::theQueueReturnsToItsTargetAfterAPauseAndABurst()
{
    QFETCH(bool, loud);
    QFETCH(int, pauseMs);
    // 30 s of call: a pause after 2 s, whose late blocks all come at once when it ends
    const Run run = simulate(loud, 1500, pauseThenBurst(pauseMs));
    QVERIFY(run.framesWhole);
    // The pause raised the queue (the speaker played silence meanwhile)...
    const qint64 pauseEnd = onTime(100, 10) + pauseMs;
    double highest = 0;
    for (size_t i = 0; i < run.levelsAhead.size(); ++i) {
        if (run.arrivalMs[i] > pauseEnd && run.arrivalMs[i] < pauseEnd + 500) {
            highest = std::max(highest, run.levelsAhead[i]);
        }
    }
    QVERIFY2(highest >= pauseMs - 1, qPrintable(QString::number(highest)));
    // ...and within 8 s of the burst the queue is back at its target (less than a period
    // above it), where it stays
    for (size_t i = 0; i < run.levelsAhead.size(); ++i) {
        if (run.arrivalMs[i] > pauseEnd + 8000) {
            QVERIFY2(run.levelsAhead[i] < PlaybackTrim::TargetMs + PlaybackTrim::PeriodMs,
                qPrintable(QStringLiteral("%1 ms ahead at %2 ms").arg(run.levelsAhead[i]).arg(run.arrivalMs[i])));
        }
    }
    // The audio taken out is what the pause added, no more (the target stays)
    const double cutMs = double(run.sentBytes - run.admittedBytes) / BytesPerMs;
    QVERIFY2(cutMs <= pauseMs - PlaybackTrim::TargetMs + 1, qPrintable(QString::number(cutMs)));
}

void tst_PlaybackTrim::aQueueAtItsTargetOrJitteringDownToItLosesNothing_data()
{
    QTest::addColumn<int>("leadMs");
    QTest::addColumn<int>("jitterMs");
    QTest::newRow("on time") << 0 << 0;
    QTest::newRow("20 ms lead, the target") << 20 << 0;
    QTest::newRow("30 ms lead, less than a period above") << 30 << 0;
    QTest::newRow("80 ms lead, jitter down to 10 ms once a second") << 80 << 70;
}

void tst_PlaybackTrim::aQueueAtItsTargetOrJitteringDownToItLosesNothing()
{
    QFETCH(int, leadMs);
    QFETCH(int, jitterMs);
    // leadMs always waits; once a second (in each window) a block comes jitterMs late
    const auto arrivesAt = [&](int n) {
        const qint64 due = onTime(n, leadMs);
        return n % 50 == 25 ? due + jitterMs : due;
    };
    const Run run = simulate(true, 1000, arrivesAt);
    QCOMPARE(run.admittedBytes, run.sentBytes);
}

void tst_PlaybackTrim::loudBlocksGoWholeAndSeldomQuietOnesAtOnce()
{
    PlaybackTrim trim(Speaker);
    const qint64 ahead = 200 * BytesPerMs; // far above the target all along
    const QByteArray loud = block(true);
    std::vector<int> cutAt;
    for (int n = 0; n < 250; ++n) {
        const QByteArray admitted = trim.admit(loud, ahead);
        QVERIFY(admitted.isEmpty() || admitted == loud); // a block goes whole or not at all
        if (admitted.isEmpty()) {
            cutAt.push_back(n);
        }
    }
    // The surplus is found as the first window (50 blocks) ends, waits two more for a quiet
    // block (the last block of the third goes), then one loud block in ten goes
    QVERIFY(!cutAt.empty());
    QVERIFY2(cutAt.front() >= 149, qPrintable(QString::number(cutAt.front())));
    for (size_t i = 1; i < cutAt.size(); ++i) {
        QVERIFY(cutAt[i] - cutAt[i - 1] >= PlaybackTrim::LoudEveryBlocks);
    }
    QVERIFY(cutAt.size() >= 9);
    // A quiet block goes at once while a surplus is left
    QVERIFY(trim.surplusBytes() > 0);
    QCOMPARE(trim.admit(block(false), ahead).size(), 0);
    // A block that is not a whole period is never cut
    QCOMPARE(trim.admit(block(false).left(8 * 100), ahead).size(), 8 * 100);
}

void tst_PlaybackTrim::aSurplusUsedUpByALaterPauseIsNotCut()
{
    PlaybackTrim trim(Speaker);
    for (int n = 0; n <= 50; ++n) {
        trim.admit(block(false), 100 * BytesPerMs);
    }
    QVERIFY(trim.surplusBytes() > 0);
    // The queue ran down meanwhile to the target: nothing is cut, the surplus is gone
    QCOMPARE(trim.admit(block(false), PlaybackTrim::TargetMs * BytesPerMs).size(), block(false).size());
    QCOMPARE(trim.surplusBytes(), 0);
    // And a reset forgets what was watched
    trim.admit(block(false), 100 * BytesPerMs);
    trim.reset();
    QCOMPARE(trim.admit(block(false), 100 * BytesPerMs).size(), block(false).size());
}

QTEST_APPLESS_MAIN(tst_PlaybackTrim)
#include "tst_playbacktrim.moc"
