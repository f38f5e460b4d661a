#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QtGlobal>

namespace LibFontAwesome {

// The five styles of the icon font. Thin, Light, Regular and Solid are one
// family told apart by weight; Duotone is a family of its own whose icons have
// two layers.
enum class Style : quint8 {
    Thin = 0,
    Light = 1,
    Regular = 2,
    Solid = 3,
    Duotone = 4,
};

inline uint qHash(Style style, uint seed = 0) noexcept
{
    return uint(style) ^ seed;
}

} // namespace LibFontAwesome

Q_DECLARE_METATYPE(LibFontAwesome::Style)
