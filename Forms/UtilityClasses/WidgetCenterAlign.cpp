/*
 * Recentres one widget on another from an event filter. The filter also sits on the anchor's
 * window, because moving a window sends no move event to the widgets inside it.
 */
#include "Forms/UtilityClasses/WidgetCenterAlign.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

WidgetCenterAlign::WidgetCenterAlign(QWidget* anchor, QWidget* aligned, QObject* parent)
    : QObject(parent)
    , m_anchor(anchor)
    , m_aligned(aligned)
{
    if (anchor) {
        anchor->installEventFilter(this);
        if (QWidget* window = anchor->window(); window && window != anchor)
            window->installEventFilter(this);
    }
}

bool WidgetCenterAlign::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move && m_anchor && m_aligned) {
        const QPoint centre = m_anchor->mapToGlobal(m_anchor->rect().center());
        const QSize hint = m_aligned->sizeHint();
        // A centre at (500, 300) and a hint of 100 x 40 give (450, 280).
        m_aligned->move(centre.x() - hint.width() / 2, centre.y() - hint.height() / 2);
    }
    return QObject::eventFilter(watched, event);
}
