#pragma once

// The player behind the talk feed's audio rows (QML type "AudioLinkPlayer", module
// "Maerlune.TalkAudio" 1.0). A row's link is fetched only when the user plays it, through the
// network of the QML engine that made the player (the feed's trusted network), bounded in size
// (MediaFetch), and played on the speaker the settings name ("Speaker"; the system's default
// output for "default" or a name no device has). PCM WAV files (the voice strip's recordings) are read as
// they are; other formats go through the system's audio decoder. Starting one player pauses
// every other one. GUI thread only.

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class MediaFetch;
class QAudioDecoder;
class QAudioOutput;
class QBuffer;

class AudioLinkPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)

public:
    /// NoMedia until the first play; Loading while the link is fetched and decoded; Loaded once
    /// it can play; Invalid for a failed fetch, an oversized file or undecodable sound.
    enum Status { NoMedia, Loading, Loaded, Invalid };
    Q_ENUM(Status)

    /// The largest file fetched: the voice recorder's own limit, with room for a header.
    static constexpr qint64 MaxBytes = 32 * 1024 * 1024;

    explicit AudioLinkPlayer(QObject* parent = nullptr);
    ~AudioLinkPlayer() override;

    QString source() const { return m_source; }
    void setSource(const QString& url);
    Status status() const { return m_status; }
    bool isPlaying() const { return m_playing; }
    /// Milliseconds from the start of the sound.
    qint64 position() const;
    qint64 duration() const;

    /// Fetches the link on the first call; plays from the current position once loaded.
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    /// Moves to @p milliseconds (bounded to the sound); a playing sound goes on from there.
    Q_INVOKABLE void seek(qint64 milliseconds);

    /// The network the fetch uses; by default the one of the QML engine that made the player.
    void setNetworkAccessManager(QNetworkAccessManager* network) { m_network = network; }
    /// The output device the settings name.
    static QAudioDeviceInfo configuredOutputDevice();
    /// The format and sample bytes of a PCM WAV file, when @p data is one.
    struct Pcm
    {
        QAudioFormat format;
        QByteArray samples;
    };
    static std::optional<Pcm> readPcmWav(const QByteArray& data);
    /// The QML type, once per process.
    static void registerQmlType();

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();
    void playingChanged();
    void positionChanged();
    void durationChanged();

private:
    void setStatus(Status status);
    void setPlaying(bool playing);
    void fetch();
    void onFetched(MediaFetch* fetch);
    void decode(const QByteArray& data);
    void loaded(const QAudioFormat& format, const QByteArray& samples);
    void startOutput();
    void stopOutput();
    void onOutputIdle();

    QString m_source;
    Status m_status = NoMedia;
    bool m_playing = false;
    bool m_playWhenLoaded = false;
    QAudioFormat m_format;
    QByteArray m_samples;
    QBuffer* m_buffer = nullptr;
    QAudioOutput* m_output = nullptr;
    QAudioDecoder* m_decoder = nullptr;
    QByteArray m_encoded;
    QPointer<MediaFetch> m_fetch;
    QPointer<QNetworkAccessManager> m_network;
    qint64 m_offsetBytes = 0;
};
