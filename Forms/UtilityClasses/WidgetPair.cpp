/*
 * Lays out a glyph label at index 0 and the given widgets after it, in list order. setIconSize()
 * and widget() find their items by that position, so the label has to be added first. The
 * single-widget constructors wrap their argument in a one-element list and delegate.
 */
#include "Forms/UtilityClasses/WidgetPair.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include <QtWidgets/QBoxLayout>

WidgetPair::WidgetPair(LibFontAwesome::Glyph glyph, QWidget* widget, QWidget* parent)
    : WidgetPair(glyph, QList<QWidget*> { widget }, parent)
{
}

WidgetPair::WidgetPair(LibFontAwesome::Glyph glyph, const QList<QWidget*>& widgets, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    auto* label = new QFontIconLabel(this);
    label->setFixedSize(20, 20);
    label->setIcon(glyph);
    m_layout->addWidget(label);
    for (QWidget* widget : widgets) {
        // A null entry takes no place in the row, so a pair built from one null widget holds just
        // the label.
        if (widget)
            m_layout->addWidget(widget);
    }
}

void WidgetPair::setIconSize(const QSize& size)
{
    if (QLayoutItem* item = m_layout->itemAt(0); item && item->widget())
        item->widget()->setFixedSize(size);
}

void WidgetPair::setSpacing(unsigned int spacing)
{
    m_layout->setSpacing(int(spacing));
}

QWidget* WidgetPair::widget() const
{
    // itemAt() gives null past the last item, which covers a row without widgets.
    QLayoutItem* item = m_layout->itemAt(1);
    return item ? item->widget() : nullptr;
}

WidgetTuple::WidgetTuple(LibFontAwesome::Glyph glyph, QList<QWidget*> widgets, QWidget* parent)
    : WidgetPair(glyph, widgets, parent)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

WidgetTuple::WidgetTuple(LibFontAwesome::Glyph glyph, QWidget* widget, QWidget* parent)
    : WidgetTuple(glyph, QList<QWidget*> { widget }, parent)
{
}
