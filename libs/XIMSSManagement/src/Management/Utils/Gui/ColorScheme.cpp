/*
 * Holds the colours of one theme in a map from role to colour and translates between roles and
 * their text names. Colours enter singly through addColor() or as a whole map through copyFrom(),
 * and are read back as QColor or as text. The name mapping is written once, in the switch of
 * enumToText(); textToEnum() searches that same switch, so the two directions cannot disagree. The
 * lookups change nothing, and a role without a colour is not reported, whereas an unknown name or
 * role number goes to LibAssertion.
 */
#include "Utils/Gui/ColorScheme.h"

#include <LibAssertion/Assert.h>

// Sets the name alone; the colour map starts empty, so until it is filled, color() returns invalid
// colours.
ColorScheme::ColorScheme(const QString& name)
    : m_name(name)
{
}

// Both parts have to be empty: a scheme with a name but no colours is not null, and neither is a
// nameless one that has received colours.
bool ColorScheme::isNull() const
{
    return m_name.isEmpty() && m_colors.isEmpty();
}

QColor ColorScheme::color(ColorName role) const
{
    // value() returns a default QColor for a missing role and, unlike operator[] on a non-const
    // map, does not insert an entry.
    return m_colors.value(role);
}

// A missing role is not visible in the text: an invalid QColor is written like opaque black,
// "#ff000000". Callers that must tell the two apart should test color().isValid() first.
QString ColorScheme::colorString(ColorName role, bool alphaLast) const
{
    const QColor value = color(role);
    if (!alphaLast)
        return value.name(QColor::HexArgb);
    // An opaque 0x5986FF becomes "#5986ffff", while full transparency adds a single "0", so the
    // length of the result is not fixed.
    return value.name(QColor::HexRgb) + QString::number(int(value.alphaF() * 255), 16);
}

void ColorScheme::addColor(ColorName role, QColor color)
{
    m_colors.insert(role, color);
}

void ColorScheme::copyFrom(const ColorScheme& other)
{
    // Roles present here but absent from the other scheme are lost, since this is no merge. The
    // map data is shared until either side is changed, so a later addColor() on one does not reach
    // the other.
    m_colors = other.m_colors;
}

// Tries the roles in numeric order, so "accent" is found at 20, on the 21st comparison. The loop
// relies on the roles running without gaps from 0 to ColorNameCount - 1; a role added without
// raising the count would not be found. The comparison is case-sensitive.
ColorName ColorScheme::textToEnum(const QString& text)
{
    for (int role = 0; role < ColorNameCount; ++role) {
        if (enumToText(ColorName(role)) == text)
            return ColorName(role);
    }
    const QString message = QStringLiteral("Unhandled value '") + text + QStringLiteral("'");
    LibAssertion::Assert(false, "false", message.toStdString(), LIBASSERTION_LOCATION);
    return ColorName::BgDark;
}

