#include "LibUi/ButtonDestroy.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonDestroy::ButtonDestroy(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& palette = GetPalette();
    Style style = DefaultStyle();
    style.backgroundNormal = palette.txtAlt10;
    style.backgroundHovered = palette.errorL2;
    style.backgroundPressed = palette.errorL1;
    style.backgroundChecked = palette.txtAlt10;
    style.backgroundDisabled = palette.txtAlt10;
    style.foregroundNormal = palette.error;
    style.foregroundHovered = palette.error;
    style.foregroundPressed = palette.error;
    style.foregroundChecked = palette.error;
    style.foregroundDisabled = palette.txtAltSecondary;
    style.focusFrameColor = palette.focus;
    setStyle(style);
    setObjectName(QStringLiteral("LibUi::DestroyButton"));
}

} // namespace LibUi
