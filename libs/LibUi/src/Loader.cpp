/*
 * Draws an endlessly turning ring: a full track circle with a fading 270 degree arc on top. A
 * looping animation writes m_angle and asks for a repaint, and paintEvent() derives its geometry
 * from the current size and that angle. Showing the widget restarts the animation and hiding it
 * stops it.
 */
#include "LibUi/Loader.h"

#include "LibUi/ColorPalette.h"

#include <LibAssertion/Assert.h>
#include <QtGui/QConicalGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>

namespace LibUi {

Loader::Loader(QWidget* parent)
    : QWidget(parent)
    , m_trackColor(GetPalette().fgLine)
    , m_arcColor(GetPalette().accent)
    , m_fadeColor(0, 0, 0, 0)
{
    setObjectName(QStringLiteral("LibUi::Loader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Qt counts angles counter-clockwise, so running from 360 down to 0 turns the arc clockwise.
    m_animation.setStartValue(360);
    m_animation.setEndValue(0);
    m_animation.setDuration(1200);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toInt();
        update();
    });
    m_animation.start();
}

Loader::Loader(SizePreset preset, QWidget* parent)
    : Loader(parent)
{
    setSizePreset(preset);
}

Loader::~Loader() = default;

void Loader::setSizePreset(SizePreset preset)
{
    // Stays 0 for a value outside the enumeration, which then asserts and keeps the present size.
    int side = 0;
    switch (preset) {
    case SizePreset::Size16:
        side = 16;
        break;
    case SizePreset::Size20:
        side = 20;
        break;
    case SizePreset::Size32:
        side = 32;
        break;
    case SizePreset::Size44:
        side = 44;
        break;
    case SizePreset::Size52:
        side = 52;
        break;
    case SizePreset::Size64:
        side = 64;
        break;
    }
    if (side == 0) {
        LIB_ASSERT_NOT_REACHED("Assert not reached!");
        return;
    }
    setFixedSize(side, side);
}

bool Loader::isSpinning() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

QSize Loader::sizeHint() const
{
    return QSize(width(), width());
}

QSize Loader::minimumSizeHint() const
{
    return QSize(16, 16);
}

bool Loader::hasHeightForWidth() const
{
    return true;
}

int Loader::heightForWidth(int width) const
{
    return width;
}

void Loader::showEvent(QShowEvent* event)
{
    // start() does nothing on a running animation, so stopping first makes each showing begin at
    // 360.
    m_animation.stop();
    m_animation.start();
    QWidget::showEvent(event);
}

void Loader::hideEvent(QHideEvent* event)
{
    m_animation.stop();
    QWidget::hideEvent(event);
}

void Loader::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    // Half the pen is kept free on each side so the stroke stays inside: height 44 gives pen 7,
    // half 4 and a 36 pixel circle.
    const int pen = static_cast<int>(std::ceil(0.15 * h));
    const int half = static_cast<int>(std::ceil(pen / 2.0));
    const QRect circle(half, half, w - 2 * half, h - 2 * half);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_trackColor, pen, Qt::SolidLine));
    painter.drawEllipse(circle);

    QPainterPath arc;
    arc.arcMoveTo(circle, m_angle);
    arc.arcTo(circle, m_angle, 270);

    // The arc begins 27.5 degrees into the gradient, so its round cap stays clear of the jump from
    // faded back to solid at 0. The color is solid for the first 44.5 degrees of the arc (0.2 *
    // 360 - 27.5) and gone after 260.5.
    QConicalGradient gradient(QPointF((w - 1) / 2 + 1, (h - 1) / 2 + 1), m_angle - 27.5);
    gradient.setColorAt(0.2, m_arcColor);
    gradient.setColorAt(0.8, m_fadeColor);
    painter.setPen(QPen(QBrush(gradient), pen, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
}

} // namespace LibUi
