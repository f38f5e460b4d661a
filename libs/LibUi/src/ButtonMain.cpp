#include "LibUi/ButtonMain.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonMain::ButtonMain(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& palette = GetPalette();
    Style style = DefaultStyle();
    style.backgroundNormal = palette.txtAlt10;
    style.backgroundHovered = palette.txtAlt20;
    style.backgroundPressed = palette.txtAlt30;
    style.backgroundChecked = palette.txtAlt;
    style.backgroundDisabled = palette.txtAlt10;
    style.foregroundNormal = palette.txtMain;
    style.foregroundHovered = palette.txtMain;
    style.foregroundPressed = palette.txtMain;
    style.foregroundChecked = palette.fgSelected;
    style.foregroundDisabled = palette.txtAltSecondary;
    style.focusFrameColor = palette.focus;
    setStyle(style);
    setObjectName(QStringLiteral("LibUi::MainButton"));
}

} // namespace LibUi
