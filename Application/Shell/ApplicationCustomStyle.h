#pragma once

#include <QProxyStyle>

class ThemeManager;

/// The widget style of the whole client: the platform's default style with arrows,
/// check boxes, tree branches, spin buttons and sort marks drawn as icon-font glyphs
/// in the colours of the current theme, and without focus rectangles or tree-view
/// item backgrounds.
class ApplicationCustomStyle : public QProxyStyle
{
    Q_OBJECT

public:
    /// @p manager supplies the colours; it is not owned.
    explicit ApplicationCustomStyle(ThemeManager* manager);
    ~ApplicationCustomStyle() override;

    /// Makes it the application's style unless it is already (the start-up sets it before the
    /// style sheet, so that the sheet is read for the style it will be drawn with, once).
    static void install(ThemeManager* manager);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;

private:
    ThemeManager* m_manager;
    /// The one that is the application's style, if any.
    static ApplicationCustomStyle* s_installed;
};
