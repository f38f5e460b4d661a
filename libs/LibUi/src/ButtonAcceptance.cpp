#include "LibUi/ButtonAcceptance.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonAcceptance::ButtonAcceptance(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& palette = GetPalette();
    Style style = DefaultStyle();
    style.backgroundNormal = palette.txtAlt10;
    style.backgroundHovered = palette.bgAcceptanceHover;
    style.backgroundPressed = palette.bgAcceptancePressed;
    style.backgroundChecked = palette.bgAcceptanceSelected;
    style.backgroundDisabled = palette.txtAlt10;
    style.foregroundNormal = palette.txtMain;
    style.foregroundHovered = palette.txtMain;
    style.foregroundPressed = palette.txtMain;
    style.foregroundChecked = palette.fgSelected;
    style.foregroundDisabled = palette.txtAltSecondary;
    style.focusFrameColor = palette.focus;
    setStyle(style);
    setObjectName(QStringLiteral("LibUi::ButtonAcceptance"));
}

QHash<IconMode, QColor> ButtonAcceptance::iconEngineColors() const
{
    const QColor color = GetPalette().bgAcceptanceSelected;
    return {
        {IconMode::Normal, color},
        {IconMode::Hovered, color},
        {IconMode::Pressed, color},
        {IconMode::Checked, color},
        {IconMode::Disabled, color},
    };
}

} // namespace LibUi
