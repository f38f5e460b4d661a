/*
 * Drives one QAudioRecorder, which is replaced whenever a device is configured and is null until
 * then, so the methods here check for null before using it. Configuring picks the container and
 * codec, tryStart() points the recorder at a fresh temporary file, and the recorder's duration
 * reports then feed onDurationChanged(), which enforces both limits. Failures met while
 * configuring or starting go through report(), which logs the translated text and emits it as
 * errorString. The static helpers read the settings, look up devices and format durations without
 * needing a recorder.
 */
#include "AudioRecorder.h"

#include "Settings/ApplicationSettings.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/Assert.h>

#include <QAudioBuffer>
#include <QAudioProbe>
#include <QAudioRecorder>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTime>
#include <QVideoEncoderSettings>

const int AudioRecorder::DefaultBitRate = 0;
const int AudioRecorder::DefaultSampleRate = 0;
const QString AudioRecorder::DefaultContainer = QStringLiteral("audio/x-wav");
const QString AudioRecorder::CompressedContainer = QStringLiteral("audio/ogg");
const QString AudioRecorder::CompressedCodec = QStringLiteral("audio/x-opus");

namespace {

// Makes the types carried by the recorder and probe signals known to the meta-object system, which
// Qt needs to copy such arguments into a queued connection or a QVariant.
void registerMetaTypes()
{
    // A function-local static runs the lambda on the first call alone, so constructing further
    // recorders does not register the types again.
    static const bool registered = [] {
        qRegisterMetaType<QMediaRecorder::State>("QMediaRecorder::State");
        qRegisterMetaType<QMediaRecorder::Status>("QMediaRecorder::Status");
        qRegisterMetaType<QMediaRecorder::Error>("QMediaRecorder::Error");
        qRegisterMetaType<QAudioBuffer>("QAudioBuffer");
        return true;
    }();
    Q_UNUSED(registered)
}

void warnNoRecorder()
{
    qWarning() << "Internal private field '"
               << "_recorder"
               << "' equal nullptr!";
}

void criticalNoRecorderError()
{
    qCritical() << "Get error from '"
                << "QAudioRecorder"
                << "' failed!";
}

} // namespace

// Makes no media recorder yet: that is left to trySetAudioDevice(), or to tryStart() when nobody
// has chosen a device.
AudioRecorder::AudioRecorder(QObject* parent)
    : QObject(parent)
{
    registerMetaTypes();
}

// The recorder and the probe are created without a parent, so QObject ownership does not free them
// and they must be deleted here.
AudioRecorder::~AudioRecorder()
{
    deleteRecorder();
}

// Leaves both pointers null, so it may be called repeatedly and before any recorder exists.
void AudioRecorder::deleteRecorder()
{
    // The probe goes first because the recorder is its source.
    delete m_probe;
    m_probe = nullptr;
    if (m_recorder) {
        // Cutting the connections before the delete keeps signals emitted while the recorder shuts
        // down from reaching this object's slots and signals.
        m_recorder->disconnect(this);
        delete m_recorder;
        m_recorder = nullptr;
    }
}

// Callers pass literals marked with QT_TRANSLATE_NOOP; the context "AudioRecorder" must be the
// same there and in translate(), or the translation is not found.
void AudioRecorder::report(const char* text, const QString& argument)
{
    QString message = QCoreApplication::translate("AudioRecorder", text);
    // Tests for null rather than empty: the default argument means that the text has no %1, while
    // an empty but non-null argument still replaces the placeholder.
    if (!argument.isNull()) {
        message = message.arg(argument);
    }
    qCritical().noquote() << message;
    emit errorString(message);
}

