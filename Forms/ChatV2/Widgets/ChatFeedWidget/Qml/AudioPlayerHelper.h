#pragma once

// The media player that every voice and audio row of the feeds shares, so that starting one
// recording stops the one that was playing. The holder does not own the player: the pane that
// sets it does. Until one is set, each row plays on a player of its own.

class QMediaPlayer;

class AudioPlayerHelper
{
public:
    /// The shared player; null until one is set.
    static QMediaPlayer* Player();
    /// Replaces the shared player (null clears it). A destroyed player is forgotten by itself.
    static void SetPlayer(QMediaPlayer* player);
};
