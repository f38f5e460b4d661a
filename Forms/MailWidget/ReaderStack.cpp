/*
 * Widens the stack's size hint to a lazily cached measure of an empty pane while no page is a
 * MailViewForm; a font or style change drops that cache, and the next query refills it.
 */
#include "ReaderStack.h"

#include <QtCore/QEvent>

bool ReaderStack::hasPane() const
{
    for (int index = 0; index < count(); ++index)
        if (qobject_cast<MailViewForm*>(widget(index)))
            return true;
    return false;
}

const MailViewForm::EmptySize& ReaderStack::emptyPane() const
{
    if (!_emptyPane.hint.isValid())
        _emptyPane = MailViewForm::measureEmpty(const_cast<ReaderStack*>(this));
    return _emptyPane;
}

QSize ReaderStack::sizeHint() const
{
    // The stack's hint is that of its largest page within the stack's margins.
    const QSize own = QStackedWidget::sizeHint();
    return hasPane() ? own : own.expandedTo(emptyPane().hint.grownBy(contentsMargins()));
}

int ReaderStack::paneLeastWidth() const
{
    return emptyPane().minimum.width();
}

void ReaderStack::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Dropped before updateGeometry(), so that a layout asking for the hint again gets a fresh
        // measure.
        _emptyPane = {};
        updateGeometry();
    }
    QStackedWidget::changeEvent(event);
}
