/*
 * Draws a frame's border as separate one-pixel lines by standing in as the frame's style. Both
 * constructors install the object on the frame, and drawPrimitive then reads the sides, line style
 * and enabled flag at each paint.
 */
#include "Forms/UtilityClasses/FrameBorderStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStyleOption>

FrameBorderStyle::FrameBorderStyle(const QColor& color, QFrame& frame)
    : QProxyStyle(nullptr)
    , m_color(color)
{
    // StyledPanel makes QFrame leave its border to the style, which is what brings the painting to
    // drawPrimitive.
    frame.setFrameShape(QFrame::StyledPanel);
    frame.setLineWidth(1);
    frame.setStyle(this);
}

FrameBorderStyle::FrameBorderStyle(const Config& config, QFrame& frame)
    : FrameBorderStyle(config.color, frame)
{
    m_sides = config.sides;
    m_lineStyle = config.lineStyle;
}

// The element is ignored, so whatever primitive is requested becomes the border lines, and nothing
// at all when disabled.
void FrameBorderStyle::drawPrimitive(
    PrimitiveElement, const QStyleOption* option, QPainter* painter, const QWidget*) const
{
    if (!m_enabled || !option || !painter)
        return;
    QPen pen(m_color, 1, m_lineStyle == Dashed ? Qt::CustomDashLine : Qt::SolidLine);
    if (m_lineStyle == Dashed)
        pen.setDashPattern({ 3, 3 });
    painter->save();
    painter->setPen(pen);
    const QRect r = option->rect;
    if (m_sides & Left)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (m_sides & Top)
        painter->drawLine(r.topLeft(), r.topRight());
    if (m_sides & Right)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (m_sides & Bottom)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}
