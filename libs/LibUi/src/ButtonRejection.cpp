/*
 * A Button with the answer colours in their rejection shades, whose icon engine colours derive
 * from the selected rejection shade alone.
 */
#include "LibUi/ButtonRejection.h"

#include "LibUi/ColorPalette.h"
#include "LibUi/StateIconColors.h"

namespace LibUi {

ButtonRejection::ButtonRejection(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(AnswerStyle(p.bgRejectionHover, p.bgRejectionPressed, p.bgRejectionSelected));
    setObjectName(QStringLiteral("LibUi::ButtonRejection"));
}

QHash<IconMode, QColor> ButtonRejection::iconEngineColors() const
{
    return StateIconColors(GetPalette().bgRejectionSelected);
}

} // namespace LibUi
