/*
 * Carries the colours of a theme over to the UI kit's palette. applyCurrentThemeToKit() takes the
 * current scheme from the shared ThemeManager and passes it with the kit's mutable palette to
 * fillKitPalette(), which assigns field by field. The palette receives values, not a link to the
 * theme, so after a theme change it keeps the old colours until it is filled again.
 */
#include "Utils/Gui/Ui/ThemePalette.h"

#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

namespace ThemePalette {

// A palette field without a line here keeps the value it had, so a new field needs its own
// assignment. The scheme is only read, and it need not be the current theme.
void fillKitPalette(LibUi::ColorPalette& palette, const ColorScheme& scheme)
{
    palette.accent = scheme.color(ColorName::Accent);
    palette.accentUniversal = scheme.color(ColorName::AccentUniversal);
    palette.accent05 = scheme.color(ColorName::Accent05);
    palette.accent10 = scheme.color(ColorName::Accent10);
    palette.accent20 = scheme.color(ColorName::Accent20);
    palette.accent30 = scheme.color(ColorName::Accent30);
    palette.accent50 = scheme.color(ColorName::Accent50);
    palette.bgAcceptance = scheme.color(ColorName::BgAcceptance);
    palette.bgAcceptanceHover = scheme.color(ColorName::BgAcceptanceHover);
    palette.bgAcceptancePressed = scheme.color(ColorName::BgAcceptancePressed);
    palette.bgAcceptanceSelected = scheme.color(ColorName::BgAcceptanceSelected);
    palette.bgCall = scheme.color(ColorName::BgCall);
    palette.bgDark = scheme.color(ColorName::BgDark);
    palette.bgFill = scheme.color(ColorName::BgFill);
    palette.bgHint = scheme.color(ColorName::BgHint);
    palette.bgLight = scheme.color(ColorName::BgLight);
    palette.bgMedium = scheme.color(ColorName::BgMedium);
    palette.bgRejection = scheme.color(ColorName::BgRejection);
    palette.bgRejectionHover = scheme.color(ColorName::BgRejectionHover);
    palette.bgRejectionPressed = scheme.color(ColorName::BgRejectionPressed);
    palette.bgRejectionSelected = scheme.color(ColorName::BgRejectionSelected);
    palette.focus = scheme.color(ColorName::Focus);
    palette.fgLine = scheme.color(ColorName::FgLine);
    palette.fgLine2 = scheme.color(ColorName::FgLine2);
    palette.fgSelected10 = scheme.color(ColorName::FgSelected10);
    palette.fgSelected20 = scheme.color(ColorName::FgSelected20);
    palette.fgSelected30 = scheme.color(ColorName::FgSelected30);
    palette.fgSelected50 = scheme.color(ColorName::FgSelected50);
    palette.fgSelected75 = scheme.color(ColorName::FgSelected75);
    palette.fgSelected = scheme.color(ColorName::FgSelected);
    palette.link85 = scheme.color(ColorName::Link85);
    palette.link = scheme.color(ColorName::Link);
    palette.txtAlt10 = scheme.color(ColorName::TxtAlt10);
    palette.txtAlt20 = scheme.color(ColorName::TxtAlt20);
    palette.txtAlt30 = scheme.color(ColorName::TxtAlt30);
    palette.txtAlt = scheme.color(ColorName::TxtAlt);
    palette.txtAltSecondary = scheme.color(ColorName::TxtAltSecondary);
    palette.txtAltTretiary = scheme.color(ColorName::TxtAltTretiary);
    palette.txtMain30 = scheme.color(ColorName::TxtMain30);
    palette.txtMain50 = scheme.color(ColorName::TxtMain50);
    palette.txtMain = scheme.color(ColorName::TxtMain);
    palette.warning10 = scheme.color(ColorName::Warning10);
    palette.warning = scheme.color(ColorName::Warning);
    palette.error = scheme.color(ColorName::Error);
    palette.errorL1 = scheme.color(ColorName::ErrorL1);
    palette.errorL2 = scheme.color(ColorName::ErrorL2);
    palette.error50 = scheme.color(ColorName::Error50);
}

// The theme must be selected first: setCurrentTheme() emits its signal before it moves the index,
// so a call from a directly connected slot would still copy the previous theme. If the index is
// not valid, currentColorScheme() logs that and the palette is filled from a default-constructed
// scheme. The returned copy lives until the call ends, which is long enough for the reference
// parameter.
void applyCurrentThemeToKit()
{
    fillKitPalette(LibUi::GetMutablePalette(), ThemeManager::instance()->currentColorScheme());
}

} // namespace ThemePalette
