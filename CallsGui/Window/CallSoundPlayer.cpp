#include "CallsGui/Window/CallSoundPlayer.h"

#include "CallsGui/Window/CallsLook.h"

#include <QDebug>
#include <QSoundEffect>
#include <QUrl>

namespace {

constexpr const char* IncomingSound = ":/Resources/Sounds/call_incoming.wav";
constexpr const char* OutgoingSound = ":/Resources/Sounds/calL_outgoing.wav";
constexpr const char* BusySound = ":/Resources/Sounds/call_busy.wav";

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

QSoundEffect* CallSoundPlayer::effectFor(const QString& filePath)
{
    // An effect made for each play read and decoded its file and opened its stream to the
    // sound server before it played: milliseconds, more on a busy machine, between an incoming
    // call's dialog and its ring. Each file keeps one effect; played again, it only starts.
    QSoundEffect*& effect = m_effects[filePath];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setVolume(DefaultVolume);
        // A resource needs the qrc scheme: a local-file URL of ":/..." names no file.
        effect->setSource(filePath.startsWith(QLatin1String(":/")) ? QUrl(QLatin1String("qrc") + filePath)
                                                                   : QUrl::fromLocalFile(filePath));
    }
    return effect;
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
