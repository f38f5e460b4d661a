/*
 * A press that hits no enabled item is consumed before QTreeView sees it: the selection goes,
 * while the current index stays as it was.
 */
#include "Forms/UtilityClasses/QTreeViewExt.h"

#include <QtGui/QMouseEvent>

QTreeViewExt::QTreeViewExt(QWidget* parent)
    : QTreeView(parent)
{
}

void QTreeViewExt::mousePressEvent(QMouseEvent* event)
{
    if (m_deselectable) {
        const QModelIndex index = indexAt(event->localPos().toPoint());
        if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled)) {
            clearSelection();
            Q_EMIT clicked(QModelIndex());
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}
