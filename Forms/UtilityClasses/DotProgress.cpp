/*
 * Draws small looping progress indicators: dots on a circle, dots in a row, a group of bars, and a
 * single blinking dot. For the first three, a helper object runs a property animation that keeps
 * writing currentValue on the widget; each write schedules a repaint, and the subclass's
 * paintEvent() highlights the shape with that index. The animation follows the window, running
 * while it is active and stopping when it is deactivated. DotBlinking stands apart, with its own
 * animation that varies the opacity of its colour.
 */
#include "Forms/UtilityClasses/DotProgress.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <cmath>

DotProgressInternalPrivate::DotProgressInternalPrivate(DotProgressBase* owner)
    : m_owner(owner)
{
    reset();
}

// Runs while the owner's QWidget part still exists. Deleting the animation here removes it from
// the owner's children, so it is not deleted a second time.
DotProgressInternalPrivate::~DotProgressInternalPrivate()
{
    delete m_animation;
}

// Builds a new, stopped animation for the present count and step time; the caller has to start it.
// Interpolating whole numbers linearly from 0 to the count gives each index an equal share: with 5
// steps of 200 ms a loop takes 1000 ms, and at 450 ms the value is 2.25, cut to 2.
void DotProgressInternalPrivate::reset()
{
    if (m_animation) {
        // Stopped at once, so the old animation does not write currentValue beside the new one
        // before its deferred deletion.
        m_animation->stop();
        m_animation->deleteLater();
    }
    m_animation = new QPropertyAnimation(m_owner, QByteArrayLiteral("currentValue"), m_owner);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setStartValue(0);
    m_animation->setEndValue(int(m_count));
    m_animation->setDuration(int(m_count * m_duration));
    m_animation->setLoopCount(-1);
}

// Replaces the animation object, so a pointer obtained earlier from animation() must not be used
// after this.
void DotProgressInternalPrivate::setCount(unsigned count)
{
    m_count = count;
    reset();
    startAnimation();
}

// The time is per step, not per loop, and the running animation is adjusted in place.
void DotProgressInternalPrivate::setDuration(unsigned milliseconds)
{
    m_duration = milliseconds;
    m_animation->setDuration(int(m_duration * m_count));
}

void DotProgressInternalPrivate::startAnimation()
{
    // KeepWhenStopped leaves the object alive after stopAnimation(), so it can be started again.
    // Starting one that already runs has no effect.
    m_animation->start(QAbstractAnimation::KeepWhenStopped);
}

void DotProgressInternalPrivate::stopAnimation()
{
    m_animation->stop();
}

DotProgressBase::DotProgressBase(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<DotProgressInternalPrivate>(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->startAnimation();
}

DotProgressBase::~DotProgressBase() = default;

void DotProgressBase::setActiveColor(const QColor& color)
{
    m_activeColor = color;
    update();
}

void DotProgressBase::setInactiveColor(const QColor& color)
{
    m_inactiveColor = color;
    update();
}

void DotProgressBase::setDiameter(int diameter)
{
    m_diameter = diameter;
    update();
}

void DotProgressBase::setCurrentValue(int value)
{
    m_currentValue = value;
    update();
}

int DotProgressBase::maximumValue() const
{
    return int(d->count());
}

void DotProgressBase::setMaximumValue(int count)
{
    // A negative count becomes 0, since the cast to unsigned would turn it into a huge number.
    d->setCount(unsigned(qMax(0, count)));
    d->startAnimation();
    update();
}

void DotProgressBase::setDuration(unsigned milliseconds)
{
    d->setDuration(milliseconds);
}

QPropertyAnimation* DotProgressBase::animation() const
{
    return d->animation();
}

bool DotProgressBase::event(QEvent* event)
{
    // Coming back from a stop begins the cycle at 0 again. The event is still passed on to QWidget
    // in either case.
    if (event->type() == QEvent::WindowActivate)
        d->startAnimation();
    else if (event->type() == QEvent::WindowDeactivate)
        d->stopAnimation();
    return QWidget::event(event);
}

void DotProgressBase::hideEvent(QHideEvent*)
{
}

void DotProgressBase::paintEvent(QPaintEvent*)
{
}

namespace {

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
}

} // namespace

DotProgressCircular::DotProgressCircular(QWidget* parent)
    : DotProgressBase(parent)
{
}

QSize DotProgressCircular::sizeHint() const
{
    // The dots' top-left corners range from 0 to twice the radius, and the last dot needs its own
    // width: radius 10 and diameter 4 give 24.
    const int side = int(2 * m_radius) + diameter();
    return { side, side };
}

QSize DotProgressCircular::minimumSizeHint() const
{
    return sizeHint();
}

