/*
 * Draws a menu section title: the action's text in a medium 14-pixel font, left-aligned.
 */
#include "LibUi/SectionItem.h"

#include "LibUi/ColorPalette.h"
#include "LibUi/Font.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>

namespace LibUi {

namespace {

QFont sectionFont()
{
    return Font().setWeight(QFont::Medium).setPixelSize(14);
}

} // namespace

SectionItem::SectionItem(QAction& action)
    : AbstractMenuItem(action)
    , m_color(GetPalette().txtMain)
{
}

QSize SectionItem::sizeHint() const
{
    // The 32 extra pixels are the 16 that paint() leaves free on each side.
    return QSize(QFontMetrics(sectionFont()).horizontalAdvance(action().text()) + 32, 32);
}

void SectionItem::paint(QPainter& painter, QRect rect, const Options&)
{
    // Centres a box 20 high: a row from 0 to 31 gives (31 - 19) / 2 = 6, so the box covers 6 to
    // 25.
    const int top = rect.top() + (rect.bottom() - rect.top() - 19) / 2;
    const QRect box(rect.left() + 16, top, rect.width() - 32, 20);
    painter.setFont(sectionFont());
    painter.setPen(m_color);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, action().text());
}

bool SectionItem::isSection() const
{
    return true;
}

} // namespace LibUi
