/*
 * Gives each tree row at least 32 pixels of height and, where the model offers a colour, a small
 * painted swatch as its icon.
 */
#include "CalendarWidget/CalendarItemDelegate.h"

#include "Calendar/Models/CalendarItemModel.h"

#include <QPainter>
#include <QPixmap>

CalendarItemDelegate::CalendarItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize CalendarItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 32));
    return size;
}

void CalendarItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant colour = index.data(CalendarItemModel::ColorRole);
    if (!colour.isValid()) {
        return;
    }
    const int side = 12;
    QPixmap swatch(side, side);
    swatch.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into the icon; a pixmap must not
        // be copied while it is painted on.
        QPainter painter(&swatch);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour.value<QColor>());
        painter.drawRoundedRect(QRectF(0, 0, side, side), 3, 3);
    }
    option->icon = QIcon(swatch);
    option->decorationSize = QSize(side, side);
    // Without this flag the style leaves the icon out.
    option->features |= QStyleOptionViewItem::HasDecoration;
}
