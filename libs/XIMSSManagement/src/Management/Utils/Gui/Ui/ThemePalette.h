#pragma once

#include <LibUi/ColorPalette.h>

#include "Utils/Gui/ColorScheme.h"

// Copies theme colours into the UI kit's palette, each field from its role.
namespace ThemePalette {

void fillKitPalette(LibUi::ColorPalette& palette, const ColorScheme& scheme);
// Start-up, once the theme is current and the style sheet applied and before
// the first window: the current theme into the kit's palette.
void applyCurrentThemeToKit();

} // namespace ThemePalette
