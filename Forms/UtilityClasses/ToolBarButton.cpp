/*
 * Sets the glyph through the base button, then derives the hover, pressed and checked looks from
 * the theme's accent.
 */
#include "Forms/UtilityClasses/ToolBarButton.h"

#include "Utils/Gui/ThemeManager.h"

ToolBarButton::ToolBarButton(QWidget* parent)
    : QFontIconButton(parent)
{
}

void ToolBarButton::setIcon(LibFontAwesome::Glyph glyph)
{
    QFontIconButton::setIcon(glyph);
    // Must follow the base call, because the styles are skipped while icon() is still null.
    init_ButtonStyles();
}

void ToolBarButton::init_ButtonStyles()
{
    if (icon().isNull())
        return;
    const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
    setHoverIconColor(accent);
    setHoverIconFont(LibFontAwesome::Style::Light);
    setPressedIconColor(accent);
    setPressedIconFont(LibFontAwesome::Style::Solid);
    setCheckedIconColor(accent);
    setCheckedIconFont(LibFontAwesome::Style::Solid);
}
