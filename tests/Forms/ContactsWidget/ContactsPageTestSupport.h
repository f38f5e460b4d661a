#pragma once

// What the contacts page's tests share: rows of the page's list and folders of its tree by name.

#include "Forms/ContactsWidget/ContactsWidget.h"

#include "Types/Contacts/Peer.h"

#include <QtCore/QAbstractItemModel>
#include <QtWidgets/QListView>
#include <QtWidgets/QTreeView>

namespace ContactsPageSupport {

/// The name of a row; a row whose page has not come yet shows as "?" (asking loads it).
inline QString nameOf(const QModelIndex& index)
{
    const auto peer = index.data(Qt::UserRole + 2).value<QSharedPointer<Peer>>();
    return peer ? peer->getDisplayOrPeerName() : QStringLiteral("?");
}

/// The list's row named @p name; invalid when it is not (yet) there.
inline QModelIndex rowOf(ContactsWidget& page, const QString& name)
{
    const QAbstractItemModel* model = page.contactList()->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        if (nameOf(model->index(row, 0)) == name)
            return model->index(row, 0);
    return {};
}

/// The folder named @p name anywhere in @p tree.
inline QModelIndex folderIndex(const QTreeView* tree, const QString& name, const QModelIndex& parent = QModelIndex())
{
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
        if (const QModelIndex inner = folderIndex(tree, name, index); inner.isValid())
            return inner;
    }
    return {};
}

} // namespace ContactsPageSupport
