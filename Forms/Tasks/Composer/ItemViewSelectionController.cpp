/*
 * Filters events ahead of the view and swallows the ones that clear its selection.
 */
#include "Forms/Tasks/Composer/ItemViewSelectionController.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace TasksUi {

ItemViewSelectionController::ItemViewSelectionController(QAbstractItemView* view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
    // Mouse presses arrive at the viewport while keys go to the view itself, so both need the
    // filter.
    view->viewport()->installEventFilter(this);
}

bool ItemViewSelectionController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!m_view->indexAt(press->localPos().toPoint()).isValid() && m_view->selectionModel()) {
            // clear() resets the current index too, not just the selected rows. The selection
            // model is null until the view has a model.
            m_view->selectionModel()->clear();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && m_view->selectionModel()) {
        m_view->selectionModel()->clear();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace TasksUi