// Starts from a new recorder each time, so no output file, state or setting of the previous one
// carries over, and a recording still running on the old one ends with it.
bool AudioRecorder::trySetAudioDevice(const QAudioDeviceInfo& device, QMultimedia::EncodingQuality quality)
{
    deleteRecorder();
    m_recorder = new QAudioRecorder();
    m_probe = new QAudioProbe();
    connect(m_probe, &QAudioProbe::audioBufferProbed, this, &AudioRecorder::onAudioBufferProbed);
    m_probe->setSource(m_recorder);

    // The state and status signals are passed straight on as this class's own; errors and
    // durations go through slots, which clean up the file and apply the limits.
    connect(m_recorder, &QMediaRecorder::stateChanged, this, &AudioRecorder::stateChanged);
    connect(m_recorder, &QMediaRecorder::statusChanged, this, &AudioRecorder::statusChanged);
    // QMediaRecorder has both a getter and a signal named error, so the signal has to be picked by
    // its argument type.
    connect(m_recorder, QOverload<QMediaRecorder::Error>::of(&QMediaRecorder::error), this, &AudioRecorder::onError);
    connect(m_recorder, &QMediaRecorder::durationChanged, this, &AudioRecorder::onDurationChanged);

    LIB_ASSERT(m_recorder != nullptr, "_recorder");

    QAudioDeviceInfo input = device;
    // Two steps: a null device is replaced by the system default, and only when that is null too
    // does the call fail.
    if (input.isNull()) {
        input = QAudioDeviceInfo::defaultInputDevice();
    }
    if (input.isNull()) {
        report(QT_TRANSLATE_NOOP("AudioRecorder", "Get default input device failed!"));
        return false;
    }
    const QStringList containers = m_recorder->supportedContainers();
    if (containers.isEmpty()) {
        report(QT_TRANSLATE_NOOP("AudioRecorder", "Audio containers is empty"));
        return false;
    }
    // Both must be available, since a back end may list the Ogg container without an Opus encoder.
    // If either is missing, the code goes on to the WAV branch.
    if (containers.contains(CompressedContainer, Qt::CaseSensitive)
        && m_recorder->supportedAudioCodecs().contains(CompressedCodec, Qt::CaseSensitive)) {
        QAudioEncoderSettings settings = getDefaultEncoderSettingsBy(quality);
        // Replaces the unset codec that getDefaultEncoderSettingsBy() leaves, so the back end does
        // not choose another one for the Ogg container.
        settings.setCodec(CompressedCodec);
        m_recorder->setEncodingSettings(settings, QVideoEncoderSettings(), CompressedContainer);
        m_recorder->setAudioInput(input.deviceName());
        return true;
    }
    if (!containers.contains(DefaultContainer, Qt::CaseSensitive)) {
        report(QT_TRANSLATE_NOOP("AudioRecorder", "Don`t support default audio container %1"), DefaultContainer);
        return false;
    }
    m_recorder->setEncodingSettings(getDefaultEncoderSettingsBy(quality), QVideoEncoderSettings(), DefaultContainer);
    m_recorder->setAudioInput(input.deviceName());
    return true;
}

// Works without a prior trySetAudioDevice() by configuring the default microphone at normal
// quality. If that fails, errorString is emitted twice: first with the cause, then with the
// general message.
bool AudioRecorder::tryStart()
{
    if (!m_recorder) {
        if (!trySetAudioDevice(QAudioDeviceInfo::defaultInputDevice(), QMultimedia::NormalQuality)) {
            report(QT_TRANSLATE_NOOP("AudioRecorder", "Set default audio device failed"));
            return false;
        }
    }
    if (m_recorder->state() == QMediaRecorder::RecordingState) {
        report(QT_TRANSLATE_NOOP("AudioRecorder", "Audio record allready started"));
        return false;
    }
    // Cleared before the remaining checks, so duration() no longer gives the previous recording's
    // length even when this start fails.
    m_duration = 0;
    // The suffix follows the container that was actually configured, so the file name matches its
    // content whether Ogg or WAV was chosen.
    const QString suffix = getFirstFileSuffix(m_recorder->containerFormat());
    if (suffix.isEmpty()) {
        report(QT_TRANSLATE_NOOP("AudioRecorder", "Audio file type don`t defined"));
        return false;
    }
    const QString fileTemplate = AppUtils::FileSystem::getTemporaryFilePathTemplate(
        QStringLiteral("voice-message-"), QStringLiteral(".%1").arg(suffix));
    // From here on temporaryFilePath() names the new file. The previous path is forgotten, so the
    // caller must have taken it before starting again.
    m_temporaryFilePath = AppUtils::FileSystem::getTemporaryFilePath(fileTemplate, QByteArray());
    if (m_temporaryFilePath.isEmpty()) {
        report(QT_TRANSLATE_NOOP("AudioRecorder", "Can`t create audio file %1"), fileTemplate);
        return false;
    }
    // The output location has to be set before record(), which opens its output there.
    m_recorder->setOutputLocation(getTemporaryFileUrl(m_temporaryFilePath));
    m_recorder->record();
    return true;
}

