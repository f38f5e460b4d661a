#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QtGlobal>

// The colour roles of a theme, numbered 0 to 50. Widgets, style sheets,
// painted pixmaps and HTML fragments name their colours by role; each role has
// a text form ("bg-dark", "txt-main", "accent") used in the theme file and in
// style sheets (see ColorScheme::enumToText). A suffix such as "-50" is only
// part of the name: every colour, alpha included, comes from the theme file.
enum class ColorName {
    BgDark = 0,
    BgMedium = 1,
    BgLight = 2,
    TxtMain = 3,
    TxtMain50 = 4,
    TxtMain30 = 5,
    FgLine = 6,
    FgLine2 = 7,
    TxtAlt = 8,
    TxtAltSecondary = 9,
    TxtAltTretiary = 10,
    TxtAlt30 = 11,
    TxtAlt20 = 12,
    TxtAlt10 = 13,
    FgSelected = 14,
    FgSelected75 = 15,
    FgSelected50 = 16,
    FgSelected30 = 17,
    FgSelected20 = 18,
    FgSelected10 = 19,
    Accent = 20,
    AccentUniversal = 21,
    Accent50 = 22,
    Accent30 = 23,
    Accent20 = 24,
    Accent10 = 25,
    Accent05 = 26,
    Link = 27,
    Link85 = 28,
    Error = 29,
    ErrorL1 = 30,
    ErrorL2 = 31,
    Error50 = 32,
    Warning10 = 33,
    Warning = 34,
    BgCall = 35,
    BgFill = 36,
    Focus = 37,
    BgHint = 38,
    BgConfMain = 39,
    BgAcceptance = 40,
    BgAcceptanceHover = 41,
    BgAcceptancePressed = 42,
    BgAcceptanceSelected = 43,
    BgRejection = 44,
    BgRejectionHover = 45,
    BgRejectionPressed = 46,
    BgRejectionSelected = 47,
    CalendarYellow = 48,
    CalendarYellowLine = 49,
    BgCalendarYellow = 50,
};

using CN = ColorName;

// The number of roles; they run from 0 to ColorNameCount - 1.
constexpr int ColorNameCount = 51;

inline uint qHash(ColorName name, uint seed = 0) noexcept
{
    return uint(name) ^ seed;
}

Q_DECLARE_METATYPE(ColorName)
