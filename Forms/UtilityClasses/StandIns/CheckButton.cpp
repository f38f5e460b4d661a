/*
 * Paints a menu-like row by hand: the style supplies the panel, then the text goes at the left and
 * a mark at the right edge while the button is checked.
 */
#include "UtilityClasses/StandIns/CheckButton.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>

void CheckButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    const int glyphSize = 16;
    const QRect area = rect().adjusted(12, 0, -12, 0);
    const QColor color = palette().color(QPalette::ButtonText);
    painter.setPen(color);
    painter.drawText(area.adjusted(0, 0, -glyphSize, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (isChecked()) {
        // Centres the mark vertically: in a row 28 high it starts at (28 - 16) / 2 = 6.
        const QRect box(area.right() - glyphSize, area.top() + (area.height() - glyphSize) / 2, glyphSize, glyphSize);
        LibFontAwesome::Paint(painter, color, box, LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF00C), glyphSize);
    }
}
