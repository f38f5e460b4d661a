/*
 * Filters the target's events and has match() copy its geometry. Move and resize events arrive
 * after the target's geometry() has changed, so the copy takes the new values.
 */
#include "Forms/UtilityClasses/WidgetGeometryMatcher.h"

#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

WidgetGeometryMatcher::WidgetGeometryMatcher(QWidget* follower, QWidget* target, QObject* parent)
    : QObject(parent)
    , m_follower(follower)
    , m_target(target)
{
    if (target)
        target->installEventFilter(this);
    match();
}

bool WidgetGeometryMatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        match();
    return QObject::eventFilter(watched, event);
}

void WidgetGeometryMatcher::match()
{
    if (m_follower && m_target)
        m_follower->setGeometry(m_target->geometry());
}