void DotProgressCircular::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    prepare(painter);
    const int count = maximumValue();
    const qreal r = m_radius;
    for (int i = 0; i < count; ++i) {
        // Dot 0 sits at the right, and as y grows downwards the dots proceed clockwise. Of 4 dots,
        // number 1 is at the bottom.
        const qreal angle = i * 2 * M_PI / count;
        painter.setBrush(i == currentValue() ? activeColor() : inactiveColor());
        painter.drawEllipse(QRectF(r + r * std::cos(angle), r + r * std::sin(angle), diameter(), diameter()));
    }
    event->accept();
}

DotProgressLinear::DotProgressLinear(QWidget* parent)
    : DotProgressBase(parent)
{
}

void DotProgressLinear::setSpacing(int spacing)
{
    m_spacing = spacing;
    update();
    repaint();
}

QSize DotProgressLinear::sizeHint() const
{
    const int count = maximumValue();
    // There is one gap fewer than dots: 5 dots of 4 pixels with a spacing of 3 need 20 + 12 = 32.
    return { count * diameter() + (count - 1) * m_spacing, diameter() };
}

QSize DotProgressLinear::minimumSizeHint() const
{
    return sizeHint();
}

void DotProgressLinear::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    prepare(painter);
    const int d = diameter();
    for (int i = 0; i < maximumValue(); ++i) {
        painter.setBrush(i == currentValue() ? activeColor() : inactiveColor());
        painter.drawEllipse(QRect(i * (m_spacing + d), height() / 2 - d / 4, d, d));
    }
}

DotProgressLine::DotProgressLine(QWidget* parent)
    : DotProgressBase(parent)
{
    // One step more than the six bars, so value 6 lights none and leaves a short pause. At 150 ms
    // a step the loop takes 1050 ms.
    setMaximumValue(7);
    setDuration(150);
    complieGeometry();
}

void DotProgressLine::setSpacing(int spacing)
{
    m_spacing = spacing;
    complieGeometry();
}

QSize DotProgressLine::sizeHint() const
{
    return { 16, 16 };
}

QSize DotProgressLine::minimumSizeHint() const
{
    return sizeHint();
}

void DotProgressLine::complieGeometry()
{
    static const qreal geometry[6][2] = { { 6, 4 }, { 3, 10 }, { 0, 16 }, { 4, 8 }, { 2, 12 }, { 7, 2 } };
    // Emptied first, because a change of spacing rebuilds the list. Each table row holds a bar's
    // top and height: the first bar runs from y 6 to 10.
    m_bars.clear();
    for (int i = 0; i < 6; ++i)
        m_bars.append(QRectF(i * (spacing() + 1.6), geometry[i][0], 1.6, geometry[i][1]));
}

void DotProgressLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    prepare(painter);
    const int current = currentValue();
    for (int i = 0; i < m_bars.size(); ++i) {
        // Lights the current bar and its direct neighbours: value 0 lights bars 0 and 1, value 3
        // lights 2 to 4.
        const bool active = current >= 0 && current <= 5 && qAbs(i - current) <= 1;
        painter.setBrush(active ? activeColor() : inactiveColor());
        painter.drawRect(m_bars.at(i));
    }
}

DotBlinking::DotBlinking(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QPropertyAnimation(this, QByteArrayLiteral("alpha"), this))
{
    m_color.setAlphaF(1.0);
    m_animation->setEasingCurve(m_easing);
    m_animation->setStartValue(1.0);
    // Opacity falls from 1.0 to 0.1 by the middle of the cycle and returns, so the loop restarts
    // without a jump.
    m_animation->setKeyValueAt(0.5, 0.1);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(2 * m_halfPeriod);
    m_animation->setLoopCount(-1);
    m_animation->start();
}

void DotBlinking::setColor(const QColor& color)
{
    m_color = color;
    update();
}

// The animation's target: every step arrives here and changes the opacity alone, keeping the
// colour set by setColor().
void DotBlinking::setAlpha(double alpha)
{
    m_color.setAlphaF(alpha);
    update();
}

void DotBlinking::setDiameter(int diameter)
{
    m_diameter = diameter;
    update();
}

// Takes the time of one fade, half the cycle: 500 gives a blink of 1000 ms.
void DotBlinking::setDuration(int milliseconds)
{
    m_halfPeriod = milliseconds;
    m_animation->setDuration(2 * milliseconds);
    update();
}

void DotBlinking::setEasingCurve(QEasingCurve::Type type)
{
    m_easing = type;
    m_animation->setEasingCurve(type);
    update();
}

QSize DotBlinking::sizeHint() const
{
    return { m_diameter, m_diameter };
}

void DotBlinking::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    prepare(painter);
    painter.setBrush(m_color);
    painter.drawEllipse(QRect(0, 0, m_diameter, m_diameter));
}
