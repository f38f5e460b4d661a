/*
 * Filters one widget's events and emits focusChanged() with true on focus in and false on focus
 * out. hasFocus() asks the widget itself, so no state is kept here; a null widget counts as
 * unfocused.
 */
#include "Forms/UtilityClasses/WidgetFocusHandler.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

WidgetFocusHandler::WidgetFocusHandler(QWidget* widget, QObject* parent)
    : QObject(parent)
    , m_widget(widget)
{
    if (widget)
        widget->installEventFilter(this);
}

bool WidgetFocusHandler::hasFocus() const
{
    return m_widget && m_widget->hasFocus();
}

bool WidgetFocusHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::FocusIn)
            Q_EMIT focusChanged(true);
        else if (event->type() == QEvent::FocusOut)
            Q_EMIT focusChanged(false);
    }
    return QObject::eventFilter(watched, event);
}
