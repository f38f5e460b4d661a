/*
 * A Button in neutral shades that deepen from normal through hovered to pressed, the same colours
 * that ButtonTentative gets from AnswerStyle.
 */
#include "LibUi/ButtonMain.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonMain::ButtonMain(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(StyleWithColors({ p.txtAlt10, p.txtAlt20, p.txtAlt30, p.txtAlt, p.txtAlt10 },
        { p.txtMain, p.txtMain, p.txtMain, p.fgSelected, p.txtAltSecondary }, p.focus));
    setObjectName(QStringLiteral("LibUi::MainButton"));
}

} // namespace LibUi
