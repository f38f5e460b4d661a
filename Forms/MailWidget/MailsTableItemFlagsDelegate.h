#pragma once

#include <QtWidgets/QStyledItemDelegate>

/// Draws the icon columns of the message table (unread, favourite, priority,
/// attachments): one 16-pixel glyph centred in the cell and the row separator.
class MailsTableItemFlagsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MailsTableItemFlagsDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Always 16 x 16.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
