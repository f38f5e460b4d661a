/*
 * A Button with the answer colours in neutral shades, while its icon engine colours derive from
 * the accent colour.
 */
#include "LibUi/ButtonTentative.h"

#include "LibUi/ColorPalette.h"
#include "LibUi/StateIconColors.h"

namespace LibUi {

ButtonTentative::ButtonTentative(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(AnswerStyle(p.txtAlt20, p.txtAlt30, p.txtAlt));
    setObjectName(QStringLiteral("LibUi::ButtonTentative"));
}

QHash<IconMode, QColor> ButtonTentative::iconEngineColors() const
{
    return StateIconColors(GetPalette().accent);
}

} // namespace LibUi
