#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

/// Plays the signalling sounds of calls, one at a time: the ring of an incoming call, the
/// ring-back of an outgoing one and the busy tone. GUI thread only.
///
/// The sounds themselves are loaded once for the process and shared by every player: Qt's
/// sound effect, deleted while any sound of the process is still loading, waits for the
/// loader without limit, so a window that went during a load never ended (nor did the
/// program's quit). A player's end deletes no sound; the shared ones are let go when the
/// application ends, and only when none is loading then. Two players that play the same
/// sound at once play it as one.
class CallSoundPlayer : public QObject
{
    Q_OBJECT

public:
    static constexpr double DefaultVolume = double(0.8f);

    explicit CallSoundPlayer(QObject* parent = nullptr);
    ~CallSoundPlayer() override;

    /// Plays @p filePath (a resource path ":/..." or a local file); a negative @p loops loops
    /// endlessly. The sound playing so far stops first.
    void playFile(const QString& filePath, int loops);
    /// Loads the three call sounds ahead (decoded once, each with its stream to the sound
    /// server), so that a ring starts at once rather than after its file was read.
    void prepare();
    void playIncomingSound();
    void playOutgoingSound();
    void playBusySound();

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setVolume(double volume);
    double volume() const;

    /// The sound now current (null when none), for inspection.
    QSoundEffect* currentEffect() const { return m_current; }
    QString currentFile() const { return m_currentFile; }

public Q_SLOTS:
    void stopPlaying();

private:
    QSoundEffect* m_current = nullptr; ///< one of the shared sounds, not owned
    QString m_currentFile;
    bool m_enabled = true;
};
