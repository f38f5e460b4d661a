/*
 * Builds the table that gives an icon its colour for each of five modes, from five separate
 * colours or from one used for all.
 */
#include "LibUi/StateIconColors.h"

namespace LibUi {

QHash<IconMode, QColor> StateIconColors(
    const QColor& normal, const QColor& hovered, const QColor& pressed, const QColor& checked, const QColor& disabled)
{
    return {
        { IconMode::Normal, normal },
        { IconMode::Hovered, hovered },
        { IconMode::Pressed, pressed },
        { IconMode::Checked, checked },
        { IconMode::Disabled, disabled },
    };
}

QHash<IconMode, QColor> StateIconColors(const QColor& color)
{
    return StateIconColors(color, color, color, color, color);
}

} // namespace LibUi
