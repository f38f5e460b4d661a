/*
 * Keeps the shared player in one function-local static guarded pointer, which the getter reads and
 * the setter overwrites.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/AudioPlayerHelper.h"

#include <QMediaPlayer>
#include <QPointer>

namespace {

QPointer<QMediaPlayer>& shared()
{
    static QPointer<QMediaPlayer> player;
    return player;
}

} // namespace

QMediaPlayer* AudioPlayerHelper::Player()
{
    return shared().data();
}

void AudioPlayerHelper::SetPlayer(QMediaPlayer* player)
{
    shared() = player;
}
