// Speech through our mediasoup layer on the conference's PulseAudio devices: alice's
// microphone (a null sink of a PulseAudio daemon of the test's own, fed by paplay) reaches
// bob's speaker sink through the SFU peer, heard there by sox; with alice's audio producer
// paused bob hears nothing, and after resuming he hears her again. A conference whose
// handshake the SFU refused leaves no microphone open and nothing playing, and the next one
// (on the engine it left) records from the microphone chosen for it.

#include "ConferenceMediaRoom.h"

#include "../Router/RouterTestSupport.h"

#include "Conference/AudioDeviceModule/PulseAudioDeviceModule.h"
#include "Conference/AudioDevices/AudioDeviceInfo.h"
#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"
#include "PrivatePulseAudio.h"

#include <QTemporaryDir>

using ConferenceMediaTest::Room;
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
        if (!MaerluneTest::waitFor([&player] { return player->state() == QProcess::NotRunning; }, 20000)) {
            return std::nullopt;
        }
        QTest::qWait(500); // the last words' way through the SFU
        PrivatePulseAudio::finish(*recorder);
        return PrivatePulseAudio::measure(recording);
    }

    /// The streams of this process and of the test's tools on the daemon: "source-outputs"
    /// (recordings) or "sink-inputs" (playbacks).
    QStringList streams(const QString& kind) const
    {
        QProcess pactl;
        pactl.setProcessEnvironment(m_pulse.environment());
        pactl.start(QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("short"), kind });
        if (!pactl.waitForFinished(10000)) {
            return { QStringLiteral("pactl did not answer") };
        }
        return QString::fromUtf8(pactl.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    static int16_t microphoneOf(const QString& client)
    {
        return indexOf(
            AudioDeviceList::read().recordingDevices("Default microphone"), PrivatePulseAudio::microphone(client));
    }
    static int16_t speakerOf(const QString& client)
    {
        return indexOf(AudioDeviceList::read().playoutDevices("Default speaker"), PrivatePulseAudio::speaker(client));
    }

    /// alice online with her media session; bob too when @p withBob.
    bool open(Room& room, bool withBob)
    {
        if (!room.server.loadFixtureJson(ConferenceMediaTest::sfuFixture("alice")) || !room.server.listen()) {
            return false;
        }
        for (const QString& name : withBob ? QStringList { "alice", "bob" } : QStringList { "alice" }) {
            auto client = std::make_unique<Client>(room.server, *m_accounts, name);
            if (!client->online()) {
                return false;
            }
            auto media = std::make_unique<Session>(client->chat, Project, name);
            media->recordingDevice = microphoneOf(name);
            media->playoutDevice = speakerOf(name);
            (name == "alice" ? room.alice : room.bob) = std::move(client);
            (name == "alice" ? room.aliceMedia : room.bobMedia) = std::move(media);
        }
        return true;
    }

    /// Alice makes the conference and bob joins it, until bob has heard 100 blocks of her audio;
    /// an empty string then, else what went wrong.
    static QString talk(Room& room)
    {
        const QString created = failureOf(room.alice->chat->createConference(Project, QStringLiteral("Standup")));
        if (created != QLatin1String("no exception")) {
            return QStringLiteral("the conference was not made: ") + created;
        }
        if (!MaerluneTest::waitFor([&room] { return room.aliceMedia->audioProducer() != nullptr; }, 30000)) {
            return QStringLiteral("alice has no audio producer");
        }
        const QString joined = failureOf(room.bob->chat->joinConference(Project));
        if (joined != QLatin1String("no exception")) {
            return QStringLiteral("bob did not join: ") + joined;
        }
        if (!MaerluneTest::waitFor([&room] { return room.bobMedia->audio.blocks > 100; }, 30000)) {
            return QStringLiteral("bob heard %1 blocks").arg(room.bobMedia->audio.blocks);
        }
        return QString();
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
    void afterARefusedConferenceNoDeviceIsOpenAndTheNextUsesItsChosenOnes();
};

void tst_ConferenceSpeech::aliceSpeechIsHeardByBobAndStopsWhilePaused()
{
    QVERIFY(microphoneOf(QStringLiteral("alice")) > 0);
    QVERIFY(speakerOf(QStringLiteral("bob")) > 0);
    const QString speech
        = m_pulse.speech(QStringLiteral("speech.wav"), QStringLiteral("one two three four five six seven"));
    QVERIFY(!speech.isEmpty());

    Room room;
    QVERIFY(open(room, true));
    {
        const QString failure = talk(room);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    Session& aliceMedia = *room.aliceMedia;
    Session& bobMedia = *room.bobMedia;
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

void tst_ConferenceSpeech::afterARefusedConferenceNoDeviceIsOpenAndTheNextUsesItsChosenOnes()
{
    QVERIFY(microphoneOf(QStringLiteral("alice")) > 0 && speakerOf(QStringLiteral("alice")) > 0);
    const QString speech = m_pulse.speech(QStringLiteral("refused.wav"), QStringLiteral("one two three four five six"));
    QVERIFY(!speech.isEmpty());

    // alice alone, her microphone and speaker open, in a conference whose SFU announces a
    // fingerprint that is not its certificate's: the handshake is refused and the transport
    // kept closed, with the engine's core.
    {
        Room room;
        QVERIFY(open(room, false));
        QVERIFY(room.server.sfuRequest(QStringLiteral("falseFingerprints"), QJsonObject { { "enabled", true } }));
        QCOMPARE(failureOf(room.alice->chat->createConference(Project, QStringLiteral("Standup"))),
            QStringLiteral("no exception"));
        QTRY_VERIFY_WITH_TIMEOUT(room.aliceMedia->states(true).contains("failed"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!streams(QStringLiteral("source-outputs")).isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!streams(QStringLiteral("sink-inputs")).isEmpty(), 10000);
        room.aliceMedia->stopCamera();
    }
    // Between conferences nothing records and nothing plays.
    QTRY_COMPARE_WITH_TIMEOUT(streams(QStringLiteral("source-outputs")), QStringList(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(streams(QStringLiteral("sink-inputs")), QStringList(), 10000);

    // Her next conference records from the microphone chosen for it: bob hears her.
    Room room;
    QVERIFY(open(room, true));
    {
        const QString failure = talk(room);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    const auto spoken = heardByBob(speech, QStringLiteral("after-refused.wav"));
    QVERIFY(spoken);
    QVERIFY2(spoken->voicedSeconds > 1.0, qPrintable(QString::number(spoken->voicedSeconds)));
}

QTEST_MAIN(tst_ConferenceSpeech)
#include "tst_conferencespeech.moc"
