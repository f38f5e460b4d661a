#include "LibUi/ButtonRejection.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonRejection::ButtonRejection(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& palette = GetPalette();
    Style style = DefaultStyle();
    style.backgroundNormal = palette.txtAlt10;
    style.backgroundHovered = palette.bgRejectionHover;
    style.backgroundPressed = palette.bgRejectionPressed;
    style.backgroundChecked = palette.bgRejectionSelected;
    style.backgroundDisabled = palette.txtAlt10;
    style.foregroundNormal = palette.txtMain;
    style.foregroundHovered = palette.txtMain;
    style.foregroundPressed = palette.txtMain;
    style.foregroundChecked = palette.fgSelected;
    style.foregroundDisabled = palette.txtAltSecondary;
    style.focusFrameColor = palette.focus;
    setStyle(style);
    setObjectName(QStringLiteral("LibUi::ButtonRejection"));
}

QHash<IconMode, QColor> ButtonRejection::iconEngineColors() const
{
    const QColor color = GetPalette().bgRejectionSelected;
    return {
        {IconMode::Normal, color},
        {IconMode::Hovered, color},
        {IconMode::Pressed, color},
        {IconMode::Checked, color},
        {IconMode::Disabled, color},
    };
}

} // namespace LibUi
