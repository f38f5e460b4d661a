#include "LibUi/ButtonAcceptance.h"

#include "LibUi/ColorPalette.h"
#include "LibUi/StateIconColors.h"

namespace LibUi {

ButtonAcceptance::ButtonAcceptance(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(
        StyleWithColors({ p.txtAlt10, p.bgAcceptanceHover, p.bgAcceptancePressed, p.bgAcceptanceSelected, p.txtAlt10 },
            { p.txtMain, p.txtMain, p.txtMain, p.fgSelected, p.txtAltSecondary }, p.focus));
    setObjectName(QStringLiteral("LibUi::ButtonAcceptance"));
}

QHash<IconMode, QColor> ButtonAcceptance::iconEngineColors() const
{
    return StateIconColors(GetPalette().bgAcceptanceSelected);
}

} // namespace LibUi
