#include "LibUi/ButtonRejection.h"

#include "LibUi/ColorPalette.h"
#include "LibUi/StateIconColors.h"

namespace LibUi {

ButtonRejection::ButtonRejection(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(
        StyleWithColors({ p.txtAlt10, p.bgRejectionHover, p.bgRejectionPressed, p.bgRejectionSelected, p.txtAlt10 },
            { p.txtMain, p.txtMain, p.txtMain, p.fgSelected, p.txtAltSecondary }, p.focus));
    setObjectName(QStringLiteral("LibUi::ButtonRejection"));
}

QHash<IconMode, QColor> ButtonRejection::iconEngineColors() const
{
    return StateIconColors(GetPalette().bgRejectionSelected);
}

} // namespace LibUi
