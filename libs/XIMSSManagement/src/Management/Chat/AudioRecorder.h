#pragma once

#include <QAudioDeviceInfo>
#include <QAudioEncoderSettings>
#include <QMediaRecorder>
#include <QMultimedia>
#include <QObject>
#include <QString>
#include <QUrl>

class QAudioBuffer;
class QAudioProbe;
class QAudioRecorder;

/// Records one voice message at a time from a microphone into a new temporary WAV file
/// of the program's private temporary folder, and stops by itself when the recording
/// reaches its duration or file size limit. The caller configures the device before
/// every recording (trySetAudioDevice), starts (tryStart), stops, and then owns the file
/// at temporaryFilePath(): it sends or deletes it. A recording error deletes the
/// unfinished file and reports the media back end's text.
///
/// GUI thread only.
class AudioRecorder : public QObject
{
    Q_OBJECT
public:
    static const int DefaultBitRate; // 0: the media back end's choice
    static const int DefaultSampleRate; // 0: the media back end's choice
    static const QString DefaultContainer; // "audio/x-wav"
    /// Opus in Ogg ("audio/ogg", "audio/x-opus"), taken when the media back end can write it: a
    /// voice message is then about a tenth of its PCM size, and every player of the program
    /// reads it. Without it the recording is PCM in the default container.
    static const QString CompressedContainer;
    static const QString CompressedCodec;
    static constexpr qint64 DefaultMaxFileSize = 31457280; // 30 MiB
    static constexpr qint64 DefaultMaxDuration = 180000; // 3 minutes, in milliseconds

    explicit AudioRecorder(QObject* parent = nullptr);
    ~AudioRecorder() override;

    /// Makes a new media recorder for @p device (the default input device when it is
    /// null) with the WAV container and the encoder settings of @p quality. False, after
    /// errorString, when there is no input device or the back end cannot write WAV.
    bool trySetAudioDevice(const QAudioDeviceInfo& device, QMultimedia::EncodingQuality quality);
    /// Starts a recording into a new temporary file "voice-message--XXXXXX.wav". False,
    /// after errorString, when already recording or the file cannot be made.
    bool tryStart();
    void stop();
    void pause();

    /// A value of 0 or less restores the default. Applies from the next duration report.
    void setMaxFileSize(qint64 value);
    void setMaxDuration(qint64 value);
    qint64 maxFileSize() const { return m_maxFileSize; }
    qint64 maxDuration() const { return m_maxDuration; }

    QString temporaryFilePath() const;
    qint64 duration() const;

    QMediaRecorder::Error error() const;
    bool isStarted() const;
    bool isStopped() const;
    bool isPaused() const;

    /// The first of the recorder's audio inputs whose name contains the device's name.
    QString getDeviceInputBy(const QAudioDeviceInfo& device) const;
    /// The first input device whose name equals @p name; a null info when none does.
    static QAudioDeviceInfo audioDeviceByName(const QString& name);
    /// The microphone the settings name ("MediaDevices/Microphone", as the audio settings
    /// write it, else the plain "Microphone"): the first input device of that name, the
    /// system's default input device when none is.
    static QAudioDeviceInfo configuredInputDevice();
    /// The recording quality of the settings ("MediaDevices/AudioQuality", else
    /// "MEDIA.AUDIO.QUALITY"); normal quality when unset or not a quality.
    static QMultimedia::EncodingQuality configuredQuality();
    /// A recorder's running count: "mm:ss", from one hour on "hh:mm:ss"; null for -1, for 24
    /// hours or more and when minutes and seconds are both 0 (under a second, whole hours).
    static QString durationText(qint64 milliseconds);
    /// The channel count for @p quality that the recorder's current input supports.
    int getChannelsBy(QMultimedia::EncodingQuality quality) const;
    QAudioEncoderSettings getDefaultEncoderSettingsBy(QMultimedia::EncodingQuality quality) const;
    QString getFirstFileSuffix(const QString& mimeTypeName) const;
    /// The file's size; -1 when it is empty, missing or unreadable.
    static qint64 getFileSize(const QString& path);
    static QUrl getTemporaryFileUrl(const QString& path);

    /// The media recorder of the last trySetAudioDevice (null before the first). For tests.
    QAudioRecorder* mediaRecorder() const { return m_recorder; }

signals:
    void stateChanged(QMediaRecorder::State state);
    void statusChanged(QMediaRecorder::Status status);
    void currentDuration(qint64 value);
    void errorString(const QString& text);
    void stoppedByMaxFileSize();
    void stoppedByMaxDuration();

private slots:
    void onAudioBufferProbed(const QAudioBuffer& audioBuffer);
    void onError(QMediaRecorder::Error error);

private:
    friend class AudioRecorderTestAccess;
    void onDurationChanged(qint64 value);
    void report(const char* text, const QString& argument = QString());
    void deleteRecorder();

    QAudioRecorder* m_recorder = nullptr;
    QAudioProbe* m_probe = nullptr;
    QString m_temporaryFilePath;
    qint64 m_duration = 0;
    qint64 m_maxFileSize = DefaultMaxFileSize;
    qint64 m_maxDuration = DefaultMaxDuration;
};
