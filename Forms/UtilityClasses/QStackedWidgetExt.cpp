/*
 * Lets only the visible page influence the stack's size, by giving the other pages an Ignored size
 * policy.
 */
#include "Forms/UtilityClasses/QStackedWidgetExt.h"

QStackedWidgetExt::QStackedWidgetExt(QWidget* parent)
    : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, &QStackedWidgetExt::onCurrentChanged);
}

int QStackedWidgetExt::addWidget(QWidget* widget)
{
    if (widget)
        widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return QStackedWidget::addWidget(widget);
}

void QStackedWidgetExt::onCurrentChanged(int index)
{
    // All pages are reset first, which covers the one just left; only then does the current page
    // get Expanding and the stack resize to it.
    for (int i = 0; i < count(); ++i)
        widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    if (QWidget* page = widget(index)) {
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        page->adjustSize();
    }
    adjustSize();
}
