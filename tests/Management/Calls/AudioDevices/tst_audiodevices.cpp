// The call's microphone and speaker on a PulseAudio daemon of the test's own: the choice of
// device with its fallback, capture and playback through real (null) sinks, the bounded
// playback queue, and the text form of formats in the log.

#include "../../../Support/ScaledTimeouts.h"
#include "Calls/AudioFormatText.h"
#include "Calls/AudioInput.h"
#include "Calls/AudioOutput.h"
#include "PrivatePulseAudio.h"
#include "ToneGaps.h"

#include <QAudioDeviceInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

using Pulse = TestSupport::PrivatePulseAudio;

namespace {

QAudioFormat pcm(int rate, int channels, int bits, QAudioFormat::SampleType type)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleSize(bits);
    format.setSampleType(type);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    return format;
}

const QAudioFormat Speaker = pcm(48000, 2, 32, QAudioFormat::Float);
const QAudioFormat Microphone = pcm(8000, 1, 16, QAudioFormat::SignedInt);

QAudioDeviceInfo deviceNamed(const QString& name, QAudio::Mode mode)
{
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(mode)) {
        if (device.deviceName() == name) {
            return device;
        }
    }
    return {};
}

/// @p ms of a 440 Hz tone at half scale, float stereo at 48000 Hz.
QByteArray tone(int ms)
{
    QByteArray data;
    for (int i = 0; i < 48 * ms; ++i) {
        const float value = float(0.5 * std::sin(2 * M_PI * 440 * i / 48000.0));
        data.append(reinterpret_cast<const char*>(&value), 4);
        data.append(reinterpret_cast<const char*>(&value), 4);
    }
    return data;
}

double int16Rms(const QByteArray& data)
{
    const auto* samples = reinterpret_cast<const qint16*>(data.constData());
    const int count = data.size() / 2;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return count ? std::sqrt(sum / count) / 32768 : 0;
}

} // namespace

class tst_AudioDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formatTextLinesUpTheValues();
    void unknownEnumValuesHaveNoText();
    void aRequestedDeviceThatSupportsTheFormatIsUsed();
    void aNullDeviceFallsBackOnTheDefault_data();
    void aNullDeviceFallsBackOnTheDefault();
    void noDeviceForTheFormatLeavesAnInertObject();
    void theMicrophoneCapturesWhatIsPlayedIntoIt();
    void whatIsCapturedWhileTheOwnerTakesIsKeptForTheNextTake();
    void theSpeakerPlaysAToneFromTheNetworkWithoutAGap();
    void thePlaybackQueueKeepsAtMostTheNewest200Ms();
    void suspendDropsTheQueueAndResumeKeepsIt();
    void anOutputThatRanDryPlaysOnWithTheNextAudio();
    void aLateBurstDrainsBackToTheTarget();
    void devicesDeletedWhileTheyRunEndCleanly();
    void theSoundServerHoldsLittleAudioForEitherStream();

private:
    /// Records alice's and bob's speakers while @p play runs and counts the gaps of the tone
    /// recorded from each.
    std::pair<TestSupport::ToneGaps, TestSupport::ToneGaps> gapsOfTheSpeakers(
        const std::function<void()>& play, const QString& name);
    /// The sound server's view of this process's streams ("sink-inputs" or "source-outputs"):
    /// the microseconds of "Buffer Latency" of each.
    QList<qint64> bufferLatencies(const QString& streams) const;

    Pulse m_pulse;
};

void tst_AudioDevices::initTestCase()
{
    QVERIFY(m_pulse.start({ QStringLiteral("alice"), QStringLiteral("bob") }));
    m_pulse.useInThisProcess();
    QVERIFY(m_pulse.keepSpeakerLive(QStringLiteral("alice")));
    QVERIFY(m_pulse.keepSpeakerLive(QStringLiteral("bob")));
}

void tst_AudioDevices::formatTextLinesUpTheValues()
{
    QCOMPARE(Calls::toQString(pcm(48000, 2, 16, QAudioFormat::SignedInt)),
        QStringLiteral("Sample rate:   48000\n"
                       "Channel count: 2\n"
                       "Sample size:   16\n"
                       "Codec:         audio/pcm\n"
                       "Byte order:    QAudioFormat::LittleEndian\n"
                       "Sample type:   QAudioFormat::SignedInt"));
}

