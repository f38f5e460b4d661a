/*
 * A Button whose caption has one colour in all states, so only the background shade tells hovered
 * and disabled from the rest.
 */
#include "LibUi/ButtonMainOnDark.h"

#include "LibUi/ColorPalette.h"

namespace LibUi {

ButtonMainOnDark::ButtonMainOnDark(QWidget* parent)
    : Button(DefaultStyle(), parent)
{
    const ColorPalette& p = GetPalette();
    setStyle(StyleWithColors({ p.fgSelected20, p.fgSelected30, p.fgSelected20, p.fgSelected20, p.fgSelected10 },
        { p.fgSelected, p.fgSelected, p.fgSelected, p.fgSelected, p.fgSelected }, p.focus));
    setObjectName(QStringLiteral("LibUi::MainOnDarkButton"));
}

} // namespace LibUi
