#pragma once

// One tile of the storage page's tile view: a large type icon over the elided name.

#include <QtWidgets/QStyledItemDelegate>

class TileDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Every tile is 156 by 96 pixels.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
