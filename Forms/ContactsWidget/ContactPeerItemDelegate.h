#pragma once

// Paints a row of the contact list: the contact's picture, its name and, below it, its
// address (a group: its member count).

#include <QtWidgets/QStyledItemDelegate>

class ContactPeerItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
