#pragma once

// Stand-in of the storage views' row painter until the file storage page provides it: column 0
// drawn as a folder or file icon with the entry's name.

#include <QtWidgets/QStyledItemDelegate>

class DirItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DirItemDelegate(QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
