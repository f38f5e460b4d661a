// The voice message recorder. Built twice: against a PulseAudio daemon of the test's own,
// whose null sink "alice_mic" is played into with a sox tone and whose monitor is the
// microphone (real WAV recordings, the limits, the temporary file), and, with
// MAERLUNE_NO_AUDIO_DEVICE, in a process whose sound library reaches no server and no card.

#include "Chat/AudioRecorder.h"
#include "PrivatePulseAudio.h"
#include "Utils/FileSystemUtils.h"

#include <QAudioRecorder>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using Pulse = TestSupport::PrivatePulseAudio;

/// Feeds duration reports as the media recorder would.
class AudioRecorderTestAccess
{
public:
    static void report(AudioRecorder& recorder, qint64 ms) { recorder.onDurationChanged(ms); }
};

class tst_AudioRecorder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
#ifdef MAERLUNE_NO_AUDIO_DEVICE
    void withoutAnInputDeviceStartingFailsWithTheTwoTexts();
#else
    void recordsTheMicrophoneIntoAPrivateTemporaryOpusFile();
    void startingTwiceReportsAndKeepsTheFirstRecording();
    void aShortDurationLimitStopsTheRecordingByItself();
    void aOneByteSizeLimitStopsAtTheFirstNonEmptyReport();
    void aLateReportPastTheDurationLimitReportsTheLimit();
    void aRecordingErrorRemovesTheFileAndKeepsItsPath();
    void aDeviceIsFoundOnlyByItsExactName();
    void reportsBeforeTheEncoderWroteLogNothing();
    void nothingSoundedAfterStopIsInTheFile_data();
    void nothingSoundedAfterStopIsInTheFile();
#endif
    void limitsOfZeroOrLessRestoreTheDefaults_data();
    void limitsOfZeroOrLessRestoreTheDefaults();
    void withoutAMediaRecorderTheQueriesAreHarmless();
    void channelCountsFollowTheQuality_data();
    void channelCountsFollowTheQuality();
    void theWavSuffixComesFromTheMimeDatabase();
    void fileSizesAndUrls();

private:
    bool prepare(AudioRecorder& recorder);
    /// sox's measure of a recorded Opus file, decoded to PCM (sox reads no Opus).
    static std::optional<TestSupport::SoundMeasure> measureDecoded(const QString& path);
    Pulse m_pulse;
    std::unique_ptr<QProcess> m_tone;
};

void tst_AudioRecorder::initTestCase()
{
    QVERIFY(m_pulse.start({ QStringLiteral("alice") }));
#ifdef MAERLUNE_NO_AUDIO_DEVICE
    // A server address that answers nothing, and an ALSA configuration without any device.
    qputenv("PULSE_SERVER", QByteArray("unix:") + m_pulse.filePath(QStringLiteral("nobody")).toLocal8Bit());
    const QString alsa = m_pulse.filePath(QStringLiteral("asound.conf"));
    QFile conf(alsa);
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.close();
    qputenv("ALSA_CONFIG_PATH", alsa.toLocal8Bit());
#else
    m_pulse.useInThisProcess();
    // The media back end records from the server's default source: make it the microphone.
    QVERIFY(m_pulse.pactl({ QStringLiteral("set-default-source"), Pulse::microphone(QStringLiteral("alice")) }));
    const QString tone = m_pulse.tone(QStringLiteral("tone.wav"), 120);
    QVERIFY(!tone.isEmpty());
    // Two minutes of tone, more than the whole test takes.
    m_tone = m_pulse.play(Pulse::microphoneSink(QStringLiteral("alice")), tone);
    QVERIFY(m_tone->state() == QProcess::Running);
#endif
}

bool tst_AudioRecorder::prepare(AudioRecorder& recorder)
{
    const QAudioDeviceInfo mic = AudioRecorder::audioDeviceByName(Pulse::microphone(QStringLiteral("alice")));
    return !mic.isNull() && recorder.trySetAudioDevice(mic, QMultimedia::NormalQuality);
}

