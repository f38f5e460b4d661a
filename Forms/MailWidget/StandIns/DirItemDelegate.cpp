/*
 * Adds a folder or file icon to rows whose model supplies a storage item; other rows keep the base
 * delegate's look.
 */
#include "MailWidget/StandIns/DirItemDelegate.h"

#include "Storage/StorageFileDirItem.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

DirItemDelegate::DirItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void DirItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // Runs first because it fills the option from the model and could replace an icon set earlier.
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* item = index.data(Qt::UserRole + 1).value<StorageFileDirItem*>();
    if (!item) {
        return;
    }
    QStyle* style = option->widget ? option->widget->style() : QApplication::style();
    option->icon = style->standardIcon(item->isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    option->features |= QStyleOptionViewItem::HasDecoration;
}