void tst_AudioDevices::unknownEnumValuesHaveNoText()
{
    QVERIFY(Calls::toQString(QAudioFormat::Endian(7)).isNull());
    QVERIFY(Calls::toQString(QAudioFormat::SampleType(9)).isNull());
    QCOMPARE(Calls::toQString(QAudioFormat::BigEndian), QStringLiteral("QAudioFormat::BigEndian"));
    QCOMPARE(Calls::toQString(QAudioFormat::UnSignedInt), QStringLiteral("QAudioFormat::UnSignedInt"));
}

void tst_AudioDevices::aRequestedDeviceThatSupportsTheFormatIsUsed()
{
    const QAudioDeviceInfo mic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    QVERIFY(!mic.isNull());
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Used audio input format: 8000 16 SignedInt 1 LittleEndian$"));
    AudioInput input(mic, Microphone);
    QVERIFY(input.isValid());
    QCOMPARE(input.deviceInfo().deviceName(), mic.deviceName());
    QCOMPARE(input.format(), Microphone);
    QVERIFY(input.tryUpdateDevice(mic, Microphone));
}

void tst_AudioDevices::aNullDeviceFallsBackOnTheDefault_data()
{
    QTest::addColumn<bool>("capture");
    QTest::newRow("microphone") << true;
    QTest::newRow("speaker") << false;
}

void tst_AudioDevices::aNullDeviceFallsBackOnTheDefault()
{
    QFETCH(bool, capture);
    const QString side = capture ? QStringLiteral("input") : QStringLiteral("output");
    const QString Side = capture ? QStringLiteral("Input") : QStringLiteral("Output");
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression(QStringLiteral("^Assertion Failed!.*Message: +%1 audio device info is null!").arg(Side),
            QRegularExpression::DotMatchesEverythingOption));
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^Current device '' not supported audio format: \nSample rate:   "));
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Use default %1 audio device!").arg(side)));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Used audio %1 format:").arg(side)));
    if (capture) {
        AudioInput input(QAudioDeviceInfo(), Microphone);
        QVERIFY(input.isValid());
        QVERIFY(input.deviceInfo().isNull()); // the device asked for is kept
    } else {
        AudioOutput output(QAudioDeviceInfo(), Speaker);
        QVERIFY(output.isValid());
        QVERIFY(output.deviceInfo().isNull());
    }
}

void tst_AudioDevices::noDeviceForTheFormatLeavesAnInertObject()
{
    // No sample format of the sound server is 16-bit unsigned
    QAudioFormat nothing = Microphone;
    nothing.setSampleType(QAudioFormat::UnSignedInt);
    const QAudioDeviceInfo mic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Current device 'alice_mic.monitor' not supported"));
    QTest::ignoreMessage(QtInfoMsg, "Use default input audio device!");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Default audio device is not supported audio format: \n"));
    AudioInput input(mic, nothing);
    QVERIFY(!input.isValid());
    QSignalSpy ready(&input, &AudioInput::readyRead);
    input.start();
    input.suspend();
    input.resume();
    input.clear();
    QVERIFY(input.inputData().isEmpty());
    input.stop();
    QCOMPARE(ready.count(), 0);
}

void tst_AudioDevices::theMicrophoneCapturesWhatIsPlayedIntoIt()
{
    const QAudioDeviceInfo mic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    AudioInput input(mic, Microphone);
    QByteArray captured;
    // The stream's thread goes on capturing while this takes: a copy then a clear() could
    // find the next fragment already there
    connect(&input, &AudioInput::readyRead, this, [&] { captured += input.takeInputData(); });
    input.start();
    input.start(); // already active: nothing changes
    const QString clicks = m_pulse.clickTrain(QStringLiteral("clicks.wav"), 10, 100);
    QVERIFY(!clicks.isEmpty());
    auto player = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), clicks);
    QTRY_VERIFY_WITH_TIMEOUT(int16Rms(captured) > 0.05, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(player->state() == QProcess::NotRunning, 20000);
    input.stop();
    // Nothing is captured after the stream has stopped: what clear() drops stays dropped
    input.clear();
    QVERIFY(input.inputData().isEmpty());
}