std::optional<TestSupport::SoundMeasure> tst_AudioRecorder::measureDecoded(const QString& path)
{
    const QString decoded = path + QStringLiteral(".wav");
    const int exit = QProcess::execute(QStringLiteral("gst-launch-1.0"),
        { QStringLiteral("-q"), QStringLiteral("filesrc"), QStringLiteral("location=") + path, QStringLiteral("!"),
            QStringLiteral("decodebin"), QStringLiteral("!"), QStringLiteral("audioconvert"), QStringLiteral("!"),
            QStringLiteral("wavenc"), QStringLiteral("!"), QStringLiteral("filesink"),
            QStringLiteral("location=") + decoded });
    const auto sound = exit == 0 ? Pulse::measure(decoded) : std::nullopt;
    QFile::remove(decoded);
    return sound;
}

#ifdef MAERLUNE_NO_AUDIO_DEVICE

void tst_AudioRecorder::withoutAnInputDeviceStartingFailsWithTheTwoTexts()
{
    QVERIFY(QAudioDeviceInfo::defaultInputDevice().isNull());
    AudioRecorder recorder;
    QSignalSpy errors(&recorder, &AudioRecorder::errorString);
    QVERIFY(!recorder.tryStart());
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Get default input device failed!"));
    QCOMPARE(errors.at(1).at(0).toString(), QStringLiteral("Set default audio device failed"));
    QVERIFY(recorder.temporaryFilePath().isEmpty());
    QVERIFY(!recorder.isStarted());
    // A second try answers the same way at once, it never waits on a device.
    QVERIFY(!recorder.trySetAudioDevice(QAudioDeviceInfo(), QMultimedia::LowQuality));
    QCOMPARE(errors.count(), 3);
}

#else

void tst_AudioRecorder::recordsTheMicrophoneIntoAPrivateTemporaryOpusFile()
{
    AudioRecorder recorder;
    QVERIFY(prepare(recorder));
    // Opus in Ogg, which this machine's media back end writes.
    QCOMPARE(recorder.mediaRecorder()->containerFormat(), QStringLiteral("audio/ogg"));
    QCOMPARE(recorder.mediaRecorder()->audioSettings().codec(), QStringLiteral("audio/x-opus"));
    QSignalSpy durations(&recorder, &AudioRecorder::currentDuration);
    QSignalSpy errors(&recorder, &AudioRecorder::errorString);
    QSignalSpy states(&recorder, &AudioRecorder::stateChanged);
    QVERIFY(recorder.tryStart());
    QTRY_VERIFY(recorder.isStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!durations.isEmpty() && durations.last().at(0).toLongLong() >= 1500, 15000);
    recorder.stop();
    QTRY_VERIFY(recorder.isStopped());
    QTRY_COMPARE(recorder.mediaRecorder()->status(), QMediaRecorder::LoadedStatus);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
    QVERIFY(states.count() >= 2);
    QVERIFY(recorder.duration() >= 1500);

    const QFileInfo file(recorder.temporaryFilePath());
    QCOMPARE(file.absolutePath(), QFileInfo(AppUtils::FileSystem::getTemporaryDirectory()).absoluteFilePath());
    QVERIFY2(QRegularExpression(QStringLiteral("^voice-message--\\w{6}\\.oga$")).match(file.fileName()).hasMatch(),
        qPrintable(file.fileName()));
    // Compressed: well under the 176 kB a second of 44.1 kHz stereo PCM.
    QVERIFY2(file.size() < recorder.duration() * 40, qPrintable(QString::number(file.size())));
    const auto sound = measureDecoded(file.absoluteFilePath());
    QVERIFY(sound);
    QVERIFY2(sound->rmsAmplitude > 0.1, qPrintable(QString::number(sound->rmsAmplitude)));
    QVERIFY2(sound->voicedSeconds > 1.0, qPrintable(QString::number(sound->voicedSeconds)));
    // The finished file belongs to the caller: the recorder leaves it in place.
    QVERIFY(QFile::remove(file.absoluteFilePath()));
}

void tst_AudioRecorder::startingTwiceReportsAndKeepsTheFirstRecording()
{
    AudioRecorder recorder;
    QVERIFY(prepare(recorder));
    QVERIFY(recorder.tryStart());
    QTRY_VERIFY(recorder.isStarted());
    const QString first = recorder.temporaryFilePath();
    QSignalSpy errors(&recorder, &AudioRecorder::errorString);
    QVERIFY(!recorder.tryStart());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Audio record allready started"));
    QVERIFY(recorder.isStarted());
    QCOMPARE(recorder.temporaryFilePath(), first);
    recorder.stop();
    QTRY_VERIFY(recorder.isStopped());
    QFile::remove(first);
}

