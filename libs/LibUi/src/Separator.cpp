/*
 * Draws a line between widgets, horizontal or vertical, in the palette's line colour taken at
 * construction. A thick separator is the same line with 8 empty pixels on both sides.
 */
#include "LibUi/Separator.h"

#include "LibUi/ColorPalette.h"

#include <QtGui/QPainter>

namespace LibUi {

namespace {

constexpr int ThickMargin = 8;

} // namespace

Separator::Separator(QWidget* parent)
    : Separator(Thickness::Thick, Orientation::Horizontal, parent)
{
}

Separator::Separator(Thickness thickness, QWidget* parent)
    : Separator(thickness, Orientation::Horizontal, parent)
{
}

Separator::Separator(Thickness thickness, Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_thickness(thickness)
    , m_orientation(orientation)
    , m_color(GetPalette().fgLine)
{
}

Separator::~Separator() = default;

QSize Separator::sizeHint() const
{
    return minimumSizeHint();
}

QSize Separator::minimumSizeHint() const
{
    switch (m_thickness) {
    case Thickness::Thin:
        // Only the thickness is asked for; the length of 0 leaves the extent along the line to the
        // layout.
        return isHorizontal() ? QSize(0, 1) : QSize(1, 0);
    case Thickness::Thick:
        return isHorizontal() ? QSize(0, 1 + 2 * ThickMargin) : QSize(1 + 2 * ThickMargin, 0);
    }
    return QSize(-1, -1);
}

void Separator::paintEvent(QPaintEvent*)
{
    QRect line = rect();
    const QMargins margins = contentsMargins();
    // At the hinted 17 pixels, taking off 8 on each side leaves a line of 1; a larger widget gets
    // a thicker line.
    if (m_thickness == Thickness::Thick) {
        if (isHorizontal())
            line.adjust(0, ThickMargin, 0, -ThickMargin);
        else
            line.adjust(ThickMargin, 0, -ThickMargin, 0);
    }
    // The contents margins only shorten the ends.
    if (isHorizontal())
        line.adjust(margins.left(), 0, -margins.right(), 0);
    else
        line.adjust(0, margins.top(), 0, -margins.bottom());
    QPainter painter(this);
    painter.fillRect(line, m_color);
}

} // namespace LibUi
