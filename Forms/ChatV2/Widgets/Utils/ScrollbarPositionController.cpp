/*
 * Two event filters that install themselves on a widget at construction: one fits a scroll bar to
 * its host on each resize, the other hands wheel events over to another widget.
 */
#include "Forms/ChatV2/Widgets/Utils/ScrollbarPositionController.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

ScrollbarPositionController::ScrollbarPositionController(QScrollBar* scrollBar, QWidget* host, QObject* parent)
    : QObject(parent)
    , m_scrollBar(scrollBar)
{
    host->installEventFilter(this);
}

bool ScrollbarPositionController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_scrollBar) {
        // The new size comes from the event. A host 300 wide with a bar 12 wide puts the bar at x
        // = 288, in the coordinates of the bar's parent.
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        const int width = m_scrollBar->sizeHint().width();
        m_scrollBar->setFixedHeight(size.height());
        m_scrollBar->setFixedWidth(width);
        m_scrollBar->move(size.width() - width, 0);
    }
    return QObject::eventFilter(watched, event);
}

WheelEventRedirect::WheelEventRedirect(QWidget* source, QWidget* target, QObject* parent)
    : QObject(parent)
    , m_target(target)
{
    source->installEventFilter(this);
}

bool WheelEventRedirect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) {
        return QObject::eventFilter(watched, event);
    }
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (m_target) {
        // Qt owns the event being delivered, while postEvent takes over a heap event and deletes
        // it after delivery, so a copy is posted.
        auto* copy
            = new QWheelEvent(wheel->position(), wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        QCoreApplication::postEvent(m_target, copy, Qt::NormalEventPriority);
    }
    // Consumed even when the target is gone, so the source does not scroll then either.
    return true;
}
