#pragma once

// The QML item "AudioPlayer" (module "Kestrune.Multimedia" 1.0) of the voice and audio rows.
// Many exist at once; they share AudioPlayerHelper's player when one is set at construction,
// and each shows that player's state only while the player holds the item's own source (the
// others look stopped at 0). Without a shared player an item makes its own player, the first
// time it needs one. GUI thread only.

#include <QMediaPlayer>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>

class QuickAudioPlayer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QMediaPlayer::State playbackState READ playbackState NOTIFY playbackStateChanged)
    Q_PROPERTY(QMediaPlayer::MediaStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(qlonglong position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(qlonglong duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString error READ errorString NOTIFY error)

public:
    explicit QuickAudioPlayer(QQuickItem* parent = nullptr);
    ~QuickAudioPlayer() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& url);
    QMediaPlayer::State playbackState() const;
    QMediaPlayer::MediaStatus status() const;
    qlonglong position() const;
    /// Moves the player only while it holds this item's source.
    void setPosition(qlonglong position);
    qlonglong duration() const;
    /// The linear volume 0..1 of the player (what the logarithmic value written became).
    double volume() const;
    /// @p volume on the logarithmic scale 0..1.
    void setVolume(double volume);
    QString errorString() const;

    /// Whether the player's current media is this item's source.
    bool holdsSource() const;

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void sourceChanged(QUrl source);
    void playbackStateChanged(QMediaPlayer::State state);
    void statusChanged(QMediaPlayer::MediaStatus status);
    void positionChanged(qlonglong position);
    void durationChanged(qlonglong duration);
    void volumeChanged(int volume);
    void error(QMediaPlayer::Error error);

private:
    QMediaPlayer* player() const;
    void makeConnections();
    void clearConnections();

    QUrl m_source;
    QPointer<QMediaPlayer> m_shared;
    mutable QMediaPlayer* m_own = nullptr;
    QList<QMetaObject::Connection> m_ownConnections;
};
