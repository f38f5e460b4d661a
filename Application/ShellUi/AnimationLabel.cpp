/*
 * Ties a looping picture to a label: showing starts the movie, hiding stops it, and a resize
 * rescales it.
 */
#include "Application/ShellUi/AnimationLabel.h"

#include <QtGui/QMovie>
#include <QtGui/QResizeEvent>

AnimationLabel::AnimationLabel(QWidget* parent, Qt::WindowFlags flags)
    : AnimationLabel(QString(), parent, flags)
{
}

AnimationLabel::AnimationLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
    , m_movie(new QMovie(QStringLiteral(":/Resources/Images/Animations/animation_loading.gif"), QByteArray(), this))
{
    m_movie->setScaledSize(size());
    setMovie(m_movie);
}

AnimationLabel::~AnimationLabel()
{
    // The movie is a child of the label and is deleted later, by the QObject base, so it is still
    // valid here.
    m_movie->stop();
}

void AnimationLabel::setVisible(bool visible)
{
    if (visible) {
        // The size may have changed since the last time, so it is set before the first frame
        // plays.
        m_movie->setScaledSize(size());
        m_movie->start();
    } else {
        m_movie->stop();
    }
    QLabel::setVisible(visible);
}

void AnimationLabel::resizeEvent(QResizeEvent* event)
{
    m_movie->setScaledSize(event->size());
    QLabel::resizeEvent(event);
}
