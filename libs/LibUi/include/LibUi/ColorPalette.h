#pragma once

#include <QtGui/QColor>

namespace LibUi {

// The kit's shared palette: one colour per colour role of the client's theme.
// Kit widgets read it when they are made or painted. It holds built-in
// defaults (the light theme; the acceptance, rejection and universal-accent
// fields have none) until start-up copies the chosen theme into it, once,
// before the first window; it is not written again while the process runs.
// GUI thread only.
struct ColorPalette
{
    QColor accent = QColor::fromRgba(0xff007affu);
    QColor accentUniversal;
    QColor accent05 = QColor::fromRgba(0x0d007affu);
    QColor accent10 = QColor::fromRgba(0x1a007affu);
    QColor accent20 = QColor::fromRgba(0x33007affu);
    QColor accent30 = QColor::fromRgba(0x4d007affu);
    QColor accent50 = QColor::fromRgba(0x80007affu);
    QColor bgAcceptance;
    QColor bgAcceptanceHover;
    QColor bgAcceptancePressed;
    QColor bgAcceptanceSelected;
    QColor bgCall = QColor::fromRgba(0xff131313u);
    QColor bgDark = QColor::fromRgba(0xff374349u);
    QColor bgFill = QColor::fromRgba(0xff333333u);
    QColor bgHint = QColor::fromRgba(0xff3f464au);
    QColor bgLight = QColor::fromRgba(0xffffffffu);
    QColor bgMedium = QColor::fromRgba(0xfff7f7f7u);
    QColor bgRejection;
    QColor bgRejectionHover;
    QColor bgRejectionPressed;
    QColor bgRejectionSelected;
    QColor focus = QColor::fromRgba(0xff979cffu);
    QColor fgLine = QColor::fromRgba(0x1a000000u);
    QColor fgLine2 = QColor::fromRgba(0x08000000u);
    QColor fgSelected10 = QColor::fromRgba(0x1affffffu);
    QColor fgSelected20 = QColor::fromRgba(0x33ffffffu);
    QColor fgSelected30 = QColor::fromRgba(0x4dffffffu);
    QColor fgSelected50 = QColor::fromRgba(0x80ffffffu);
    QColor fgSelected75 = QColor::fromRgba(0xbfffffffu);
    QColor fgSelected = QColor::fromRgba(0xffffffffu);
    QColor link85 = QColor::fromRgba(0xd9007affu);
    QColor link = QColor::fromRgba(0xff007affu);
    QColor txtAlt10 = QColor::fromRgba(0x1a5f6d74u);
    QColor txtAlt20 = QColor::fromRgba(0x335f6d74u);
    QColor txtAlt30 = QColor::fromRgba(0x4d5f6d74u);
    QColor txtAlt = QColor::fromRgba(0xff5f6d74u);
    QColor txtAltSecondary = QColor::fromRgba(0xbf5f6d74u);
    QColor txtAltTretiary = QColor::fromRgba(0x805f6d74u);
    QColor txtMain30 = QColor::fromRgba(0x4d000000u);
    QColor txtMain50 = QColor::fromRgba(0x80000000u);
    QColor txtMain = QColor::fromRgba(0xe6000000u);
    QColor warning10 = QColor::fromRgba(0x1af5b000u);
    QColor warning = QColor::fromRgba(0xfff5b000u);
    QColor error = QColor::fromRgba(0xfffb3a3au);
    QColor errorL1 = QColor::fromRgba(0xfffecdcdu);
    QColor errorL2 = QColor::fromRgba(0xffffededu);
    QColor error50 = QColor::fromRgba(0xffa5281fu);
};

// The palette, read-only.
const ColorPalette& GetPalette();
// The same palette for writing; start-up alone writes it.
ColorPalette& GetMutablePalette();

} // namespace LibUi
