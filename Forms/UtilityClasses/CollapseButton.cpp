#include "Forms/UtilityClasses/CollapseButton.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ToolbarButton.h>

void makeCollapseButton(LibUi::ToolbarButton* button)
{
    LibUi::ToolbarButton::Style style = button->style();
    style.foregroundChecked = style.foregroundNormal;
    style.useSolidStyleOnChecked = false;
    button->setStyle(style);
    button->setCheckable(true);
    // The design's collapse glyphs (U+F33A, U+F33B) are not in the free icon font the program
    // ships; the double angles stand for them. Set after the style, which they are drawn in.
    button->setFontAwesomeIcon(LibFontAwesome::Glyph::AnglesLeft, LibFontAwesome::Glyph::AnglesRight);
}
