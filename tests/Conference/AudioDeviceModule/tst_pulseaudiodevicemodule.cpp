// The conference's audio device module over a PulseAudio daemon of the test's own with null
// sinks: the devices numbered as the device list numbers them, speech played into the chosen
// source reaching the recording callback in 10 ms chunks (and silence while muted), a tone
// given to playout measured by sox on the chosen sink's monitor (and nothing while the speaker
// is muted), switching the recording device, stop and start, and no sound server.

#include "Conference/AudioDeviceModule/PulseAudioDeviceModule.h"
#include "Conference/AudioDevices/AudioDeviceInfo.h"

#include "PrivatePulseAudio.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <mutex>

using TestSupport::PrivatePulseAudio;

namespace {

/// What WebRTC's audio engine would be: counts and measures what is recorded, plays a tone.
class Transport : public webrtc::AudioTransport
{
public:
    // Takes the chunk's RMS level as a share of full scale, outside the lock, then updates the
    // counters under it. A steady sample value of 328 gives 328 / 32768 = 0.01001 and just counts
    // as loud.
    int32_t RecordedDataIsAvailable(const void* audioSamples, size_t nSamples, size_t nBytesPerSample, size_t nChannels,
        uint32_t samplesPerSec, uint32_t, int32_t, uint32_t, bool, uint32_t&) override
    {
        const auto* samples = static_cast<const int16_t*>(audioSamples);
        double sum = 0;
        for (size_t i = 0; i < nSamples; ++i) {
            // Summed as double because 480 squares of full-scale samples come to about 5.2e11, far
            // beyond a 32-bit int.
            sum += double(samples[i]) * samples[i];
        }
        const double rms = std::sqrt(sum / double(nSamples)) / 32768.0;
        std::lock_guard<std::mutex> lock(mutex);
        ++chunks;
        // 480 samples at 48000 per second make 10 ms. A chunk that differs in any of the four
        // values is only counted here; the test function compares the count with 0.
        if (nSamples != 480 || nBytesPerSample != 2 || nChannels != 1 || samplesPerSec != 48000) {
            ++badChunks;
        }
        if (rms > 0.01) {
            ++loudChunks;
        }
        return 0;
    }
    // Fills the buffer with a 440 Hz sine, one value per sample. Its peak is 12000 / 32768 = 0.37
    // of full scale and its RMS about 0.26, well above the 0.1 that the playout test asks for.
    int32_t NeedMorePlayData(size_t nSamples, size_t, size_t, uint32_t samplesPerSec, void* audioSamples,
        size_t& nSamplesOut, int64_t*, int64_t*) override
    {
        auto* samples = static_cast<int16_t*>(audioSamples);
        // The phase runs on from call to call. A period is about 109 samples, which does not
        // divide a chunk evenly, so starting each chunk at 0 would put a jump at every border.
        for (size_t i = 0; i < nSamples; ++i, ++phase) {
            samples[i] = int16_t(12000 * std::sin(2 * M_PI * 440.0 * double(phase) / samplesPerSec));
        }
        nSamplesOut = nSamples;
        // Counts requests, not samples; with 10 ms requests, 100 of them are one second of sound.
        played += 1;
        return 0;
    }
    void PullRenderData(int, int, size_t, size_t, void*, int64_t*, int64_t*) override { }

    int recorded() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return chunks;
    }
    int loud() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return loudChunks;
    }
    // Clears the recording counters only; played and phase run on, so playout tests compare played
    // with an earlier reading.
    void reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        chunks = loudChunks = badChunks = 0;
    }

    // Guards the three chunk counters, which the module's callback writes while the test reads
    // them. It is mutable so that the const getters can lock it.
    mutable std::mutex mutex;
    int chunks = 0;
    int loudChunks = 0;
    int badChunks = 0;
    std::atomic<int> played { 0 };
    uint64_t phase = 0;
};

// Names in index order. A device whose name cannot be read is left out, so a position equals the
// module's index as long as every name call succeeds.
QStringList recordingNames(webrtc::AudioDeviceModule& module)
{
    QStringList names;
    for (int i = 0; i < module.RecordingDevices(); ++i) {
        char name[webrtc::kAdmMaxDeviceNameSize];
        char guid[webrtc::kAdmMaxGuidSize];
        if (module.RecordingDeviceName(uint16_t(i), name, guid) == 0) {
            names << QString::fromUtf8(name);
        }
    }
    return names;
}

