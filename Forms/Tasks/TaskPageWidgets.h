#pragma once

// The selection shared by the task page's list and table.
//
// Threads: the GUI thread.

#include <QItemSelectionModel>
#include <QPointer>

class QAbstractProxyModel;

namespace TasksUi {

/// A selection over a model that follows, and is followed by, the selection of a view that
/// shows that model through @p proxy.
class LinkedItemSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    LinkedItemSelectionModel(QAbstractItemModel* model, QItemSelectionModel* linked, QAbstractProxyModel* proxy);

private:
    QPointer<QItemSelectionModel> m_linked;
    QPointer<QAbstractProxyModel> m_proxy;
    bool m_syncing = false;
};

} // namespace TasksUi
