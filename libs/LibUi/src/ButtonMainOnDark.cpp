#include "LibUi/ButtonMainOnDark.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonMainOnDark::ButtonMainOnDark(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& palette = GetPalette();
    Style style = DefaultStyle();
    style.backgroundNormal = palette.fgSelected20;
    style.backgroundHovered = palette.fgSelected30;
    style.backgroundPressed = palette.fgSelected20;
    style.backgroundChecked = palette.fgSelected20;
    style.backgroundDisabled = palette.fgSelected10;
    style.foregroundNormal = palette.fgSelected;
    style.foregroundHovered = palette.fgSelected;
    style.foregroundPressed = palette.fgSelected;
    style.foregroundChecked = palette.fgSelected;
    style.foregroundDisabled = palette.fgSelected;
    style.focusFrameColor = palette.focus;
    setStyle(style);
    setObjectName(QStringLiteral("LibUi::MainOnDarkButton"));
}

} // namespace LibUi