// The position of the name, or -1 when it is not listed.
int recordingIndex(webrtc::AudioDeviceModule& module, const QString& name)
{
    return int(recordingNames(module).indexOf(name));
}

int playoutIndex(webrtc::AudioDeviceModule& module, const QString& name)
{
    for (int i = 0; i < module.PlayoutDevices(); ++i) {
        char device[webrtc::kAdmMaxDeviceNameSize];
        char guid[webrtc::kAdmMaxGuidSize];
        if (module.PlayoutDeviceName(uint16_t(i), device, guid) == 0 && QString::fromUtf8(device) == name) {
            return i;
        }
    }
    return -1;
}

// Chooses the device, initialises and starts, in that order, and stops at the first step that
// fails. An index of -1 turns into 65535, which lies past the end of the list.
bool startRecording(webrtc::AudioDeviceModule& module, int index)
{
    return module.SetRecordingDevice(uint16_t(index)) == 0 && module.InitRecording() == 0
        && module.StartRecording() == 0;
}

} // namespace

class tst_PulseAudioDeviceModule : public QObject
{
    Q_OBJECT

    PrivatePulseAudio m_pulse;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pulse.start({ QStringLiteral("alice"), QStringLiteral("bob") }));
        m_pulse.useInThisProcess();
    }

    void devicesAreNumberedAsTheDeviceListNumbersThem();
    void speechReachesTheRecordingCallbackUnlessMuted();
    void switchingStoppingAndStartingTheRecording();
    void aToneGivenToPlayoutIsHeardOnTheChosenSink();
    void withoutASoundServerInitFailsQuickly();
};

void tst_PulseAudioDeviceModule::devicesAreNumberedAsTheDeviceListNumbersThem()
{
    auto module = ConferenceAudio::createPulseAudioDeviceModule();
    QCOMPARE(module->RecordingDevices(), int16_t(0)); // nothing before Init
    QCOMPARE(module->Init(), 0);
    QVERIFY(module->Initialized());
    const AudioDeviceList list = AudioDeviceList::read();
    QStringList expected { QStringLiteral("default") };
    // The list's own first entry is its default device under the label passed in. The module calls
    // that entry "default", so mid(1) drops it and the comparison starts from the module's name.
    for (const AudioDeviceInfo& device : list.recordingDevices("Default microphone").mid(1)) {
        expected << QString::fromStdString(device.name);
    }
    QCOMPARE(recordingNames(*module), expected);
    QVERIFY(expected.contains(PrivatePulseAudio::microphone(QStringLiteral("alice"))));
    // The default entry is counted on both sides here, so nothing is added or dropped.
    QCOMPARE(module->PlayoutDevices(), int16_t(list.playoutDevices("Default speaker").size()));
    QVERIFY(playoutIndex(*module, PrivatePulseAudio::speaker(QStringLiteral("bob"))) > 0);

    char name[webrtc::kAdmMaxDeviceNameSize];
    char guid[webrtc::kAdmMaxGuidSize];
    // The first index past the end: with three devices the valid ones are 0 to 2, and this is 3.
    const auto past = uint16_t(module->RecordingDevices());
    QCOMPARE(module->RecordingDeviceName(past, name, guid), -1);
    QCOMPARE(module->SetRecordingDevice(past), -1);
    QCOMPARE(module->SetPlayoutDevice(uint16_t(module->PlayoutDevices())), -1);
    QCOMPARE(module->RecordingDeviceName(1, name, guid), 0);
    QCOMPARE(QString::fromUtf8(guid), QString::fromUtf8(name)); // the PulseAudio name both ways
    QCOMPARE(module->Terminate(), 0);
    // Terminate brings back the state before Init, with an empty list.
    QCOMPARE(module->RecordingDevices(), int16_t(0));
}