void tst_AudioRecorder::nothingSoundedAfterStopIsInTheFile_data()
{
    QTest::addColumn<qint64>("recordMs");
    // The tone the file must hold at least: nothing may have been recorded yet when Stop comes
    // at once, but a second and a half recorded is in the file.
    QTest::addColumn<double>("voicedAtLeast");
    // Stop pressed while the recording still starts (the first one of a run, whose sound
    // system starts cold, went on for seconds after Stop), and after a while.
    QTest::newRow("stop while it starts") << qint64(0) << 0.0;
    QTest::newRow("stop after a second and a half") << qint64(1500) << 1.0;
}

// The microphone keeps hearing the tone after Stop: whatever the file holds was heard before
// Stop, and the file is finished when the recorder says it stopped.
void tst_AudioRecorder::nothingSoundedAfterStopIsInTheFile()
{
    QFETCH(qint64, recordMs);
    QFETCH(double, voicedAtLeast);
    AudioRecorder recorder;
    QVERIFY(prepare(recorder));
    QSignalSpy durations(&recorder, &AudioRecorder::currentDuration);
    QElapsedTimer sinceStart;
    QVERIFY(recorder.tryStart());
    sinceStart.start();
    if (recordMs > 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!durations.isEmpty() && durations.last().at(0).toLongLong() >= recordMs, 15000);
    }
    recorder.stop();
    // Everything in the file was heard by now (plus the back end's buffering of a few tenths).
    const double heardSeconds = sinceStart.elapsed() / 1000.0;
    QTRY_VERIFY_WITH_TIMEOUT(recorder.isStopped(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.mediaRecorder()->status() != QMediaRecorder::FinalizingStatus
            && recorder.mediaRecorder()->status() != QMediaRecorder::StartingStatus,
        10000);
    const QString path = recorder.temporaryFilePath();
    const qint64 size = QFileInfo(path).size();
    // A fixed wait only shows that nothing more comes: the tone goes on meanwhile.
    QTest::qWait(3000);
    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(recorder.mediaRecorder()->state(), QMediaRecorder::StoppedState);
    // An empty file holds nothing sounded after Stop, and is right only when nothing had to be
    // recorded before it.
    QVERIFY2(size > 0 || voicedAtLeast == 0.0, "the recording before Stop is not in the file");
    if (size > 0) {
        const auto sound = measureDecoded(path);
        QVERIFY(sound);
        QVERIFY2(sound->voicedSeconds <= heardSeconds + 0.5,
            qPrintable(QStringLiteral("%1 s in the file, %2 s heard before Stop")
                           .arg(sound->voicedSeconds)
                           .arg(heardSeconds)));
        QVERIFY2(sound->voicedSeconds >= voicedAtLeast,
            qPrintable(QStringLiteral("%1 s of the tone in the file, %2 s recorded before Stop")
                           .arg(sound->voicedSeconds)
                           .arg(recordMs / 1000.0)));
    }
    QFile::remove(path);
}

void tst_AudioRecorder::aShortDurationLimitStopsTheRecordingByItself()
{
    AudioRecorder recorder;
    QVERIFY(prepare(recorder));
    recorder.setMaxDuration(700);
    QSignalSpy durations(&recorder, &AudioRecorder::currentDuration);
    QSignalSpy byDuration(&recorder, &AudioRecorder::stoppedByMaxDuration);
    QSignalSpy bySize(&recorder, &AudioRecorder::stoppedByMaxFileSize);
    QVERIFY(recorder.tryStart());
    QVERIFY(byDuration.wait(15000));
    QCOMPARE(durations.last().at(0).toLongLong(), qint64(700));
    QTRY_VERIFY(recorder.isStopped());
    QCOMPARE(bySize.count(), 0);
    // The container is finished (written out) once the recorder has stopped.
    QTRY_VERIFY(QFileInfo(recorder.temporaryFilePath()).size() > 0);
    QFile::remove(recorder.temporaryFilePath());
}

