#pragma once

// The QML object "MediaFile" (module "Kestrune.Multimedia" 1.0): a voice, audio or video
// attachment fetched to a private temporary file, so that the media player plays a local file.
// The player's own network stack (GStreamer's) knows nothing of the trust the client's
// connection has; the fetch goes through the network of the QML engine that made the object
// (the feed's: the account's server verified as the client's own connection is), bounded in
// size (MediaFetch). The file is removed with the object. GUI thread only.

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class MediaFetch;
class QTemporaryFile;

class MediaFile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QUrl localUrl READ localUrl NOTIFY localUrlChanged)
    Q_PROPERTY(QString pictureOnlyUrl READ pictureOnlyUrl NOTIFY localUrlChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    /// The sound's length in milliseconds, read on a worker from the local file's own header
    /// (WAV, Ogg) once it is there; 0 while there is none, it is being read or it tells none.
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)

public:
    /// Null before fetch(); Loading while it runs; Ready once localUrl plays; Error for a failed
    /// or oversized fetch.
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    /// The largest attachment fetched.
    static constexpr qint64 MaxBytes = 512LL * 1024 * 1024;

    explicit MediaFile(QObject* parent = nullptr);
    ~MediaFile() override;

    QUrl source() const { return m_source; }
    /// A new source forgets the file of the old one.
    void setSource(const QUrl& url);
    QUrl localUrl() const { return m_localUrl; }
    /// The local file as a media player source that decodes the pictures only: a muted video
    /// plays without a sound stream, whose clock (PulseAudio's) at times stands still after
    /// a pause or a loop, and the picture with it. Empty while there is no local file.
    QString pictureOnlyUrl() const;
    /// The same for any local @p path, whatever characters its folders' names hold.
    static QString pictureOnlyUrl(const QString& path);
    Status status() const { return m_status; }
    qint64 duration() const { return m_duration; }

    /// Fetches the source once (a local file is used as it is).
    Q_INVOKABLE void fetch();

Q_SIGNALS:
    void sourceChanged();
    void localUrlChanged();
    void statusChanged();
    /// The length of the local file is known (read after the file came), or gone with it.
    void durationChanged();

private:
    void setStatus(Status status);
    void reset();
    /// Takes @p url as the local file and tells it.
    void setLocalUrl(const QUrl& url);

    QUrl m_source;
    QUrl m_localUrl;
    Status m_status = Null;
    qint64 m_duration = 0;
    QPointer<MediaFetch> m_fetch;
    std::unique_ptr<QTemporaryFile> m_file;
};
