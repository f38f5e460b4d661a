#include "CallsGui/Window/CallSoundPlayer.h"

#include "CallsGui/Window/CallsLook.h"

#include <QDebug>
#include <QSoundEffect>
#include <QUrl>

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
    m_current = new QSoundEffect;
    m_currentFile = filePath;
    m_current->setVolume(DefaultVolume);
    // A resource needs the qrc scheme: a local-file URL of ":/..." names no file.
    m_current->setSource(filePath.startsWith(QLatin1String(":/")) ? QUrl(QLatin1String("qrc") + filePath)
                                                                  : QUrl::fromLocalFile(filePath));
    m_current->setLoopCount(loops < 0 ? int(QSoundEffect::Infinite) : loops);
    m_current->play();
}

void CallSoundPlayer::playIncomingSound()
{
    playFile(QStringLiteral(":/Resources/Sounds/call_incoming.wav"), QSoundEffect::Infinite);
}

void CallSoundPlayer::playOutgoingSound()
{
    playFile(QStringLiteral(":/Resources/Sounds/calL_outgoing.wav"), QSoundEffect::Infinite);
}

void CallSoundPlayer::playBusySound()
{
    playFile(QStringLiteral(":/Resources/Sounds/call_busy.wav"), 1);
}

void CallSoundPlayer::stopPlaying()
{
    if (!m_current)
        return;
    m_current->stop();
    delete m_current;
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
