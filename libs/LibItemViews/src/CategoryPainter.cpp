/*
 * Supplies the default header look, a left-aligned title followed by a horizontal line, and the
 * default metrics. The view builds its cached positions from these metrics, so an override has to
 * return steady values between geometry resets.
 */
#include "LibItemViews/CategoryPainter.h"

#include "LibItemViews/CategoryRoles.h"

#include <QFontMetrics>
#include <QModelIndex>
#include <QPainter>
#include <QRect>

namespace LibItemViews {

CategoryPainter::~CategoryPainter() = default;

void CategoryPainter::paint(QPainter& painter, const QRect& rect, const QModelIndex& index)
{
    QRect textRect;
    textRect.setLeft(4);
    textRect.setTop(rect.top() + topOffset());
    textRect.setRight(rect.right());
    textRect.setBottom(textRect.top() + height() - 1);

    const QString text = index.data(CategoryRole).toString();
    const QFontMetrics metrics = painter.fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    const QString shown
        = textWidth > textRect.width() ? metrics.elidedText(text, Qt::ElideRight, textRect.width()) : text;
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);

    // Compares the full text width, so an elided title gets no line. With a rectangle from x 0 to
    // 199 and a text 50 wide, 146 pixels remain and the line runs from 62 to 187.
    if (textRect.width() - textWidth >= 4) {
        const int middle = (textRect.top() + textRect.bottom()) / 2;
        painter.drawLine(textWidth + 12, middle + 2, rect.right() - 12, middle + 2);
    }
}

int CategoryPainter::height() const
{
    return 20;
}

int CategoryPainter::topOffset() const
{
    return 0;
}

int CategoryPainter::bottomOffset() const
{
    return 0;
}

void CategoryPainter::paintBackgroundDebug(QPainter& painter, const QRect& rect) const
{
    // Later fills cover earlier ones, so this colour shows only where an offset leaves a gap.
    painter.fillRect(rect, QColor(QStringLiteral("coral")));
    painter.fillRect(rect.adjusted(0, topOffset(), 0, -bottomOffset()), QColor(QStringLiteral("darkgreen")));
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), height()), QColor(QStringLiteral("moccasin")));
}

} // namespace LibItemViews
