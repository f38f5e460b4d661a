/*
 * A Button filled with the accent colour, where only hovering and disabling change the look;
 * pressed and checked equal normal.
 */
#include "LibUi/ButtonPrimary.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonPrimary::ButtonPrimary(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(StyleWithColors({ p.accent, p.link85, p.accent, p.accent, p.txtAlt10 },
        { p.fgSelected, p.fgSelected, p.fgSelected, p.fgSelected, p.txtAltSecondary }, p.focus));
    setObjectName(QStringLiteral("LibUi::PrimaryButton"));
}

} // namespace LibUi
