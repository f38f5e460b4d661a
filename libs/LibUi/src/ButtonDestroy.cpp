/*
 * A Button that keeps its caption in the error colour until disabled and turns its background to
 * error shades when hovered or pressed; checked looks like normal.
 */
#include "LibUi/ButtonDestroy.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonDestroy::ButtonDestroy(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(StyleWithColors({ p.txtAlt10, p.errorL2, p.errorL1, p.txtAlt10, p.txtAlt10 },
        { p.error, p.error, p.error, p.error, p.txtAltSecondary }, p.focus));
    setObjectName(QStringLiteral("LibUi::DestroyButton"));
}

} // namespace LibUi