void tst_AudioDevices::whatIsCapturedWhileTheOwnerTakesIsKeptForTheNextTake()
{
    // The call's media thread takes the microphone's audio while the stream's thread goes on
    // capturing. A copy followed by a clear() dropped whatever came between the two: on a
    // busy machine, now and then a fragment of the microphone never went out, and the peer's
    // speaker had to make up for audio that the network never lost.
    const QAudioDeviceInfo mic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    AudioInput input(mic, Microphone);
    input.start();
    const QString clicks = m_pulse.clickTrain(QStringLiteral("take-clicks.wav"), 10, 100);
    QVERIFY(!clicks.isEmpty());
    auto player = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), clicks);
    for (int round = 0; round < 5; ++round) {
        QTRY_VERIFY_WITH_TIMEOUT(!input.inputData().isEmpty(), 10000);
        const QByteArray taken = input.takeInputData();
        QVERIFY(!taken.isEmpty());
        // The owner is held up after its take: what the stream hands over meanwhile waits
        QTRY_VERIFY_WITH_TIMEOUT(!input.inputData().isEmpty(), 10000);
        const QByteArray meanwhile = input.inputData();
        const QByteArray next = input.takeInputData();
        QVERIFY(next.startsWith(meanwhile));
        QVERIFY(next.size() % Microphone.bytesPerFrame() == 0);
    }
    player->kill();
    player->waitForFinished(5000);
    input.stop();
}

std::pair<TestSupport::ToneGaps, TestSupport::ToneGaps> tst_AudioDevices::gapsOfTheSpeakers(
    const std::function<void()>& play, const QString& name)
{
    const QString recording = m_pulse.filePath(name + QStringLiteral("-alice.wav"));
    const QString beside = m_pulse.filePath(name + QStringLiteral("-bob.wav"));
    auto recorder = m_pulse.record(Pulse::speakerMonitor(QStringLiteral("alice")), recording);
    auto besideRecorder = m_pulse.record(Pulse::speakerMonitor(QStringLiteral("bob")), beside);
    // The recorders run before anything is played: their files have grown past the header
    if (!MaerluneTest::waitFor([&] { return QFileInfo(recording).size() > 9600 && QFileInfo(beside).size() > 9600; },
            MaerluneTest::scaledTimeout(10000))) {
        return {};
    }
    play();
    // What was played has reached the files: more than the two seconds in which a null sink
    // renders when little plays into it have come in after it
    const qint64 size = QFileInfo(recording).size();
    const qint64 besideSize = QFileInfo(beside).size();
    (void)MaerluneTest::waitFor(
        [&] {
            return QFileInfo(recording).size() > size + 2 * 48000 * 5 / 2
                && QFileInfo(beside).size() > besideSize + 2 * 48000 * 5 / 2;
        },
        MaerluneTest::scaledTimeout(15000));
    Pulse::finish(*recorder);
    Pulse::finish(*besideRecorder);
    return { TestSupport::toneGaps(TestSupport::channelOf(Pulse::wavSamples(recording), 1, 0), 48000),
        TestSupport::toneGaps(TestSupport::channelOf(Pulse::wavSamples(beside), 1, 0), 48000) };
}

