#include "LibUi/ButtonPrimary.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonPrimary::ButtonPrimary(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& palette = GetPalette();
    Style style = DefaultStyle();
    style.backgroundNormal = palette.accent;
    style.backgroundHovered = palette.link85;
    style.backgroundPressed = palette.accent;
    style.backgroundChecked = palette.accent;
    style.backgroundDisabled = palette.txtAlt10;
    style.foregroundNormal = palette.fgSelected;
    style.foregroundHovered = palette.fgSelected;
    style.foregroundPressed = palette.fgSelected;
    style.foregroundChecked = palette.fgSelected;
    style.foregroundDisabled = palette.txtAltSecondary;
    style.focusFrameColor = palette.focus;
    setStyle(style);
    setObjectName(QStringLiteral("LibUi::PrimaryButton"));
}

} // namespace LibUi
