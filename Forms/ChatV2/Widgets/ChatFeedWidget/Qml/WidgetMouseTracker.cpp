/*
 * Watches a widget through an event filter and turns its mouse moves and leaves into
 * positionChanged signals; the events still reach the widget.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/WidgetMouseTracker.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

WidgetMouseTracker::WidgetMouseTracker(QWidget* widget, QObject* parent)
    : QObject(parent)
{
    if (widget) {
        widget->installEventFilter(this);
    }
}

void WidgetMouseTracker::setPosition(const QPointF& position)
{
    m_position = position;
    Q_EMIT positionChanged(m_position);
}

bool WidgetMouseTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        setPosition(QPointF(-1, -1));
    } else if (event->type() == QEvent::MouseMove) {
        const QPointF global = static_cast<QMouseEvent*>(event)->screenPos();
        // screenPos() can be fractional, so it is rounded to whole pixels: (10.4, 20.6) is
        // reported as (10, 21).
        setPosition(QPointF(std::round(global.x()), std::round(global.y())));
    }
    return QObject::eventFilter(watched, event);
}
