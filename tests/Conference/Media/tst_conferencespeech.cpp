// Speech through our mediasoup layer on the conference's PulseAudio devices: alice's
// microphone (a null sink of a PulseAudio daemon of the test's own, fed by paplay) reaches
// bob's speaker sink through the SFU peer, heard there by sox; with alice's audio producer
// paused bob hears nothing, and after resuming he hears her again.

#include "ConferenceMediaSession.h"

#include "../Router/RouterTestSupport.h"

#include "Conference/AudioDeviceModule/PulseAudioDeviceModule.h"
#include "Conference/AudioDevices/AudioDeviceInfo.h"
#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"
#include "PrivatePulseAudio.h"

#include <QTemporaryDir>

using ConferenceMediaTest::Session;
using RouterTest::Client;
using RouterTest::failureOf;
using TestSupport::PrivatePulseAudio;

namespace {

const QString Project = QStringLiteral("project@example.test");

int16_t indexOf(const QList<AudioDeviceInfo>& devices, const QString& name)
{
    for (const AudioDeviceInfo& device : devices) {
        if (QString::fromStdString(device.name) == name) {
            return device.index;
        }
    }
    return -1;
}

} // namespace

class tst_ConferenceSpeech : public QObject
{
    Q_OBJECT

    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    QTemporaryDir m_dir;
    PrivatePulseAudio m_pulse;

    /// What bob's speaker plays while @p file is played into alice's microphone.
    std::optional<TestSupport::SoundMeasure> heardByBob(const QString& file, const QString& name)
    {
        const QString recording = m_pulse.filePath(name);
        auto recorder = m_pulse.record(PrivatePulseAudio::speakerMonitor(QStringLiteral("bob")), recording);
        QTest::qWait(300);
        auto player = m_pulse.play(PrivatePulseAudio::microphoneSink(QStringLiteral("alice")), file);
        if (!QTest::qWaitFor([&player] { return player->state() == QProcess::NotRunning; }, 20000)) {
            return std::nullopt;
        }
        QTest::qWait(500); // the last words' way through the SFU
        PrivatePulseAudio::finish(*recorder);
        return PrivatePulseAudio::measure(recording);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_pulse.start({ QStringLiteral("alice"), QStringLiteral("bob") }));
        m_pulse.useInThisProcess();
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("conference-speech-accounts"));
        QVERIFY(m_accounts->ok);
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        ChatV2::ChatManager::registerPlugin();
        ::Conference::installWebRtcMediaEngine(
            [](webrtc::TaskQueueFactory*) { return ConferenceAudio::createPulseAudioDeviceModule(); });
    }
    void cleanupTestCase() { m_accounts.reset(); }

    void aliceSpeechIsHeardByBobAndStopsWhilePaused();
};

void tst_ConferenceSpeech::aliceSpeechIsHeardByBobAndStopsWhilePaused()
{
    const AudioDeviceList devices = AudioDeviceList::read();
    const int16_t aliceMicrophone = indexOf(
        devices.recordingDevices("Default microphone"), PrivatePulseAudio::microphone(QStringLiteral("alice")));
    const int16_t bobSpeaker
        = indexOf(devices.playoutDevices("Default speaker"), PrivatePulseAudio::speaker(QStringLiteral("bob")));
    QVERIFY(aliceMicrophone > 0);
    QVERIFY(bobSpeaker > 0);
    const QString speech
        = m_pulse.speech(QStringLiteral("speech.wav"), QStringLiteral("one two three four five six seven"));
    QVERIFY(!speech.isEmpty());

    XimssTest::XimssTestServer server;
    QVERIFY(server.loadFixtureJson(ConferenceMediaTest::sfuFixture("alice")));
    QVERIFY(server.listen());
    Client alice(server, *m_accounts, QStringLiteral("alice"));
    Client bob(server, *m_accounts, QStringLiteral("bob"));
    QVERIFY(alice.online());
    QVERIFY(bob.online());
    Session aliceMedia(alice.chat, Project, QStringLiteral("alice"));
    Session bobMedia(bob.chat, Project, QStringLiteral("bob"));
    aliceMedia.recordingDevice = aliceMicrophone;
    aliceMedia.playoutDevice
        = indexOf(devices.playoutDevices("Default speaker"), PrivatePulseAudio::speaker(QStringLiteral("alice")));
    bobMedia.recordingDevice
        = indexOf(devices.recordingDevices("Default microphone"), PrivatePulseAudio::microphone(QStringLiteral("bob")));
    bobMedia.playoutDevice = bobSpeaker;
    QCOMPARE(
        failureOf(alice.chat->createConference(Project, QStringLiteral("Standup"))), QStringLiteral("no exception"));
    QTRY_VERIFY_WITH_TIMEOUT(aliceMedia.audioProducer() != nullptr, 30000);
    QCOMPARE(failureOf(bob.chat->joinConference(Project)), QStringLiteral("no exception"));
    QTRY_VERIFY_WITH_TIMEOUT(bobMedia.audio.blocks > 100, 30000); // alice's audio is decoded at bob
    QVERIFY2(bobMedia.errors.isEmpty(), qPrintable(bobMedia.errors.join("; ")));

    // Silence first: alice's microphone has nothing on it.
    const auto quiet = heardByBob(m_pulse.speech(QStringLiteral("nothing.wav"), QStringLiteral(" ")), "quiet.wav");
    QVERIFY(quiet);
    QVERIFY2(quiet->rmsAmplitude < 0.005, qPrintable(QString::number(quiet->rmsAmplitude)));

    // Her words come out of bob's speaker, most of their length.
    const auto spoken = heardByBob(speech, QStringLiteral("spoken.wav"));
    QVERIFY(spoken);
    QVERIFY2(spoken->rmsAmplitude > 0.01, qPrintable(QString::number(spoken->rmsAmplitude)));
    QVERIFY2(spoken->voicedSeconds > 1.0, qPrintable(QString::number(spoken->voicedSeconds)));

    // Paused, her producer sends silence; resumed, she is heard again.
    aliceMedia.audioProducer()->Pause();
    const auto paused = heardByBob(speech, QStringLiteral("paused.wav"));
    QVERIFY(paused);
    QVERIFY2(paused->rmsAmplitude < 0.005, qPrintable(QString::number(paused->rmsAmplitude)));
    aliceMedia.audioProducer()->Resume();
    const auto resumed = heardByBob(speech, QStringLiteral("resumed.wav"));
    QVERIFY(resumed);
    QVERIFY2(resumed->voicedSeconds > 1.0, qPrintable(QString::number(resumed->voicedSeconds)));
}

QTEST_MAIN(tst_ConferenceSpeech)
#include "tst_conferencespeech.moc"