void tst_PulseAudioDeviceModule::speechReachesTheRecordingCallbackUnlessMuted()
{
    const QString speech = m_pulse.speech(QStringLiteral("speech.wav"), QStringLiteral("one two three four five six"));
    QVERIFY(!speech.isEmpty());
    // Declared before the module and so destroyed after it: the module holds a pointer to it and
    // may call it for as long as a stream runs.
    Transport transport;
    auto module = ConferenceAudio::createPulseAudioDeviceModule();
    QCOMPARE(module->Init(), 0);
    QCOMPARE(module->RegisterAudioCallback(&transport), 0);
    QVERIFY(startRecording(*module, recordingIndex(*module, PrivatePulseAudio::microphone(QStringLiteral("alice")))));
    QVERIFY(module->Recording());
    // Waits for the stream to deliver, so that the check for silence below looks at real chunks.
    QTRY_VERIFY(transport.recorded() > 10);
    QCOMPARE(transport.loud(), 0); // nothing played yet: silence

    auto player = m_pulse.play(PrivatePulseAudio::microphoneSink(QStringLiteral("alice")), speech);
    // More than 20 loud chunks are over 200 ms of sound, too much for a single click.
    QTRY_VERIFY_WITH_TIMEOUT(transport.loud() > 20, 10000);
    QVERIFY(player->waitForFinished(20000));
    // This has to come before reset(), which clears the count.
    QCOMPARE(transport.badChunks, 0); // every chunk 10 ms of 16-bit mono at 48 kHz

    // Muted: the chunks keep coming, silent.
    QCOMPARE(module->SetMicrophoneMute(true), 0);
    bool muted = false;
    QCOMPARE(module->MicrophoneMute(&muted), 0);
    QVERIFY(muted);
    // Clears the loud chunks of the first playing, which would otherwise fail the check below.
    transport.reset();
    player = m_pulse.play(PrivatePulseAudio::microphoneSink(QStringLiteral("alice")), speech);
    QVERIFY(player->waitForFinished(20000));
    // Over one second of chunks must have come; without this check, a stream that had stopped
    // would pass as silent.
    QVERIFY(transport.recorded() > 100);
    QCOMPARE(transport.loud(), 0);
    QCOMPARE(module->StopRecording(), 0);
    QVERIFY(!module->Recording());
}

void tst_PulseAudioDeviceModule::switchingStoppingAndStartingTheRecording()
{
    const QString speech = m_pulse.speech(QStringLiteral("switch.wav"), QStringLiteral("seven eight nine ten"));
    Transport transport;
    auto module = ConferenceAudio::createPulseAudioDeviceModule();
    QCOMPARE(module->Init(), 0);
    module->RegisterAudioCallback(&transport);
    const int alice = recordingIndex(*module, PrivatePulseAudio::microphone(QStringLiteral("alice")));
    const int bob = recordingIndex(*module, PrivatePulseAudio::microphone(QStringLiteral("bob")));
    // Index 0 is left out as well as -1: the default entry could stand for either microphone and
    // would blur the comparison.
    QVERIFY(alice > 0 && bob > 0);

    // Recording alice's microphone does not hear bob's.
    QVERIFY(startRecording(*module, alice));
    QCOMPARE(module->InitRecording(), -1); // not while it runs
    auto player = m_pulse.play(PrivatePulseAudio::microphoneSink(QStringLiteral("bob")), speech);
    QVERIFY(player->waitForFinished(20000));
    // Shows that alice's source was being recorded during the speech, so that the zero below means
    // silence and not a dead stream.
    QVERIFY(transport.recorded() > 100);
    QCOMPARE(transport.loud(), 0);

    // Stopped: no more chunks.
    QCOMPARE(module->StopRecording(), 0);
    // Read after StopRecording has returned. A stream still running would add about 20 chunks in
    // the 200 ms that follow.
    const int stoppedAt = transport.recorded();
    QTest::qWait(200);
    QCOMPARE(transport.recorded(), stoppedAt);
    QCOMPARE(module->StartRecording(), -1); // a stopped recording is initialised again first

    // Switched to bob's microphone and started again: his speech arrives.
    QVERIFY(startRecording(*module, bob));
    player = m_pulse.play(PrivatePulseAudio::microphoneSink(QStringLiteral("bob")), speech);
    // No reset is needed: the loud count was still 0 after the first recording, so these chunks
    // come from bob's microphone.
    QTRY_VERIFY_WITH_TIMEOUT(transport.loud() > 20, 10000);
    QVERIFY(player->waitForFinished(20000));
    // Released while recording: the stream stops with the module.
    module = nullptr;
    // The transport outlives the module here, so a late callback would still land in a live object
    // and show up in the count.
    const int releasedAt = transport.recorded();
    QTest::qWait(200);
    QCOMPARE(transport.recorded(), releasedAt);
}

