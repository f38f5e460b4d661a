/*
 * An event filter for the viewports of item views: it looks at the watched object's parent to find
 * the view. Tooltip events are answered from the item's ToolTipRole. In table views it also lets a
 * drag that begins below the last row select rows from the bottom upwards, with m_tableDrag
 * marking such a drag between press and release.
 */
#include "Forms/UtilityClasses/QToolTipper.h"

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolTip>

QToolTipper::QToolTipper(QObject* parent)
    : QObject(parent)
{
}

bool QToolTipper::eventFilter(QObject* object, QEvent* event)
{
    QObject* parent = object->parent();
    if (event->type() == QEvent::ToolTip) {
        auto* view = qobject_cast<QAbstractItemView*>(parent);
        if (!view)
            return QObject::eventFilter(object, event);
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = view->indexAt(help->pos());
        if (!index.isValid())
            return QObject::eventFilter(object, event);
        const QRect itemRect = view->visualRect(index);
        const QString text = index.data(Qt::ToolTipRole).toString();
        // A WidgetItemDelegate can veto the tooltip for its item, and a tooltip still open is then
        // hidden. With other delegates the item's text is shown directly.
        if (auto* delegate = qobject_cast<WidgetItemDelegate*>(view->itemDelegate(index))) {
            if (delegate->checkTooltipShow(index) && !text.isEmpty())
                QToolTip::showText(help->globalPos(), text, view, itemRect);
            else
                QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), text, view, itemRect);
        }
        return true;
    }

    auto* table = qobject_cast<QTableView*>(parent);
    if (!table)
        return QObject::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int y = qRound(static_cast<QMouseEvent*>(event)->localPos().y());
        // No row lies under the press, so it starts a drag. Returning true keeps the press from
        // the table.
        if (table->rowAt(y) == -1) {
            table->clearSelection();
            m_tableDrag = true;
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_tableDrag) {
            m_tableDrag = false;
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_tableDrag) {
            const int y = qRound(static_cast<QMouseEvent*>(event)->localPos().y());
            QAbstractItemModel* model = table->model();
            // Selects from the row under the mouse to the last one: among 10 rows, dragging up to
            // row 6 selects rows 6 to 9. Over empty space the index is invalid and the selection
            // stays cleared.
            const QModelIndex from = table->indexAt(QPoint(0, y));
            table->clearSelection();
            if (model && from.isValid()) {
                const QModelIndex last = model->index(model->rowCount() - 1, 0);
                table->selectionModel()->select(
                    QItemSelection(from, last), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                // NoUpdate moves the current index without altering the selection just made.
                table->selectionModel()->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
            }
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(object, event);
}
