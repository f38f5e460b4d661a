#pragma once

// The row painter of the storage views (the storage page's tree and table, the folder pickers,
// the composer's storage picker): the name column as a folder-row (icon, name, a mark for a
// pending change), the other columns as small secondary text.

#include "Forms/UtilityClasses/FolderRows/FolderDelegate.h"

#include <QtWidgets/QStyledItemDelegate>

class DirItemDelegate : public QStyledItemDelegate, private FolderPaintingPrimitives
{
    Q_OBJECT

public:
    explicit DirItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Rows are 32 pixels high; widths come from the view's header.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintName(QPainter& painter, QRect rect, const QModelIndex& index, bool selected) const;
};
