/*
 * Watches a widget through an event filter and emits a signal for its Show and Hide events.
 */
#include "Forms/UtilityClasses/WidgetVisibilityHandler.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

WidgetVisibilityHandler::WidgetVisibilityHandler(QWidget* widget)
    : m_widget(widget)
{
    if (widget)
        widget->installEventFilter(this);
}

bool WidgetVisibilityHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        // Filters run first, so directly connected slots run before the widget's showEvent().
        if (event->type() == QEvent::Show)
            Q_EMIT visible();
        else if (event->type() == QEvent::Hide)
            Q_EMIT hidden();
    }
    return QObject::eventFilter(watched, event);
}
