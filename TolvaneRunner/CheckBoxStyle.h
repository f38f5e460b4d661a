#pragma once

#include <QProxyStyle>

class ThemeManager;

/// Draws check boxes, arrows, tree branches and sort arrows of the tool's widgets as icon-font
/// glyphs in the colours of the current theme; everything else comes from the application's
/// style. The widget that receives it owns it.
class CheckBoxStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CheckBoxStyle();
    ~CheckBoxStyle() override;

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    ThemeManager* m_themes;
};