void tst_PulseAudioDeviceModule::aToneGivenToPlayoutIsHeardOnTheChosenSink()
{
    Transport transport;
    auto module = ConferenceAudio::createPulseAudioDeviceModule();
    QCOMPARE(module->Init(), 0);
    module->RegisterAudioCallback(&transport);
    const int speaker = playoutIndex(*module, PrivatePulseAudio::speaker(QStringLiteral("alice")));
    QVERIFY(speaker > 0);

    struct Case
    {
        bool mute;
        bool heard;
    };
    // The audible case comes first and shows that the tone reaches this sink; the muted one then
    // repeats the same steps.
    for (const Case& test : { Case { false, true }, Case { true, false } }) {
        const QString file = m_pulse.filePath(QStringLiteral("tone-%1.wav").arg(test.mute));
        // The recorder runs before playout starts and is finished after it stops, so the whole
        // tone falls within the file.
        auto recorder = m_pulse.record(PrivatePulseAudio::speakerMonitor(QStringLiteral("alice")), file);
        QCOMPARE(module->SetSpeakerMute(test.mute), 0);
        QCOMPARE(module->SetPlayoutDevice(uint16_t(speaker)), 0);
        QCOMPARE(module->InitPlayout(), 0);
        QCOMPARE(module->StartPlayout(), 0);
        QVERIFY(module->Playing());
        // The counter is never reset, so each round measures from its own starting value.
        const int from = transport.played;
        QTRY_VERIFY_WITH_TIMEOUT(transport.played - from > 150, 10000); // 1.5 s asked for
        QCOMPARE(module->StopPlayout(), 0);
        QVERIFY(!module->Playing());
        PrivatePulseAudio::finish(*recorder);
        const auto measure = PrivatePulseAudio::measure(file);
        QVERIFY(measure);
        if (test.heard) {
            QVERIFY2(measure->rmsAmplitude > 0.1, qPrintable(QString::number(measure->rmsAmplitude)));
            QVERIFY(measure->voicedSeconds > 1.0);
        } else {
            QVERIFY2(measure->rmsAmplitude < 0.001, qPrintable(QString::number(measure->rmsAmplitude)));
        }
    }

    // bob's speaker heard nothing of it.
    const QString other = m_pulse.filePath(QStringLiteral("other.wav"));
    auto recorder = m_pulse.record(PrivatePulseAudio::speakerMonitor(QStringLiteral("bob")), other);
    // The mute left by the last round is lifted, and alice's speaker is still the chosen device.
    // Silence on bob's monitor can then come only from the tone going elsewhere.
    module->SetSpeakerMute(false);
    QCOMPARE(module->InitPlayout(), 0);
    QCOMPARE(module->StartPlayout(), 0);
    const int from = transport.played;
    // Over a second of tone is asked for, so the recording spans a time when something was really
    // playing.
    QTRY_VERIFY_WITH_TIMEOUT(transport.played - from > 100, 10000);
    module->StopPlayout();
    PrivatePulseAudio::finish(*recorder);
    QVERIFY(PrivatePulseAudio::measure(other)->rmsAmplitude < 0.001);
}

void tst_PulseAudioDeviceModule::withoutASoundServerInitFailsQuickly()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    // No socket exists at this path, so connecting fails. The old value is kept to be put back
    // below.
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    auto module = ConferenceAudio::createPulseAudioDeviceModule();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(module->Init(), -1);
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!module->Initialized());
    QCOMPARE(module->RecordingDevices(), int16_t(0));
    QCOMPARE(module->PlayoutDevices(), int16_t(0));
    // Without a successful Init even index 0, the default entry, is refused, and so are the calls
    // that would start a stream.
    QCOMPARE(module->SetRecordingDevice(0), -1);
    QCOMPARE(module->InitRecording(), -1);
    QCOMPARE(module->StartRecording(), -1);
    QCOMPARE(module->StartPlayout(), -1);
    QVERIFY(!module->Recording());

    // A server that goes away after Init: starting the stream fails instead of hanging.
    qputenv("PULSE_SERVER", server);
    // The same object is used again: a failed Init must not keep a later one from succeeding.
    QCOMPARE(module->Init(), 0);
    // No device has been chosen, so this also needs InitRecording to work with the module's
    // initial choice.
    QCOMPARE(module->InitRecording(), 0);
    // The daemon itself keeps running; only the address changes. The failure expected below
    // therefore depends on StartRecording making a connection of its own, with the address as it
    // is at that moment.
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    clock.restart();
    QCOMPARE(module->StartRecording(), -1);
    QVERIFY(clock.elapsed() < 5000);
    qputenv("PULSE_SERVER", server);
}

QTEST_GUILESS_MAIN(tst_PulseAudioDeviceModule)
#include "tst_pulseaudiodevicemodule.moc"