// Also called by onDurationChanged() when a limit is reached; stopping an already stopped recorder
// does nothing.
void AudioRecorder::stop()
{
    if (!m_recorder) {
        qCritical() << "Stop record failed!";
        return;
    }
    if (m_recorder->state() != QMediaRecorder::StoppedState) {
        m_recorder->stop();
    }
}

void AudioRecorder::pause()
{
    if (!m_recorder) {
        qCritical() << "Pause record failed!";
        return;
    }
    if (m_recorder->state() != QMediaRecorder::PausedState) {
        m_recorder->pause();
    }
}

// Together with the positive default, the fallback keeps the limit above zero, so the check in
// onDurationChanged() cannot trip on an empty file.
void AudioRecorder::setMaxFileSize(qint64 value)
{
    if (value <= 0) {
        qWarning() << "Input argument '"
                   << "value"
                   << "' less or equal zero!";
        qInfo() << "Set max file size to default!";
        m_maxFileSize = DefaultMaxFileSize;
        return;
    }
    m_maxFileSize = value;
}

// The limit stays above zero here too; otherwise the first duration report would end every
// recording.
void AudioRecorder::setMaxDuration(qint64 value)
{
    if (value <= 0) {
        qWarning() << "Input argument '"
                   << "value"
                   << "' less or equal zero!";
        qInfo() << "Set max duration to default!";
        m_maxDuration = DefaultMaxDuration;
        return;
    }
    m_maxDuration = value;
}

QString AudioRecorder::temporaryFilePath() const
{
    return m_temporaryFilePath;
}

// The last positive value reported, in milliseconds; it stays readable after the stop until the
// next tryStart().
qint64 AudioRecorder::duration() const
{
    return m_duration;
}

// NoError is also the answer when there is no recorder, so it does not prove that one is
// configured.
QMediaRecorder::Error AudioRecorder::error() const
{
    if (!m_recorder) {
        criticalNoRecorderError();
        return QMediaRecorder::NoError;
    }
    return m_recorder->error();
}

bool AudioRecorder::isStarted() const
{
    if (!m_recorder) {
        warnNoRecorder();
        return false;
    }
    return m_recorder->state() == QMediaRecorder::RecordingState;
}

// False without a recorder, as are isStarted() and isPaused(). All three can therefore be false at
// once, and this is not the negation of isStarted().
bool AudioRecorder::isStopped() const
{
    if (!m_recorder) {
        warnNoRecorder();
        return false;
    }
    return m_recorder->state() == QMediaRecorder::StoppedState;
}

bool AudioRecorder::isPaused() const
{
    if (!m_recorder) {
        warnNoRecorder();
        return false;
    }
    return m_recorder->state() == QMediaRecorder::PausedState;
}

QString AudioRecorder::getDeviceInputBy(const QAudioDeviceInfo& device) const
{
    if (!m_recorder) {
        warnNoRecorder();
        return {};
    }
    const QStringList inputs = m_recorder->audioInputs();
    if (inputs.isEmpty()) {
        qWarning() << "Get audio inputs from '"
                   << "QAudioRecorder"
                   << "' failed!";
        return {};
    }
    const QString name = device.deviceName();
    for (const QString& input : inputs) {
        // Matches part of the name, because a back end may list an input under a longer name than
        // the device's own.
        if (input.contains(name, Qt::CaseSensitive)) {
            return input;
        }
    }
    return {};
}

QAudioDeviceInfo AudioRecorder::configuredInputDevice()
{
    ApplicationSettings* settings = ApplicationSettings::instance();
    QVariant value = settings->value(QStringLiteral("MediaDevices/Microphone"));
    // The plain key is consulted only when the grouped one is absent. A stored name that matches
    // no present device, such as an unplugged microphone, ends at the system default.
    if (!value.isValid()) {
        value = settings->value(QStringLiteral("Microphone"), QStringLiteral("default"));
    }
    const QString name = value.toString();
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (device.deviceName() == name) {
            return device;
        }
    }
    return QAudioDeviceInfo::defaultInputDevice();
}