void tst_AudioRecorder::aOneByteSizeLimitStopsAtTheFirstNonEmptyReport()
{
    AudioRecorder recorder;
    QVERIFY(prepare(recorder));
    recorder.setMaxFileSize(1);
    QCOMPARE(recorder.maxFileSize(), qint64(1));
    QSignalSpy durations(&recorder, &AudioRecorder::currentDuration);
    QSignalSpy bySize(&recorder, &AudioRecorder::stoppedByMaxFileSize);
    QVERIFY(recorder.tryStart());
    QVERIFY(bySize.wait(15000));
    // The actual duration, not a limit.
    QVERIFY(durations.last().at(0).toLongLong() > 0);
    QVERIFY(durations.last().at(0).toLongLong() < AudioRecorder::DefaultMaxDuration);
    QTRY_VERIFY(recorder.isStopped());
    QFile::remove(recorder.temporaryFilePath());
}

void tst_AudioRecorder::aLateReportPastTheDurationLimitReportsTheLimit()
{
    AudioRecorder recorder;
    QVERIFY(prepare(recorder));
    QVERIFY(recorder.tryStart());
    QTRY_VERIFY(recorder.isStarted());
    QSignalSpy durations(&recorder, &AudioRecorder::currentDuration);
    QSignalSpy byDuration(&recorder, &AudioRecorder::stoppedByMaxDuration);
    AudioRecorderTestAccess::report(recorder, 0); // ignored
    AudioRecorderTestAccess::report(recorder, -3); // ignored
    QCOMPARE(durations.count(), 0);
    AudioRecorderTestAccess::report(recorder, 180450);
    QCOMPARE(durations.count(), 1);
    QCOMPARE(durations.at(0).at(0).toLongLong(), qint64(180000));
    QCOMPARE(byDuration.count(), 1);
    QTRY_VERIFY(recorder.isStopped());
    QFile::remove(recorder.temporaryFilePath());
}

namespace {
QStringList s_criticals;
void keepCriticals(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg) {
        s_criticals << text;
    }
}
} // namespace

void tst_AudioRecorder::reportsBeforeTheEncoderWroteLogNothing()
{
    // Given a recorder whose file the encoder has not written yet
    AudioRecorder recorder;
    QVERIFY(prepare(recorder));
    QSignalSpy durations(&recorder, &AudioRecorder::currentDuration);
    s_criticals.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepCriticals);

    // When the duration reports come (about one a second)
    AudioRecorderTestAccess::report(recorder, 500);
    AudioRecorderTestAccess::report(recorder, 1500);
    qInstallMessageHandler(previous);

    // Then they show the duration and log no error
    QCOMPARE(durations.count(), 2);
    QCOMPARE(durations.last().at(0).toLongLong(), qint64(1500));
    QCOMPARE(s_criticals, QStringList());
}

void tst_AudioRecorder::aRecordingErrorRemovesTheFileAndKeepsItsPath()
{
    AudioRecorder recorder;
    QVERIFY(prepare(recorder));
    QVERIFY(recorder.tryStart());
    QTRY_VERIFY(recorder.isStarted());
    const QString path = recorder.temporaryFilePath();
    QVERIFY(QFile::exists(path));
    QSignalSpy errors(&recorder, &AudioRecorder::errorString);
    // The back end's error signal, as a failing device would raise it.
    emit recorder.mediaRecorder()->error(QMediaRecorder::ResourceError);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), recorder.mediaRecorder()->errorString());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(recorder.temporaryFilePath(), path);
    recorder.stop();
    QTRY_VERIFY(recorder.isStopped());
    QFile::remove(path);
}

void tst_AudioRecorder::aDeviceIsFoundOnlyByItsExactName()
{
    const QString name = Pulse::microphone(QStringLiteral("alice"));
    QCOMPARE(AudioRecorder::audioDeviceByName(name).deviceName(), name);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Get device name by name"));
    QVERIFY(AudioRecorder::audioDeviceByName(name.left(name.size() - 1)).isNull());
    QVERIFY(AudioRecorder::audioDeviceByName(QString()).isNull());
}

#endif