void tst_AudioDevices::theSpeakerPlaysAToneFromTheNetworkWithoutAGap()
{
    const QAudioDeviceInfo speaker = deviceNamed(Pulse::speaker(QStringLiteral("alice")), QAudio::AudioOutput);
    QVERIFY(!speaker.isNull());
    // The floor, beside the call at the same time and so under the same load: the same tone
    // played into a speaker of its own by the sound server's own player, through a stream
    // that asks for the buffer the call's speaker asks for
    const QString file = m_pulse.tone(QStringLiteral("tone.wav"), 3);
    QVERIFY(!file.isEmpty());

    // The call: 3 s of the tone in 20 ms blocks as the network delivers them, each up to
    // 12 ms late and every tenth together with the next. A measurement in which the floor
    // itself has gaps (the sound server starved both players) cannot tell the call from the
    // machine: it is made again, up to three times. So is one where the call gapped more often
    // than its feed stalled while the floor was whole: the floor is a process of its own, and
    // this one (slowed several times over by a sanitizer, on a loaded machine) can be woken late
    // where it hands the device its audio, beyond what the feed's own stalls show. A speaker that
    // makes gaps of its own does so in every attempt.
    TestSupport::ToneGaps call;
    TestSupport::ToneGaps floor;
    int feedStalls = 0;
    QString figures;
    // What every attempt lost, call and floor, and the feed's stalls in them.
    double callLostMs = 0;
    double floorLostMs = 0;
    int allFeedStalls = 0;
    // The figures of the last attempt whose floor was whole, and whether one such was whole too.
    QString wholeFloorFigures;
    bool whole = false;
    for (int attempt = 1; attempt <= 3 && !whole; ++attempt) {
        AudioOutput output(speaker, Speaker);
        QVERIFY(output.isValid());
        feedStalls = 0;
        std::tie(call, floor) = gapsOfTheSpeakers(
            [&] {
                output.start();
                auto player = m_pulse.play(Pulse::speaker(QStringLiteral("bob")), file, AudioOutput::DeviceBufferMs,
                    AudioOutput::DevicePeriodMs);
                std::mt19937 random(11);
                std::uniform_int_distribution<int> late(0, 12);
                const QByteArray whole = tone(3000);
                const int blockBytes = Speaker.bytesForDuration(20000);
                QElapsedTimer clock;
                clock.start();
                qint64 due = 0;
                bool stalled = false;
                for (int n = 0; n < 150; ++n) {
                    due = std::max(due, qint64(n) * 20 + (n % 10 == 9 ? 20 : late(random)));
                    (void)MaerluneTest::waitFor([&] { return clock.elapsed() >= due; }, 1000);
                    // This feed's own stalls (a busy machine waking it late, beyond the lateness
                    // it plays): a run of blocks handed over more than 20 ms after their time.
                    const bool behind = clock.elapsed() - due > 20;
                    feedStalls += behind && !stalled ? 1 : 0;
                    stalled = behind;
                    output.appendDecoded(whole.mid(n * blockBytes, blockBytes));
                }
                (void)MaerluneTest::waitFor(
                    [&] { return output.queuedBytes() == 0; }, MaerluneTest::scaledTimeout(5000));
                (void)MaerluneTest::waitFor(
                    [&] { return player->state() == QProcess::NotRunning; }, MaerluneTest::scaledTimeout(20000));
            },
            QStringLiteral("tone"));
        const PlaybackQueue::Counts counts = output.counts();
        output.stop();
        figures = QStringLiteral("call: %1 gaps, %2 ms lost of %3 ms (%4 shortfalls, %5 frames concealed); "
                                 "floor: %6 gaps, %7 ms lost of %8 ms; the feed stalled %9 times")
                      .arg(call.count)
                      .arg(call.lostMs)
                      .arg(call.toneMs)
                      .arg(counts.shortfalls)
                      .arg(counts.concealedFrames)
                      .arg(floor.count)
                      .arg(floor.lostMs)
                      .arg(floor.toneMs)
                      .arg(feedStalls);
        callLostMs += call.lostMs;
        floorLostMs += floor.lostMs;
        allFeedStalls += feedStalls;
        QVERIFY2(floor.toneMs > 2500, qPrintable(figures));
        QVERIFY2(call.toneMs > 2500, qPrintable(figures));
        if (floor.count == 0) {
            // A stall of the feed itself is the network's silence, which the floor (a file)
            // never has: each may cost a gap; on a machine that wakes the feed in time there is
            // none to excuse.
            wholeFloorFigures = figures;
            whole = call.count <= feedStalls;
        }
        qInfo().noquote() << QStringLiteral("attempt %1:").arg(attempt) << figures;
    }
    if (whole)
        return;
    QVERIFY2(wholeFloorFigures.isEmpty(), qPrintable(wholeFloorFigures));
    // A machine that starved the floor in every attempt cannot play sound on time at all (seen
    // under ThreadSanitizer beside three builds): there the call loses no more than half again
    // what the plain player lost in the same seconds, plus a gap's worth for each feed stall,
    // over all three attempts (what such a machine takes from either in one attempt varies
    // several times over: 5 to 36 ms from the floor in one run).
    QVERIFY2(callLostMs <= 1.5 * floorLostMs + 20.0 * allFeedStalls,
        qPrintable(QStringLiteral("%1 ms lost by the call, %2 ms by the floor in all three attempts; the last: %3")
                       .arg(callLostMs)
                       .arg(floorLostMs)
                       .arg(figures)));
}