QMultimedia::EncodingQuality AudioRecorder::configuredQuality()
{
    ApplicationSettings* settings = ApplicationSettings::instance();
    QVariant value = settings->value(QStringLiteral("MediaDevices/AudioQuality"));
    if (!value.isValid()) {
        value = settings->value(QStringLiteral("MEDIA.AUDIO.QUALITY"), int(QMultimedia::NormalQuality));
    }
    bool ok = false;
    const int quality = value.toInt(&ok);
    // Rejects text that is not a number as well as numbers outside the enumeration, so the cast
    // below yields a real enumerator. A stored 7, for example, gives normal quality.
    if (!ok || quality < QMultimedia::VeryLowQuality || quality > QMultimedia::VeryHighQuality) {
        return QMultimedia::NormalQuality;
    }
    return QMultimedia::EncodingQuality(quality);
}

QString AudioRecorder::durationText(qint64 milliseconds)
{
    // Under 24 hours the count is at most 86399999, which fits an int, and QTime does not wrap
    // past midnight.
    if (milliseconds < 0 || milliseconds >= 24LL * 3600 * 1000) {
        return {};
    }
    const QTime time = QTime(0, 0).addMSecs(int(milliseconds));
    if (!time.isValid() || (time.second() == 0 && time.minute() == 0)) {
        return {};
    }
    // 65000 ms gives "01:05" and 3661000 ms gives "01:01:01".
    return time.toString(time.hour() > 0 ? QStringLiteral("hh:mm:ss") : QStringLiteral("mm:ss"));
}

QAudioDeviceInfo AudioRecorder::audioDeviceByName(const QString& name)
{
    if (name.isEmpty()) {
        LibAssertion::Assert(
            false, "!deviceInput.isEmpty()", "Input argument 'deviceInput' is null or empty!", LIBASSERTION_LOCATION);
        return {};
    }
    const auto devices = QAudioDeviceInfo::availableDevices(QAudio::AudioInput);
    for (const QAudioDeviceInfo& device : devices) {
        // Wants the exact name, unlike getDeviceInputBy(), which accepts a partial match.
        if (!device.isNull() && device.deviceName() == name) {
            return device;
        }
    }
    qWarning() << "Get device name by name '" << name << "' failed!";
    return {};
}

// Wants 1 channel for the two low qualities, 2 for normal and high and 4 for very high. That
// number is returned unchecked when the current input cannot be determined; when the device does
// not list it, the result is 2.
int AudioRecorder::getChannelsBy(QMultimedia::EncodingQuality quality) const
{
    int wanted = 2;
    switch (quality) {
    case QMultimedia::VeryLowQuality:
    case QMultimedia::LowQuality:
        wanted = 1;
        break;
    case QMultimedia::VeryHighQuality:
        wanted = 4;
        break;
    case QMultimedia::NormalQuality:
    case QMultimedia::HighQuality:
        wanted = 2;
        break;
    }
    if (!m_recorder) {
        warnNoRecorder();
        return wanted;
    }
    const QString input = m_recorder->audioInput();
    if (input.isEmpty()) {
        qWarning() << "Current device input is null or empty!";
        return wanted;
    }
    const QAudioDeviceInfo device = audioDeviceByName(input);
    if (device.isNull()) {
        qWarning() << "Get audio device info for device name '" << input << "' failed!";
        return wanted;
    }
    const QList<int> counts = device.supportedChannelCounts();
    if (counts.isEmpty()) {
        qWarning() << "Get supported channel counts failed!";
        return 2;
    }
    if (counts.contains(wanted)) {
        return wanted;
    }
    qWarning() << "It is not possible to find the supported channel counts!";
    return 2;
}

QAudioEncoderSettings AudioRecorder::getDefaultEncoderSettingsBy(QMultimedia::EncodingQuality quality) const
{
    QAudioEncoderSettings settings;
    // In this mode the encoder is steered by the quality value set below rather than by a bit
    // rate.
    settings.setEncodingMode(QMultimedia::ConstantQualityEncoding);
    settings.setChannelCount(getChannelsBy(quality));
    settings.setBitRate(DefaultBitRate);
    settings.setQuality(quality);
    settings.setCodec(QString());
    settings.setSampleRate(DefaultSampleRate);
    if (settings.isNull()) {
        qWarning() << "Current audio settings is null!";
        return QAudioEncoderSettings();
    }
    return settings;
}