void tst_AudioRecorder::limitsOfZeroOrLessRestoreTheDefaults_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("size");
    QTest::newRow("zero") << qint64(0) << AudioRecorder::DefaultMaxDuration << AudioRecorder::DefaultMaxFileSize;
    QTest::newRow("negative") << qint64(-5) << AudioRecorder::DefaultMaxDuration << AudioRecorder::DefaultMaxFileSize;
    QTest::newRow("one") << qint64(1) << qint64(1) << qint64(1);
    QTest::newRow("large") << qint64(250000) << qint64(250000) << qint64(250000);
}

void tst_AudioRecorder::limitsOfZeroOrLessRestoreTheDefaults()
{
    QFETCH(qint64, value);
    QFETCH(qint64, duration);
    QFETCH(qint64, size);
    AudioRecorder recorder;
    recorder.setMaxDuration(12345);
    recorder.setMaxFileSize(12345);
    recorder.setMaxDuration(value);
    recorder.setMaxFileSize(value);
    QCOMPARE(recorder.maxDuration(), duration);
    QCOMPARE(recorder.maxFileSize(), size);
}

void tst_AudioRecorder::withoutAMediaRecorderTheQueriesAreHarmless()
{
    AudioRecorder recorder;
    recorder.stop();
    recorder.pause();
    QCOMPARE(recorder.error(), QMediaRecorder::NoError);
    QVERIFY(!recorder.isStarted());
    QVERIFY(!recorder.isStopped());
    QVERIFY(!recorder.isPaused());
    QVERIFY(recorder.getDeviceInputBy(QAudioDeviceInfo::defaultInputDevice()).isEmpty());
    QVERIFY(recorder.temporaryFilePath().isEmpty());
    QCOMPARE(recorder.duration(), qint64(0));
}

void tst_AudioRecorder::channelCountsFollowTheQuality_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("channels");
    QTest::newRow("very low") << int(QMultimedia::VeryLowQuality) << 1;
    QTest::newRow("low") << int(QMultimedia::LowQuality) << 1;
    QTest::newRow("normal") << int(QMultimedia::NormalQuality) << 2;
    QTest::newRow("high") << int(QMultimedia::HighQuality) << 2;
    QTest::newRow("very high") << int(QMultimedia::VeryHighQuality) << 4;
}

void tst_AudioRecorder::channelCountsFollowTheQuality()
{
    QFETCH(int, quality);
    QFETCH(int, channels);
    const auto q = QMultimedia::EncodingQuality(quality);
    AudioRecorder recorder;
    QCOMPARE(recorder.getChannelsBy(q), channels);
    const QAudioEncoderSettings settings = recorder.getDefaultEncoderSettingsBy(q);
    QCOMPARE(settings.channelCount(), channels);
    QCOMPARE(settings.encodingMode(), QMultimedia::ConstantQualityEncoding);
    QCOMPARE(settings.quality(), q);
    QCOMPARE(settings.bitRate(), 0);
    QCOMPARE(settings.sampleRate(), 0);
    QVERIFY(settings.codec().isEmpty());
}

void tst_AudioRecorder::theWavSuffixComesFromTheMimeDatabase()
{
    AudioRecorder recorder;
    QCOMPARE(recorder.getFirstFileSuffix(QStringLiteral("audio/x-wav")), QStringLiteral("wav"));
    QVERIFY(recorder.getFirstFileSuffix(QStringLiteral("audio/x-no-such-type")).isEmpty());
    QVERIFY(recorder.getFirstFileSuffix(QString()).isEmpty());
}

void tst_AudioRecorder::fileSizesAndUrls()
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.wav"));
    const QString full = dir.filePath(QStringLiteral("full.wav"));
    QVERIFY(AppUtils::FileSystem::createFileWithData(empty, QByteArray()));
    QVERIFY(AppUtils::FileSystem::createFileWithData(full, QByteArray(10, 'x')));
    QCOMPARE(AudioRecorder::getFileSize(empty), qint64(-1));
    QCOMPARE(AudioRecorder::getFileSize(dir.filePath(QStringLiteral("missing"))), qint64(-1));
    QCOMPARE(AudioRecorder::getFileSize(full), qint64(10));
    QCOMPARE(AudioRecorder::getTemporaryFileUrl(full), QUrl::fromLocalFile(full));
    QVERIFY(AudioRecorder::getTemporaryFileUrl(QString()).isEmpty());
}

QTEST_GUILESS_MAIN(tst_AudioRecorder)
#include "tst_audiorecorder.moc"
