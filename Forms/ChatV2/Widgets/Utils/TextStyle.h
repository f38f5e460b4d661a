#pragma once

#include <QColor>
#include <QFont>
#include <QProxyStyle>

class QLabel;

/// Draws a label's text in one font and one colour, whatever palette or state is passed.
/// Installs itself on the label and becomes its child.
class TextStyle : public QProxyStyle
{
public:
    TextStyle(const QFont& font, const QColor& color, QLabel* label);

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
        const QString& text, QPalette::ColorRole textRole) const override;

private:
    QFont m_font;
    QColor m_color;
};