void tst_AudioDevices::thePlaybackQueueKeepsAtMostTheNewest200Ms()
{
    const QAudioDeviceInfo speaker = deviceNamed(Pulse::speaker(QStringLiteral("alice")), QAudio::AudioOutput);
    AudioOutput output(speaker, Speaker);
    const qint64 limit = Speaker.bytesForDuration(AudioOutput::MaxQueuedMs * 1000);
    // A flood before the device runs: a second of audio in one go
    output.appendDecoded(tone(1000));
    QCOMPARE(output.queuedBytes(), limit);
    output.appendDecoded(tone(20));
    QCOMPARE(output.queuedBytes(), limit);
    // Empty data changes nothing
    output.appendDecoded(QByteArray());
    QCOMPARE(output.queuedBytes(), limit);

    // After a stall of the device the queue is bounded too
    output.start();
    for (int i = 0; i < 100; ++i) {
        output.appendDecoded(tone(20));
    }
    QVERIFY(output.queuedBytes() <= limit);
    QVERIFY(output.queuedBytes() % Speaker.bytesPerFrame() == 0);
    output.stop();
}

void tst_AudioDevices::suspendDropsTheQueueAndResumeKeepsIt()
{
    const QAudioDeviceInfo speaker = deviceNamed(Pulse::speaker(QStringLiteral("alice")), QAudio::AudioOutput);
    AudioOutput output(speaker, Speaker);
    output.start();
    output.appendDecoded(tone(100));
    output.suspend();
    QCOMPARE(output.queuedBytes(), 0);
    output.appendDecoded(tone(100));
    const qint64 queued = output.queuedBytes();
    QVERIFY(queued > 0);
    output.resume();
    QVERIFY(output.queuedBytes() > 0);
    output.stop();
}

void tst_AudioDevices::anOutputThatRanDryPlaysOnWithTheNextAudio()
{
    const QAudioDeviceInfo speaker = deviceNamed(Pulse::speaker(QStringLiteral("alice")), QAudio::AudioOutput);
    AudioOutput output(speaker, Speaker);
    output.start();
    // Given an output that played all it had (a pause in the network)
    output.appendDecoded(tone(100));
    QTRY_VERIFY_WITH_TIMEOUT(output.playedUSecs() >= 100000 && output.queuedBytes() == 0, 5000);
    const qint64 played = output.playedUSecs();
    // When audio comes again, the same stream plays it: nothing it held is thrown away by a
    // new start, and its count of played audio goes on from where it stood
    output.appendDecoded(tone(100));
    QTRY_VERIFY_WITH_TIMEOUT(output.playedUSecs() >= played + 100000, 5000);
    output.stop();
}

void tst_AudioDevices::aLateBurstDrainsBackToTheTarget()
{
    const QAudioDeviceInfo speaker = deviceNamed(Pulse::speaker(QStringLiteral("alice")), QAudio::AudioOutput);
    AudioOutput output(speaker, Speaker);
    output.start();
    // 20 ms of speech every 20 ms by the clock, as a call delivers it; after a second, the
    // 150 ms that a pause of the network held back come all at once on top
    const QByteArray block = tone(20);
    const qint64 bytesPerMs = Speaker.bytesForDuration(1000);
    qint64 appended = 0;
    bool burst = false;
    std::vector<std::pair<qint64, qint64>> lowest; // (ms since start, bytes queued ahead of a block)
    const auto lowestBetween = [&](qint64 from, qint64 to) {
        qint64 result = std::numeric_limits<qint64>::max();
        for (const auto& [at, bytes] : lowest) {
            if (at >= from && at < to) {
                result = qMin(result, bytes);
            }
        }
        return result / bytesPerMs;
    };
    // The lowest wait of a queue back at its target (with its margin), on a machine whose
    // load may have raised the target by one block.
    const qint64 SettledMs = PlaybackQueue::StartTargetMs + PlaybackQueue::MarginMs + 20;
    // The blocks go on until the queue's lowest over the last second is back at the target.
    // On a quiet machine that takes a few seconds; on a busy one the device may pause again
    // meanwhile (the feeding thread came late), and each such pause is taken out in turn.
    const qint64 deadline = MaerluneTest::scaledTimeout(30000);
    qint64 drainedAt = -1;
    QElapsedTimer clock;
    clock.start();
    while (drainedAt < 0 && clock.elapsed() < deadline) {
        const qint64 now = clock.elapsed();
        if (now >= appended * 20) {
            lowest.emplace_back(now, output.queuedBytes());
            output.appendDecoded(block);
            ++appended;
            if (now >= 2600 && lowestBetween(now - 1000, now + 1) <= SettledMs) {
                drainedAt = now;
            }
        }
        if (!burst && now >= 1000) {
            burst = true;
            output.appendDecoded(tone(150));
        }
        QTest::qWait(2);
    }
    output.stop();
    // It was queued (the device holds no more than its own small buffer)...
    QVERIFY2(lowestBetween(1100, 1600) >= 60, qPrintable(QString::number(lowestBetween(1100, 1600))));
    // ...and then the queue came back where it was before the burst: the speech is no longer
    // heard 150 ms late for the rest of the call
    QVERIFY2(drainedAt >= 0,
        qPrintable(QStringLiteral("%1 ms above the target after %2 ms")
                       .arg(lowestBetween(clock.elapsed() - 1000, clock.elapsed()) - SettledMs)
                       .arg(clock.elapsed())));
    // ...by playing a little faster, not by cutting audio out
    QVERIFY(output.counts().stretchedFrames > 0);
    qInfo() << "Back at the target after" << drainedAt << "ms";
}

