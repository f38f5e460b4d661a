#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QtGlobal>

namespace LibUi {

// The state in which a control draws its icon.
enum class IconMode {
    Normal = 0,
    Hovered = 1,
    Pressed = 2,
    Checked = 3,
    Disabled = 4,
};

inline uint qHash(IconMode mode, uint seed = 0) noexcept
{
    return uint(mode) ^ seed;
}

} // namespace LibUi

Q_DECLARE_METATYPE(LibUi::IconMode)
