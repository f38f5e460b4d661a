/*
 * A Button with the answer colours in their acceptance shades, whose icon engine colours derive
 * from the selected shade alone instead of following the caption colours per state.
 */
#include "LibUi/ButtonAcceptance.h"

#include "LibUi/ColorPalette.h"
#include "LibUi/StateIconColors.h"

namespace LibUi {

ButtonAcceptance::ButtonAcceptance(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(AnswerStyle(p.bgAcceptanceHover, p.bgAcceptancePressed, p.bgAcceptanceSelected));
    setObjectName(QStringLiteral("LibUi::ButtonAcceptance"));
}

QHash<IconMode, QColor> ButtonAcceptance::iconEngineColors() const
{
    return StateIconColors(GetPalette().bgAcceptanceSelected);
}

} // namespace LibUi
