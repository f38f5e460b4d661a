#include "CallsGui/Window/CallSoundPlayer.h"

#include "CallsGui/Window/CallsLook.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>

namespace {

constexpr const char* IncomingSound = ":/Resources/Sounds/call_incoming.wav";
constexpr const char* OutgoingSound = ":/Resources/Sounds/calL_outgoing.wav";
constexpr const char* BusySound = ":/Resources/Sounds/call_busy.wav";

/// The process's sounds by file, each loaded once (see the class comment), on the GUI thread.
QHash<QString, QSoundEffect*>& sharedSounds()
{
    static QHash<QString, QSoundEffect*> sounds;
    return sounds;
}

/// Run as the application ends: the sounds go when none of them is loading; while one is,
/// they are left to the process's end, which waits for nothing.
void releaseSharedSounds()
{
    QHash<QString, QSoundEffect*>& sounds = sharedSounds();
    const bool loading = std::any_of(sounds.cbegin(), sounds.cend(),
        [](const QSoundEffect* effect) { return effect->status() == QSoundEffect::Loading; });
    if (loading) {
        qInfo() << "A call sound is still loading as the application ends; the sounds are left to the process's end";
    } else {
        qDeleteAll(sounds);
    }
    sounds.clear();
}

/// The shared sound of @p filePath, made on its first use.
QSoundEffect* effectFor(const QString& filePath)
{
    // An effect made for each play read and decoded its file and opened its stream to the
    // sound server before it played: milliseconds, more on a busy machine, between an incoming
    // call's dialog and its ring. Each file keeps one effect; played again, it only starts.
    QHash<QString, QSoundEffect*>& sounds = sharedSounds();
    QSoundEffect*& effect = sounds[filePath];
    if (!effect) {
        if (sounds.size() == 1)
            qAddPostRoutine(releaseSharedSounds);
        effect = new QSoundEffect;
        effect->setVolume(CallSoundPlayer::DefaultVolume);
        // A resource needs the qrc scheme: a local-file URL of ":/..." names no file.
        effect->setSource(filePath.startsWith(QLatin1String(":/")) ? QUrl(QLatin1String("qrc") + filePath)
                                                                   : QUrl::fromLocalFile(filePath));
    }
    return effect;
}

} // namespace

CallSoundPlayer::CallSoundPlayer(QObject* parent)
    : QObject(parent)
{
    CallsLook::initResources();
}

CallSoundPlayer::~CallSoundPlayer()
{
    stopPlaying();
}

void CallSoundPlayer::playFile(const QString& filePath, int loops)
{
    if (filePath.isEmpty()) {
        qWarning() << "Input argument '"
                   << "filePath"
                   << "' is empty!";
        return;
    }
    if (!m_enabled) {
        qInfo() << "Play sound by file path '" << filePath << "' is disabled!";
        return;
    }
    stopPlaying();
    m_current = effectFor(filePath);
    m_currentFile = filePath;
    m_current->setVolume(DefaultVolume);
    m_current->setLoopCount(loops < 0 ? int(QSoundEffect::Infinite) : loops);
    m_current->play();
}

void CallSoundPlayer::prepare()
{
    effectFor(QLatin1String(IncomingSound));
    effectFor(QLatin1String(OutgoingSound));
    effectFor(QLatin1String(BusySound));
}

void CallSoundPlayer::playIncomingSound()
{
    playFile(QLatin1String(IncomingSound), QSoundEffect::Infinite);
}

void CallSoundPlayer::playOutgoingSound()
{
    playFile(QLatin1String(OutgoingSound), QSoundEffect::Infinite);
}

void CallSoundPlayer::playBusySound()
{
    playFile(QLatin1String(BusySound), 1);
}

void CallSoundPlayer::stopPlaying()
{
    if (!m_current)
        return;
    m_current->stop();
    m_current = nullptr;
    m_currentFile.clear();
}

void CallSoundPlayer::setVolume(double volume)
{
    if (m_current)
        m_current->setVolume(volume);
}

double CallSoundPlayer::volume() const
{
    return m_current ? m_current->volume() : DefaultVolume;
}
