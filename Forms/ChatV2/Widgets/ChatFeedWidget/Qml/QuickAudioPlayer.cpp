/*
 * Plays one audio source per QML item through a shared player or one of the item's own. play()
 * resumes the source if the player already holds it; otherwise it takes the player over, detaches
 * the items connected to the shared one, attaches this item and loads the source, which starts
 * once loaded. The player's signals are forwarded as the item's signals, while the state, status
 * and position getters first ask holdsSource().
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/QuickAudioPlayer.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/AudioPlayerHelper.h"

#include <QAudio>
#include <QMediaContent>
#include <QtMath>

#include <memory>

namespace {

/// The connections items made to the shared player; detaching one item detaches them all.
QList<QMetaObject::Connection>& sharedConnections()
{
    static QList<QMetaObject::Connection> list;
    return list;
}

// Gives about 62 position updates a second (1000 / 16), enough for a progress display to move
// smoothly.
constexpr int NotifyIntervalMs = 16;

} // namespace

QuickAudioPlayer::QuickAudioPlayer(QQuickItem* parent)
    : QQuickItem(parent)
    , m_shared(AudioPlayerHelper::Player())
{
    if (m_shared) {
        m_shared->setNotifyInterval(NotifyIntervalMs);
    }
}

QuickAudioPlayer::~QuickAudioPlayer()
{
    // Only connections to the item's own player are listed here. Those to the shared player end
    // with this object as their receiver, and their handles left in sharedConnections() are
    // harmless to disconnect later.
    for (const auto& connection : qAsConst(m_ownConnections)) {
        disconnect(connection);
    }
}

QMediaPlayer* QuickAudioPlayer::player() const
{
    // The guarded pointer turns null if the shared player is destroyed, and the item then falls
    // back to a player of its own.
    if (m_shared) {
        return m_shared.data();
    }
    if (!m_own) {
        // Made on first use: an item that never plays costs no media back end.
        m_own = new QMediaPlayer(const_cast<QuickAudioPlayer*>(this));
        m_own->setNotifyInterval(NotifyIntervalMs);
    }
    return m_own;
}

bool QuickAudioPlayer::holdsSource() const
{
    // An empty source must not match, because a player without media has an empty URL too.
    if (m_source.isEmpty()) {
        return false;
    }
    // Tested before player() is called, since that would create a player just to answer a
    // question.
    if (!m_shared && !m_own) {
        return false;
    }
    return player()->media().request().url() == m_source;
}

void QuickAudioPlayer::setSource(const QUrl& url)
{
    if (url == m_source) {
        return;
    }
    m_source = url;
    Q_EMIT sourceChanged(m_source);
    // The player may already be on this URL, for instance when a row is built again during
    // playback; the item then joins in at once. Otherwise nothing is loaded until play().
    if (holdsSource()) {
        makeConnections();
    }
}

QMediaPlayer::State QuickAudioPlayer::playbackState() const
{
    return holdsSource() ? player()->state() : QMediaPlayer::StoppedState;
}

QMediaPlayer::MediaStatus QuickAudioPlayer::status() const
{
    return holdsSource() ? player()->mediaStatus() : QMediaPlayer::NoMedia;
}

qlonglong QuickAudioPlayer::position() const
{
    return holdsSource() ? player()->position() : 0;
}

void QuickAudioPlayer::setPosition(qlonglong position)
{
    if (holdsSource()) {
        player()->setPosition(position);
    }
}

qlonglong QuickAudioPlayer::duration() const
{
    if (!m_shared && !m_own) {
        return 0;
    }
    return player()->duration();
}

double QuickAudioPlayer::volume() const
{
    // 1.0 matches the full volume a new QMediaPlayer starts with.
    if (!m_shared && !m_own) {
        return 1.0;
    }
    return player()->volume() / 100.0;
}

void QuickAudioPlayer::setVolume(double volume)
{
    // Converts the slider's scale to the player's 0 to 100: 0.5 becomes about 0.15 and is stored
    // as 15, so volume() then reads 0.15.
    const qreal linear
        = QAudio::convertVolume(qBound(0.0, volume, 1.0), QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale);
    player()->setVolume(qRound(linear * 100));
}

QString QuickAudioPlayer::errorString() const
{
    if (!m_shared && !m_own) {
        return {};
    }
    return player()->errorString();
}

void QuickAudioPlayer::makeConnections()
{
    QMediaPlayer* media = player();
    // Old connections to the own player go first, or a second call would deliver every signal
    // twice. For the shared player, play() calls clearConnections() beforehand.
    if (!m_shared) {
        for (const auto& connection : qAsConst(m_ownConnections)) {
            disconnect(connection);
        }
        m_ownConnections.clear();
    }
    QList<QMetaObject::Connection> made {
        connect(media, &QMediaPlayer::stateChanged, this, &QuickAudioPlayer::playbackStateChanged),
        connect(media, &QMediaPlayer::mediaStatusChanged, this, &QuickAudioPlayer::statusChanged),
        connect(media, &QMediaPlayer::durationChanged, this, &QuickAudioPlayer::durationChanged),
        connect(media, &QMediaPlayer::positionChanged, this, &QuickAudioPlayer::positionChanged),
        connect(media, &QMediaPlayer::volumeChanged, this, &QuickAudioPlayer::volumeChanged),
        connect(media, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, &QuickAudioPlayer::error),
    };
    if (m_shared) {
        sharedConnections() += made;
    } else {
        m_ownConnections += made;
    }
    // A player that is already running sends no change signal for its present values, so they are
    // announced here to make bindings read them again.
    Q_EMIT playbackStateChanged(media->state());
    Q_EMIT statusChanged(media->mediaStatus());
    Q_EMIT durationChanged(media->duration());
    Q_EMIT positionChanged(media->position());
    Q_EMIT volumeChanged(media->volume());
}

void QuickAudioPlayer::clearConnections()
{
    if (!m_shared) {
        return;
    }
    for (const auto& connection : qAsConst(sharedConnections())) {
        disconnect(connection);
    }
    sharedConnections().clear();
}

void QuickAudioPlayer::play()
{
    QMediaPlayer* media = player();
    if (holdsSource()) {
        media->play();
        return;
    }
    // Stopping and rewinding come before clearConnections(), while the item that was playing is
    // still connected and can show the stop.
    media->stop();
    media->setPosition(0);
    clearConnections();
    makeConnections();
    media->setMedia(QMediaContent());
    // The handle is shared with the lambda so that it can disconnect itself. It must fire once
    // only: a later return to LoadedMedia would otherwise start playback again. The player is the
    // context object, so the start does not depend on this item staying alive.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(media, &QMediaPlayer::mediaStatusChanged, media, [media, once](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia) {
            disconnect(*once);
            media->play();
        } else if (status == QMediaPlayer::InvalidMedia) {
            disconnect(*once);
        }
    });
    // Loading is asynchronous, which is why play() is called from the handler above and not here.
    media->setMedia(m_source);
}

void QuickAudioPlayer::pause()
{
    player()->pause();
}

void QuickAudioPlayer::stop()
{
    player()->stop();
}