// The switch has no default label, which lets compilers that check enum switches warn about a role
// left out. These strings are looked up by exact match, so changing one breaks theme files and
// style sheets that use it.
QString ColorScheme::enumToText(ColorName role)
{
    switch (role) {
    case ColorName::BgDark:
        return QStringLiteral("bg-dark");
    case ColorName::BgMedium:
        return QStringLiteral("bg-medium");
    case ColorName::BgLight:
        return QStringLiteral("bg-light");
    case ColorName::TxtMain:
        return QStringLiteral("txt-main");
    case ColorName::TxtMain50:
        return QStringLiteral("txt-main-50");
    case ColorName::TxtMain30:
        return QStringLiteral("txt-main-30");
    case ColorName::FgLine:
        return QStringLiteral("fg-line");
    // The digit gets its own hyphen here, whereas ErrorL1 becomes "error-l1"; the texts cannot be
    // derived mechanically from the enumerator names.
    case ColorName::FgLine2:
        return QStringLiteral("fg-line-2");
    case ColorName::TxtAlt:
        return QStringLiteral("txt-alt");
    case ColorName::TxtAltSecondary:
        return QStringLiteral("txt-alt-secondary");
    case ColorName::TxtAltTretiary:
        // The spelling is part of the key and has to match the theme file letter for letter.
        return QStringLiteral("txt-alt-tretiary");
    case ColorName::TxtAlt30:
        return QStringLiteral("txt-alt-30");
    case ColorName::TxtAlt20:
        return QStringLiteral("txt-alt-20");
    case ColorName::TxtAlt10:
        return QStringLiteral("txt-alt-10");
    case ColorName::FgSelected:
        return QStringLiteral("fg-selected");
    case ColorName::FgSelected75:
        return QStringLiteral("fg-selected-75");
    case ColorName::FgSelected50:
        return QStringLiteral("fg-selected-50");
    case ColorName::FgSelected30:
        return QStringLiteral("fg-selected-30");
    case ColorName::FgSelected20:
        return QStringLiteral("fg-selected-20");
    case ColorName::FgSelected10:
        return QStringLiteral("fg-selected-10");
    case ColorName::Accent:
        return QStringLiteral("accent");
    case ColorName::AccentUniversal:
        return QStringLiteral("accent-universal");
    case ColorName::Accent50:
        return QStringLiteral("accent-50");
    case ColorName::Accent30:
        return QStringLiteral("accent-30");
    case ColorName::Accent20:
        return QStringLiteral("accent-20");
    case ColorName::Accent10:
        return QStringLiteral("accent-10");
    case ColorName::Accent05:
        return QStringLiteral("accent-05");
    case ColorName::Link:
        return QStringLiteral("link");
    case ColorName::Link85:
        return QStringLiteral("link-85");
    case ColorName::Error:
        return QStringLiteral("error");
    case ColorName::ErrorL1:
        return QStringLiteral("error-l1");
    case ColorName::ErrorL2:
        return QStringLiteral("error-l2");
    case ColorName::Error50:
        return QStringLiteral("error-50");
    case ColorName::Warning10:
        return QStringLiteral("warning-10");
    case ColorName::Warning:
        return QStringLiteral("warning");
    case ColorName::BgCall:
        return QStringLiteral("bg-call");
    case ColorName::BgFill:
        return QStringLiteral("bg-fill");
    case ColorName::Focus:
        return QStringLiteral("focus");
    case ColorName::BgHint:
        return QStringLiteral("bg-hint");
    case ColorName::BgConfMain:
        return QStringLiteral("bg-conf-main");
    case ColorName::BgAcceptance:
        return QStringLiteral("bg-acceptance");
    case ColorName::BgAcceptanceHover:
        return QStringLiteral("bg-acceptance-hover");
    case ColorName::BgAcceptancePressed:
        return QStringLiteral("bg-acceptance-pressed");
    case ColorName::BgAcceptanceSelected:
        return QStringLiteral("bg-acceptance-selected");
    case ColorName::BgRejection:
        return QStringLiteral("bg-rejection");
    case ColorName::BgRejectionHover:
        return QStringLiteral("bg-rejection-hover");
    case ColorName::BgRejectionPressed:
        return QStringLiteral("bg-rejection-pressed");
    case ColorName::BgRejectionSelected:
        return QStringLiteral("bg-rejection-selected");
    case ColorName::CalendarYellow:
        return QStringLiteral("calendar-yellow");
    case ColorName::CalendarYellowLine:
        return QStringLiteral("calendar-yellow-line");
    case ColorName::BgCalendarYellow:
        return QStringLiteral("bg-calendar-yellow");
    }
    // Reached only by a number cast to ColorName outside the listed roles: ColorName(51) reports
    // '51'. The loop in textToEnum() stays within 0 to 50 and does not get here.
    const QString message = QStringLiteral("Unhandled value: '") + QString::number(int(role)) + QStringLiteral("'");
    LibAssertion::Assert(false, "false", message.toStdString(), LIBASSERTION_LOCATION);
    return QString();
}