QString AudioRecorder::getFirstFileSuffix(const QString& mimeTypeName) const
{
    if (mimeTypeName.isEmpty()) {
        LibAssertion::Assert(
            false, "!mimeTypeName.isEmpty()", "Input argument 'mimeTypeName' is null or empty!", LIBASSERTION_LOCATION);
        return {};
    }
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeTypeName);
    if (!type.isValid()) {
        qWarning() << "Current mime type for name '" << mimeTypeName << "' is not valid!";
        return {};
    }
    const QStringList suffixes = type.suffixes();
    if (suffixes.isEmpty()) {
        qWarning() << "Get all suffixes for mime type name '" << mimeTypeName << "' failed!";
        return {};
    }
    return suffixes.first();
}

qint64 AudioRecorder::getFileSize(const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    // QFileInfo gives 0 for a missing file as well as for an empty one, so the two cannot be told
    // apart here.
    if (size == 0) {
        qCritical() << "File does not exist or cannot be fetched!";
        return -1;
    }
    if (size < 0) {
        qCritical() << "Get file size failed!";
        return -1;
    }
    return size;
}

QUrl AudioRecorder::getTemporaryFileUrl(const QString& path)
{
    if (path.isEmpty()) {
        qCritical() << "Get temporary file path failed!";
        return {};
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const QString errorText = url.errorString();
    if (url.isValid() && url.isLocalFile()) {
        return url;
    }
    QString ending;
    // Tested first because an empty QUrl is also invalid and would otherwise be reported as such.
    if (url.isEmpty()) {
        ending = QStringLiteral("' is empty!");
    } else if (url.isValid()) {
        ending = QStringLiteral("' is not url to local file!");
    } else {
        ending = QStringLiteral("' is not valid!");
    }
    if (errorText.isEmpty()) {
        qCritical().noquote() << "'"
                              << "QUrl" << ending;
    } else {
        qCritical().noquote() << "'"
                              << "QUrl" << ending << " Error text: '" << errorText << "'!";
    }
    return {};
}

void AudioRecorder::onAudioBufferProbed(const QAudioBuffer& audioBuffer)
{
    Q_UNUSED(audioBuffer)
}

void AudioRecorder::onError(QMediaRecorder::Error error)
{
    if (!m_recorder) {
        criticalNoRecorderError();
        return;
    }
    if (error == QMediaRecorder::NoError) {
        return;
    }
    // The file is removed before errorString is emitted, so a listener no longer finds the
    // unfinished recording.
    if (!m_temporaryFilePath.isEmpty()) {
        if (QFile::exists(m_temporaryFilePath) && !QFile::remove(m_temporaryFilePath)) {
            qWarning() << "Remove temporary file by '" << m_temporaryFilePath << "' failed!";
        }
    } else {
        qInfo() << "No temporary file path!";
    }
    emit errorString(m_recorder->errorString());
}

void AudioRecorder::onDurationChanged(qint64 value)
{
    // Reports after an error or without a positive length are dropped, so m_duration keeps its
    // last good value.
    if (!m_recorder || m_recorder->error() != QMediaRecorder::NoError || value <= 0) {
        return;
    }
    m_duration = value;
    // Read quietly: the encoder writes the file later than the first reports come, and an empty
    // or missing file here only means that the size limit cannot be reached yet.
    const qint64 written = QFileInfo(m_temporaryFilePath).size();
    const qint64 fileSize = written > 0 ? written : -1;
    // Duration is tested before size, so a report that reaches both limits emits only
    // stoppedByMaxDuration. The emitted length is capped while m_duration is not: at the default
    // limit a report of 180040 emits 180000.
    if (value >= m_maxDuration) {
        emit currentDuration(m_maxDuration);
        emit stoppedByMaxDuration();
        stop();
    } else if (fileSize != -1 && fileSize >= m_maxFileSize) {
        emit currentDuration(value);
        // Emitted before stop(), so directly connected slots run while the recorder has not yet
        // been told to stop.
        emit stoppedByMaxFileSize();
        stop();
    } else {
        emit currentDuration(value);
    }
}
