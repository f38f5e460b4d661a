/*
 * Keeps two selections equal across a proxy model, in both directions: a change on either side is
 * mapped through the proxy and replaces the other side's selection, in whole rows.
 */
#include "Forms/Tasks/TaskPageWidgets.h"

#include <QAbstractProxyModel>

namespace TasksUi {

LinkedItemSelectionModel::LinkedItemSelectionModel(
    QAbstractItemModel* model, QItemSelectionModel* linked, QAbstractProxyModel* proxy)
    : QItemSelectionModel(model)
    , m_linked(linked)
    , m_proxy(proxy)
{
    // m_syncing stops the echo: select() makes the other model emit selectionChanged, and mapping
    // that back would drop rows the proxy filters out.
    connect(this, &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncing || !m_linked || !m_proxy) {
            return;
        }
        m_syncing = true;
        m_linked->select(m_proxy->mapSelectionFromSource(selection()), ClearAndSelect | Rows);
        m_syncing = false;
    });
    connect(linked, &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncing || !m_linked || !m_proxy) {
            return;
        }
        m_syncing = true;
        select(m_proxy->mapSelectionToSource(m_linked->selection()), ClearAndSelect | Rows);
        m_syncing = false;
    });
}

} // namespace TasksUi
