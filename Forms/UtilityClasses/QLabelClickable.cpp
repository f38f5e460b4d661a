/*
 * Turns mouse events on a label into signals and switches the font's underline as the mouse enters
 * and leaves.
 */
#include "Forms/UtilityClasses/QLabelClickable.h"

#include <QtGui/QMouseEvent>

QLabelClickable::QLabelClickable(QWidget* parent)
    : QLabel(parent)
{
}

void QLabelClickable::enterEvent(QEvent* event)
{
    Q_EMIT enter();
    if (m_underlineOnHover) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
    QLabel::enterEvent(event);
}

void QLabelClickable::leaveEvent(QEvent* event)
{
    Q_EMIT leave();
    if (m_underlineOnHover) {
        QFont plain = font();
        plain.setUnderline(false);
        setFont(plain);
    }
    QLabel::leaveEvent(event);
}

void QLabelClickable::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the label does not count as a click. With selected text the release is
    // consumed without a signal, so dragging to select does not trigger clicked().
    if (m_acceptClicks && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        if (!hasSelectedText())
            Q_EMIT clicked(text());
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
