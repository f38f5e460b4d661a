#pragma once

#include <LibFontAwesome/Glyph.h>

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QHBoxLayout;

/// A row of an icon-font glyph (20 x 20) followed by one widget.
class WidgetPair : public QWidget
{
public:
    WidgetPair(LibFontAwesome::Glyph glyph, QWidget* widget, QWidget* parent = nullptr);

    /// Fixed size of the glyph label.
    void setIconSize(const QSize& size);
    void setSpacing(unsigned int spacing);
    /// The widget of the row's second item.
    QWidget* widget() const;

protected:
    WidgetPair(LibFontAwesome::Glyph glyph, const QList<QWidget*>& widgets, QWidget* parent);

    QHBoxLayout* m_layout;
};

/// A row of an icon-font glyph followed by several widgets; it takes no more width than it needs.
class WidgetTuple : public WidgetPair
{
public:
    WidgetTuple(LibFontAwesome::Glyph glyph, QList<QWidget*> widgets, QWidget* parent = nullptr);
    WidgetTuple(LibFontAwesome::Glyph glyph, QWidget* widget, QWidget* parent = nullptr);
};
