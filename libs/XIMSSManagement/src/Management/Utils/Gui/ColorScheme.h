#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtGui/QColor>

#include "Utils/Gui/ColorName.h"

// One named theme: a colour per role. A value type; the members are implicitly
// shared. A scheme may lack roles; a missing role reads as an invalid colour.
class ColorScheme
{
public:
    ColorScheme() = default;
    explicit ColorScheme(const QString& name);

    QString name() const { return m_name; }
    // True only for an empty name with no colours.
    bool isNull() const;

    QColor color(ColorName role) const;
    // The role's colour as text. false: "#aarrggbb" (QColor::HexArgb, the form
    // style sheets and QML read). true: "#rrggbb" followed by the alpha
    // (alphaF() * 255, truncated) in lower-case hexadecimal without a leading
    // zero, so it may be one digit.
    QString colorString(ColorName role, bool alphaLast) const;

    // Inserts the role's colour or replaces the one there.
    void addColor(ColorName role, QColor color);
    // Replaces the whole colour map with the other's (shared); the name stays.
    void copyFrom(const ColorScheme& other);

    const QMap<ColorName, QColor>& colors() const { return m_colors; }

    // The role whose text form equals the text exactly; an unknown text is a
    // broken invariant (reported) and gives BgDark.
    static ColorName textToEnum(const QString& text);
    // The role's text form; an empty string (reported) for a value outside the roles.
    static QString enumToText(ColorName role);

private:
    QString m_name;
    QMap<ColorName, QColor> m_colors;
};
