/*
 * Draws a menu separator: a one-pixel line in the middle of a row 17 high, with 8 pixels above and
 * below.
 */
#include "LibUi/SeparatorItem.h"

#include "LibUi/ColorPalette.h"

#include <QtGui/QPainter>

namespace LibUi {

SeparatorItem::SeparatorItem(QAction& action)
    : AbstractMenuItem(action)
    , m_color(GetPalette().fgLine)
{
}

QSize SeparatorItem::sizeHint() const
{
    return QSize(0, 17);
}

void SeparatorItem::paint(QPainter& painter, QRect rect, const Options&)
{
    // Without antialiasing the line keeps to one pixel row instead of being blurred over two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(m_color);
    painter.drawLine(rect.left(), rect.top() + 8, rect.width(), rect.top() + 8);
}

bool SeparatorItem::isSeparator() const
{
    return true;
}

} // namespace LibUi
