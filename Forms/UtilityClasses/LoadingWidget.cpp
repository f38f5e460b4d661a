/*
 * Plays an animation in a label; the show and hide events start and stop it, and setSize() keeps
 * label and movie at one size.
 */
#include "LoadingWidget.h"

#include <QtGui/QMovie>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

LoadingWidget::LoadingWidget(QWidget* parent)
    : QWidget(parent)
    , m_movie(new QMovie(QStringLiteral(":/Resources/Images/Animations/animation_loading.gif"), QByteArray(), this))
    , m_label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    // The movie is not started here; showEvent() does that.
    m_label->setMovie(m_movie);
    setSize(32);
}

void LoadingWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_movie->start();
}

void LoadingWidget::hideEvent(QHideEvent* event)
{
    // A hidden indicator draws nothing: its frames would only wake the program up.
    m_movie->stop();
    QWidget::hideEvent(event);
}

void LoadingWidget::setSize(int size)
{
    m_label->setFixedSize(size, size);
    // A QLabel does not scale a movie's frames to its own size, so the movie has to be given the
    // label's size.
    m_movie->setScaledSize(m_label->size());
}
