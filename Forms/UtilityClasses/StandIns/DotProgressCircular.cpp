/*
 * Shows a busy ring whose highlighted dot is driven by an endless animation. The animation writes
 * the current index and requests a repaint, and painting picks each dot's colour by comparing its
 * index with that value.
 */
#include "UtilityClasses/StandIns/DotProgressCircular.h"

#include <QtCore/QVariantAnimation>
#include <QtCore/QtMath>
#include <QtGui/QPainter>

DotProgressCircular::DotProgressCircular(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    restart();
}

void DotProgressCircular::setActiveColor(const QColor& color)
{
    m_active = color;
    update();
}

void DotProgressCircular::setInactiveColor(const QColor& color)
{
    m_inactive = color;
    update();
}

void DotProgressCircular::setDiameter(int diameter)
{
    m_diameter = diameter;
    update();
}

void DotProgressCircular::setMaximumValue(int count)
{
    // At least one dot, so that neither the animation's duration nor the divisor of the angle
    // becomes zero.
    m_count = qMax(1, count);
    restart();
    update();
}

void DotProgressCircular::restart()
{
    // The animation's range and duration depend on the count, so it is replaced whole; three dots
    // give a 750 ms round.
    delete m_animation;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0);
    m_animation->setEndValue(m_count);
    m_animation->setDuration(250 * m_count);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_current = value.toInt();
        update();
    });
    m_animation->start();
}

QSize DotProgressCircular::sizeHint() const
{
    const int side = int(2 * m_radius) + m_diameter;
    return QSize(side, side);
}

void DotProgressCircular::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal r = m_radius;
    for (int i = 0; i < m_count; ++i) {
        const qreal angle = i * 2 * M_PI / m_count;
        painter.setBrush(i == m_current ? m_active : m_inactive);
        // The rectangle's corner runs from 0 to 2r, so radius 8 and diameter 4 need the 20 pixels
        // of sizeHint().
        painter.drawEllipse(QRectF(r + r * qCos(angle), r + r * qSin(angle), m_diameter, m_diameter));
    }
}