void tst_AudioDevices::devicesDeletedWhileTheyRunEndCleanly()
{
    // A call that ends while its media thread runs deletes its microphone and speaker without
    // stopping them first; each stops its device before the buffer the device works on goes.
    const QAudioDeviceInfo mic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    const QAudioDeviceInfo speaker = deviceNamed(Pulse::speaker(QStringLiteral("alice")), QAudio::AudioOutput);
    for (int round = 0; round < 5; ++round) {
        auto* input = new AudioInput(mic, Microphone);
        auto* output = new AudioOutput(speaker, Speaker);
        bool captured = false;
        connect(input, &AudioInput::readyRead, this, [&] { captured = true; });
        input->start();
        output->start();
        output->appendDecoded(tone(200));
        QTRY_VERIFY_WITH_TIMEOUT(captured && output->playedUSecs() > 0, 10000);
        delete input;
        delete output;
    }
}

QList<qint64> tst_AudioDevices::bufferLatencies(const QString& streams) const
{
    QProcess pactl;
    pactl.setProcessEnvironment(m_pulse.environment());
    pactl.start(QStringLiteral("pactl"), { QStringLiteral("list"), streams });
    if (!pactl.waitForFinished(10000)) {
        return {};
    }
    // One block a stream; only this process's streams count (the sinks' keep-alive loopbacks
    // are streams too)
    QList<qint64> result;
    const QRegularExpression line(QStringLiteral("Buffer Latency: (\\d+) usec"));
    const QString ours = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    const QStringList blocks = QString::fromUtf8(pactl.readAllStandardOutput()).split(QStringLiteral("\n\n"));
    for (const QString& block : blocks) {
        const auto match = line.match(block);
        if (match.hasMatch() && block.contains(ours)) {
            result << match.captured(1).toLongLong();
        }
    }
    return result;
}

void tst_AudioDevices::theSoundServerHoldsLittleAudioForEitherStream()
{
    // Left to their defaults the streams asked the server for over 200 ms of buffer before the
    // speaker: sound arrived that much later than it was spoken.
    const QAudioDeviceInfo mic = deviceNamed(Pulse::microphone(QStringLiteral("alice")), QAudio::AudioInput);
    const QAudioDeviceInfo speaker = deviceNamed(Pulse::speaker(QStringLiteral("alice")), QAudio::AudioOutput);
    AudioInput input(mic, Speaker);
    AudioOutput output(speaker, Speaker);
    bool captured = false;
    connect(&input, &AudioInput::readyRead, this, [&] { captured = true; });
    input.start();
    output.start();
    // The device is fed as a call feeds it, 20 ms at a time, while the server is asked
    QElapsedTimer clock;
    clock.start();
    QList<qint64> playback;
    while (clock.elapsed() < 10000 && (playback.isEmpty() || !captured)) {
        if (output.queuedBytes() < Speaker.bytesForDuration(60000)) {
            output.appendDecoded(tone(20));
        }
        QTest::qWait(10);
        if (output.playedUSecs() > 200000) {
            playback = bufferLatencies(QStringLiteral("sink-inputs"));
        }
    }
    QVERIFY(captured);
    QCOMPARE(playback.size(), 1);
    const qint64 bound = 2 * AudioOutput::DeviceBufferMs * 1000;
    QVERIFY2(playback.first() <= bound, qPrintable(QString::number(playback.first())));
    const QList<qint64> capture = bufferLatencies(QStringLiteral("source-outputs"));
    QCOMPARE(capture.size(), 1);
    QVERIFY2(capture.first() <= bound, qPrintable(QString::number(capture.first())));
    input.stop();
    output.stop();
}

QTEST_GUILESS_MAIN(tst_AudioDevices)
#include "tst_audiodevices.moc"
